#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModifiableForwarding.h"
#include "orvanta/effects/model/EffectableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/LinkForwarding.h"
#include "orvanta/media/components/MediaOwnState.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/editors/MediaEditing.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class AbstractFileMedia;

class ORVANTA_EXPORT MediaImpl;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT
    EdgeModifiableForwarding<MediaImpl, EdgeModifiableReads::kLengthsAndLists>;
extern template class ORVANTA_EXPORT EffectableForwarding<MediaImpl, EffectableReads::kAll>;
extern template class ORVANTA_EXPORT LinkForwarding<MediaImpl, LinkRules::kLinksReported>;
extern template class ORVANTA_EXPORT
    MediaOwnState<MediaImpl, MediaOwnStateRules::kUnlockedClipping>;

// The one implementation of a media's timing that every media kind shares:
//   - the track range: start on the track and duration, in whole time units;
//   - the media range: start and duration of the part of the source it shows, exact;
//   - the scalar: track duration per media duration (1 is normal speed);
//   - the limits of the source, the earliest media start and the latest media end.
// It also owns the media's effect list, its edge modifications, its links, its metadata and
// extra-data providers and its observers, and it is the media's level of effect time
// conversion. Captions, mixer effects and the visual media (`VisualMediaImpl`) derive from it.
//
// It never decides how an edit changes the ranges: every move, trim, stretch and restore goes
// through the media's exact editing strategy (`rationalMediaEditor` of `MediaEditing`), which the
// concrete kind owns (static for stills, temporal for time-based media). A refused edit throws
// before anything changes; every other change is reported once (`reportChange`). `joinLinkGroup`
// reports nothing.
//
// The concrete kind supplies the editors, its XML name and attributes beyond the timing ones,
// dispatch, `isInstanceOf`, the table-of-contents and quiz parameters, the ident attribute,
// and its parameter list; a kind whose parameters are not timed in source time, the
// conversions between its parametric time and its parameters' times.
//
// Locking: the reads marked so below take the project's read lock for their duration, the
// others none; edits take none: they run under the project's write lock, held by the command.
class ORVANTA_EXPORT MediaImpl
    : public virtual Media,
      public EdgeModifiableForwarding<MediaImpl, EdgeModifiableReads::kLengthsAndLists>,
      public EffectableForwarding<MediaImpl, EffectableReads::kAll>,
      public LinkForwarding<MediaImpl, LinkRules::kLinksReported>,
      public MediaOwnState<MediaImpl, MediaOwnStateRules::kUnlockedClipping>,
      public ObservableForwarding,
      public virtual MediaEditing {
 public:
  ~MediaImpl() override;

  // Completes a clone now owned by `clone`: the clone decorator is told, then every effect of
  // the clone gets the clone as its parent effect list.
  void setupSharedClone(std::shared_ptr<Media> const& clone) const override;

  // Makes `converter` the time converter of every current and future effect of the media.
  // A media whose timing lives in an implementation it owns hands its own converter to that
  // implementation, so that effects convert time through the outer media. Not owned; may be
  // null.
  void setEffectsTimeConverter(EffectTimeConverter* converter);

  // Writes only the edge-modification blocks at `indentation`.
  void xmlOfEdgeModifications(XMLOptions& options, int indentation) const;

  // ---- Its parent track, its time-converter parent (the holder, a track or a group, sets it;
  //      the conversion from global time is read-locked, the clipping one not), its metadata
  //      map and its extra-data providers are kept as every media keeps them (`MediaOwnState`).

  // ---- Timing reads, each read-locked

  Range<OrvTime> trackRange() const override;
  Range<double> mediaRange() const override;
  double minMediaStart() const override;
  double maxMediaEnd() const override;
  double scalar() const override;
  Range<SafeRational> rationalMediaRange() const override;
  SafeRational minRationalMediaStart() const override;
  SafeRational maxRationalMediaEnd() const override;
  SafeRational rationalScalar() const override;

  // With d the track duration and k the scalar: Round(d / k × scalar) × k / d, the scalar
  // nearest to `scalar` that gives a whole-unit track duration for the same media duration
  // (halves away from zero). A media of track duration 0 throws the zero-denominator error of
  // `SafeRational`. Not locked.
  SafeRational findRationalScalar(SafeRational scalar) const override;
  // `findRationalScalar` of `scalar` read as a rational (`RationalUtil::fromDoubleApprox`).
  double findScalar(double scalar) const override;

  // ---- Previews: the track range after an edit, changing nothing, read-locked. The edits
  //      themselves may refuse an offset that these accept.

  Range<OrvTime> trackRangeWithMove(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimStart(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimEnd(OrvTime offset) const override;
  // (track start, Round(d / k × s')) with s' = findRationalScalar(scalar).
  Range<OrvTime> trackRangeWithRationalStretch(SafeRational scalar) const override;
  Range<OrvTime> trackRangeWithStretch(double scalar) const override;
  // The state's track range (the current one for an empty state), refused as `restoreState`
  // refuses it: a negative duration first, then the timing the rational editor refuses. A range
  // that ends past the largest time is answered as it is (`restoreState` refuses it).
  Range<OrvTime> trackRangeWithState(std::shared_ptr<MediaState const> const& state) const override;

  // ---- Limits and checks, the rational editor's answers for the current ranges

  // Read-locked.
  OrvTime trimEndLimit() const override;
  OrvTime trimStartLimit() const override;
  // Not locked.
  bool validTrimStart(OrvTime offset) const override;
  bool validTrimEnd(OrvTime offset) const override;

  // ---- Snapshots

  // The media's current timing.
  std::shared_ptr<MediaState> state() const override;
  // The media's timing untrimmed at normal speed: scalar 1, the media range from the minimum
  // media start over the whole source (maximum minus minimum), and the track range
  // (0, that duration rounded). When a limit is unlimited (the smallest or largest `OrvTime`)
  // the media duration is minimum plus maximum.
  std::shared_ptr<MediaState> defaultState() const override;

  // ---- Effects: the list operations are forwarded (`EffectableForwarding`). The media sets
  //      the time converter of an effect it takes in and clears it when the effect leaves;
  //      it does not set the effect's parent (`setupSharedClone` does, for a clone's
  //      effects). A null effect is refused with `ValueException<std::shared_ptr<Effect
  //      const>>` before anything changes.

  // The const iterators keep the project read-locked while they live.
  ConstEffectIterator effectBegin() const override;
  EffectIterator effectBegin() override;
  EffectIterator effectEnd() override;
  ConstEffectIterator effectEnd() const override;

  // ---- Edge modifications: forwarded to the media's own set (`EdgeModifiableForwarding`)

  // `value` with the media's edge modifications of `parameter` applied over (0, track
  // duration).
  double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                   SafeRational time) const override;

  // ---- Links, forwarded to the media's own collection (`LinkForwarding`); the media must be
  //      owned by a shared pointer for `joinLinkGroup` and `canLink`. `addLink`, `removeLink`
  //      and `restoreLink` report once when they succeed, `joinLinkGroup` never; `isLinked` is
  //      not locked, the const iterators keep the project read-locked while they live.

  // Not locked.
  bool canLink(std::shared_ptr<Media const> const& other) const override;

  // ---- Time conversion: the media's level of the chain from global time (its own time runs
  //      from its track start, as `Media` says)

  // The time its effects use: media start + t / scalar, truncated to whole units, minus the
  // track start. Read-locked.
  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  // Its parameters are timed in source time: parametric time t is S + t / k on every
  // parameter's axis, and back, (u - S) × k, S the media start and k the scalar. A kind whose
  // parameters run on another axis overrides both. Read-locked.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;

  // ---- Observable: the media's own observers (`ObservableForwarding`)

  // Reports one change of the media: nothing while its notifications are disabled; the media
  // handed to an open update collection (which needs a shared pointer to own it); otherwise
  // its `notify`, so that an implementation another media owns, whose `notify` is that
  // media's, reports there. Every change of the media and of the operations it forwards ends
  // with it.
  void reportChange() const;

  // ---- XML, read-locked

  // start="0" duration="50" scalar="1/1" mediaStart="10/1" mediaDuration="50/1": the track
  // start and duration in decimal, the scalar, media start and media duration as n/d. Kinds
  // that write more append theirs after these.
  void xmlAttributes(XMLOptions& options) const override;
  // The parameters, effects, attributes and metadata blocks, then "<LinkedMedia>" when the
  // media has a link (expired ones count), then the edge-modification blocks.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // ---- Changes of place and timing (see `Media`: the track, the two editors and a unified
  //      media make them). The edits go through the rational editor and each reports once after
  //      it succeeded.

  void move(OrvTime offset) override;
  void trimStart(OrvTime offset) override;
  void trimEnd(OrvTime offset) override;
  // Sets the track start; checks nothing.
  void setTrackStart(OrvTime start) override;
  SafeRational rationalStretch(SafeRational scalar) override;
  // `rationalStretch` of `scalar` read as a rational, returned as a double.
  double stretch(double scalar) override;
  // Puts the timing of `state` back through the rational editor. A state whose track range the
  // media cannot have is refused first, as the constructor refuses it:
  // `ValueException<OrvTime>` "invalid media duration" for a negative duration,
  // `ValueException<Range<OrvTime>>` "invalid media range" for a range whose end is no 64-bit
  // time.
  void restoreState(std::shared_ptr<MediaState> const& state) override;

  // A media showing `mediaRange` of its source (as exact rationals), placed at track range
  // (0, its duration), at scalar 1. The limits are `minMediaStart` and `maxMediaEnd`
  // truncated toward zero; a limit beyond the 64-bit range (callers pass minus and plus the
  // largest double for an unlimited source) is held at the smallest or largest `OrvTime`.
  // Throws `ValueException<double>` "invalid media limit" for a NaN limit,
  // `ValueException<OrvTime>` "invalid media duration" for a negative duration and
  // `ValueException<Range<OrvTime>>` "invalid media range" for a range whose end is no 64-bit
  // time. The media is bound to `projectMutex` (`SubProject`'s binding, which the virtual base
  // `Media` holds).
  MediaImpl(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
            std::weak_ptr<ThreadSafe const> const& projectMutex);
  // Copies the limits, the track range, the media range and the scalar, and owns clones of
  // the effects (each converting time through the copy) and of the metadata and extra-data
  // providers. The copy has no parent track, no time-converter parent, no observers, no links
  // and no edge modifications (its clone re-binds those of the original).
  MediaImpl(MediaImpl const& other);
  MediaImpl& operator=(MediaImpl const&) = delete;

  // What a kind's `clone` does after copying, where the kind carries edge modifications over:
  // carries this media's edge modifications over to `copy`, each re-bound to the copy's
  // parameter of the same name, with the copy's notifications disabled (nobody watches it,
  // and no shared pointer owns it yet). Throws as
  // `EdgeModifiableUtil::cloneLeftEdgeModifications` does.
  void carryEdgeModificationsTo(MediaImpl& copy) const;
  // A kind's whole `clone`, where the kind carries edge modifications over: under the project's
  // read lock, the copy `makeCopy` makes with the kind's copy constructor (`new Kind(*this)`),
  // with this media's edge modifications carried over to it. Owned by the caller; a throw
  // leaves no copy behind.
  template <typename MakeCopy>
  auto cloneCarryingEdgeModifications(MakeCopy const& makeCopy) const {
    ProjectReadLock lock(projectMutex());
    std::unique_ptr<std::remove_pointer_t<decltype(makeCopy())>> copy(makeCopy());
    carryEdgeModificationsTo(*copy);
    return copy.release();
  }

  // An effect the media holds converts time through the media's effect converter: set when
  // the list has stored it, cleared when the list lets it go. A kind that wires more calls
  // these first.
  void effectTaken(Effect& effect) override;
  void effectReleased(Effect& effect) override;

 private:
  // A file binding fits fresh copies of its media to another source's track with the copy's
  // notifications disabled.
  friend class AbstractFileMedia;

  // One of the rational editor's offset edits (`move`, `trimStart`, `trimEnd`).
  using OffsetEdit = void (RationalMediaEditor::*)(OrvTime offset, Range<OrvTime>* track,
                                                   Range<SafeRational>* mediaRange);
  // Runs `edit` of `offset` on the track range and the media range, stores the track range it
  // leaves and reports the change.
  void editByOffset(OffsetEdit edit, OrvTime offset);

  SafeRational minMediaStart_;
  SafeRational maxMediaEnd_;
  Range<SafeRational> mediaRange_;
  SafeRational scalar_;
  EffectTimeConverter* effectConverter_;
};

}  // namespace Orvanta
