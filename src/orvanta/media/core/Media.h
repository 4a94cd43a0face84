#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/effects/model/SubTimeline.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/FunctionRef.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/detail/MediaKinds.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/DecoratedCloneable.h"
#include "orvanta/model/IndexingIterator.h"

namespace Orvanta {

class AudioMedia;
class ConstMediaDispatcher;
class Effect;
class Media;
class Effectable;
class MediaDispatcher;
class MediaState;
class Source;
class Track;
class VisualMedia;
template <typename T>
class Parameter;

namespace detail {
class CheckedMediaEdits;
std::optional<MediaKind> mediaKindOf(Media const& media);
}  // namespace detail

// Everything that can be placed on a track: video files, screen recordings, stills, text
// boxes, transitions, audio files, captions, callouts, groups and unified audio-and-video
// media. The interface fixes how tracks, commands, the project and the host see a media:
//   - its timing: where it sits on its track (the integer track range), which part of its
//     source it shows (the media range, in source time), at what speed (the scalar: track
//     duration per media duration, 1 for normal speed, 2 for half speed), and the limits of
//     its source;
//   - the previews and edits of that timing (move, trims, stretch), their limits, and the
//     undo snapshots (`MediaState`);
//   - its links to other media, its effects and edge modifications, its table-of-contents
//     and quiz parameters, and its per-kind dispatch.
//
// `Media` holds only what a track reads straight through its pointer: the media's range on its
// track (which only the track and the media's own edits change) and the unified media it is a
// half of. Every kind shares `MediaImpl`'s timing, and the editing rules live in the media's
// editors (`MediaEditor`, `RationalMediaEditor`). `Media` is a virtual base of every media
// interface and of `MediaImpl`, so a media that is both visual and audio has one `Media` part.
// `EdgeModifiable` (like `SubTimeline`'s `Effectable`) is a virtual base, so that an
// implementation supplies it through a forwarding class (`EdgeModifiableForwarding`).
//
// A media hands out shared pointers to itself (dispatch, links), so it must be owned by a
// shared pointer for those operations. Reads take the project's read lock where the
// implementation says so; edits take none: the project holds the write lock around every
// command. The edits are protected: a media on a track is edited through its track, which checks
// the new range first, and a media on no track through a `ParentlessMediaEditor`.
class ORVANTA_EXPORT Media : public SubTimeline,
                             public DecoratedCloneable<Media>,
                             public std::enable_shared_from_this<Media>,
                             public virtual EdgeModifiable,
                             public EffectTimeConverter {
 public:
  // The linked media, in the order the links were made. Links never keep a media alive.
  using LinkList = std::vector<std::weak_ptr<Media>>;
  using LinkIterator = LinkList::iterator;
  // Keeps the project read-locked while it or a copy lives.
  using ConstLinkIterator = ConstIterator<LinkList>;
  using EffectIterator = IndexingIterator<Effectable, std::shared_ptr<Effect>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstEffectIterator = IndexingIterator<Effectable const, std::shared_ptr<Effect const>>;

  Media();
  ~Media() override;

  [[nodiscard]] Media* clone() const override = 0;

  // ---- Dispatch

  // Calls the one `dispatchMedia` of `dispatcher` that names this media's concrete kind, with
  // a shared pointer to this media; whatever it throws passes through. Throws
  // `std::bad_weak_ptr` when no shared pointer owns the media. Each kind writes both through
  // `MediaKindBase`.
  virtual void receiveDispatcher(MediaDispatcher* dispatcher) = 0;
  virtual void receiveDispatcher(ConstMediaDispatcher* dispatcher) const = 0;

  // ---- Track

  // The track that holds the media; expired when it lies on no track.
  virtual std::weak_ptr<Track const> parentTrack() const = 0;
  virtual std::weak_ptr<Track> parentTrack() = 0;
  // The unified media this media is a half of, or null: set by that media while it holds this
  // one, so that the half is never edited or placed behind it. Not copied; no lock.
  Media const* enclosingMedia() const { return enclosing_; }
  // Calls `visit` on each media lying directly inside this one (the media on the tracks of a
  // group's own mixer, tracks in list order and each in start order; a unified media's halves,
  // the audio half first) until one answers true, and answers whether one did. Allocates
  // nothing, so that a rollback's checks can walk it with no memory left. False here: only the
  // kinds whose `holdsMedia` (the time converter's) answers true, a group and a unified media,
  // hold media to walk. The caller holds the project's lock.
  virtual bool anyMediaInside(FunctionRef<bool(Media const&)> visit) const;

  // ---- Kinds

  // This media as a visual media, or as an audio media; null when it is none of that kind:
  // what a checked downcast answers, in one virtual call instead of a search of the media's
  // bases (a track's typed view casts each media it hands out). No lock.
  virtual VisualMedia* asVisualMedia() noexcept;
  virtual AudioMedia* asAudioMedia() noexcept;

  // ---- Links

  // Links this media with `other` and with every media already linked to either, in both
  // directions.
  virtual void joinLinkGroup(std::shared_ptr<Media> const& other) = 0;
  // One-directional link edits, with their checks.
  virtual void addLink(std::shared_ptr<Media const> const& other) = 0;
  virtual void removeLink(std::shared_ptr<Media const> const& other) = 0;
  // Puts back a link that `removeLink` took out, at `index` of the list (the end when past it),
  // without the checks of `addLink`: the undo of a removal, which gives the list back as it was
  // even for a link the checks would refuse (one `joinLinkGroup` made). Refuses an empty media,
  // this media or one linked already (`ValueException<std::shared_ptr<Media const>>` "unable to
  // restore media link" carrying it).
  virtual void restoreLink(std::shared_ptr<Media const> const& other, std::size_t index) = 0;
  virtual bool isLinked(std::shared_ptr<Media const> const& other) const = 0;
  virtual LinkIterator linkBegin() = 0;
  virtual ConstLinkIterator linkBegin() const = 0;
  virtual LinkIterator linkEnd() = 0;
  virtual ConstLinkIterator linkEnd() const = 0;
  // Whether the two media may be linked: not the same, not yet linked, at the same track
  // range and showing the same span of their sources.
  virtual bool canLink(std::shared_ptr<Media const> const& other) const = 0;

  // ---- Timing previews: the track range after an edit, changing nothing

  virtual Range<OrvTime> trackRangeWithMove(OrvTime offset) const = 0;
  virtual Range<OrvTime> trackRangeWithTrimStart(OrvTime offset) const = 0;
  virtual Range<OrvTime> trackRangeWithTrimEnd(OrvTime offset) const = 0;
  virtual Range<OrvTime> trackRangeWithStretch(double scalar) const = 0;
  // The track range a track gives the media when it places it at `start` (`setTrackStart`):
  // `start` and the media's duration. A unified media places both halves at `start`, so its
  // range there may be longer than the one it has while its halves start apart.
  virtual Range<OrvTime> trackRangeWithTrackStart(OrvTime start) const;
  // The track range restoring `state` gives the media (`restoreState`): the state's own, the
  // media's current one for an empty state. A unified media's is the intersection of the ranges
  // its halves take from their part states. The kinds that refuse states (file media, groups,
  // unified media) refuse here, changing nothing, what their `restoreState` refuses of a state
  // that is not empty.
  virtual Range<OrvTime> trackRangeWithState(std::shared_ptr<MediaState const> const& state) const;

  // ---- Timing

  // Start and duration of the shown part of the source, in source time.
  virtual Range<double> mediaRange() const = 0;
  // The limits of the source: the earliest media start and the latest media end.
  virtual double minMediaStart() const = 0;
  virtual double maxMediaEnd() const = 0;
  // Start and duration on the track.
  virtual Range<OrvTime> trackRange() const = 0;
  // The same without a lock, for a caller that holds the project's lock.
  Range<OrvTime> storedTrackRange() const { return trackRange_; }
  // Track duration per media duration.
  virtual double scalar() const = 0;
  // The span of an effect parameter's times on this media's track range, from its start.
  std::optional<Range<OrvTime>> effectParameterSpan(
      std::shared_ptr<ParameterInterface const> const& parameter, std::optional<RationalTime> start,
      std::optional<RationalTime> end) const override;
  // The scalar nearest to `scalar` that gives a whole-unit track duration.
  virtual double findScalar(double scalar) const = 0;
  // The most negative offset each trim allows (negative offsets extend the media), or the
  // smallest `OrvTime` when that edge is unlimited.
  virtual OrvTime trimEndLimit() const = 0;
  virtual OrvTime trimStartLimit() const = 0;

  // Whether the media shows `source`. False here, for the media that show no file (texts,
  // callouts, captions, transitions); the file media override it, and a group answers for its
  // members.
  virtual bool isInstanceOf(std::shared_ptr<Source const> const& source) const;

  virtual bool validTrimStart(OrvTime offset) const = 0;
  virtual bool validTrimEnd(OrvTime offset) const = 0;

  // ---- Its place in time, from the stored track range; a media that answers from somewhere
  //      else (a unified media: from its halves) overrides them

  // Track start, end and duration; not locked.
  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;
  // t − track start. Read-locked.
  SafeRational parentTimeToThisTime(SafeRational t) const override;
  // `parentTimeToThisTime`, held to [0, duration()].
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override;

  // ---- Effects

  virtual ConstEffectIterator effectBegin() const = 0;
  virtual EffectIterator effectBegin() = 0;
  virtual EffectIterator effectEnd() = 0;
  virtual ConstEffectIterator effectEnd() const = 0;

  // ---- Table of contents and quiz (visual media own them)

  virtual std::shared_ptr<Parameter<std::string> const> toc() const = 0;
  virtual std::shared_ptr<Parameter<std::string>> toc() = 0;
  virtual std::shared_ptr<Parameter<std::string> const> quiz() const = 0;
  virtual std::shared_ptr<Parameter<std::string>> quiz() = 0;

  // ---- Exact timing: the forms of mediaRange, minMediaStart, maxMediaEnd,
  //      trackRangeWithStretch and findScalar

  virtual Range<SafeRational> rationalMediaRange() const = 0;
  virtual SafeRational minRationalMediaStart() const = 0;
  virtual SafeRational maxRationalMediaEnd() const = 0;
  virtual Range<OrvTime> trackRangeWithRationalStretch(SafeRational scalar) const = 0;
  virtual SafeRational findRationalScalar(SafeRational scalar) const = 0;

  // ---- Undo snapshots (`restoreState` puts one back)

  // A new snapshot of the media's timing.
  virtual std::shared_ptr<MediaState> state() const = 0;
  // A new snapshot of the media's untrimmed, normal-speed timing.
  virtual std::shared_ptr<MediaState> defaultState() const = 0;

 protected:
  // Copies the track range with the rest; the copy is a half of no media.
  Media(Media const& other);

  // ---- Changes of the media's place and timing. Only the track that holds the media makes
  //      them (after its checks, through a `ParentedMediaEditor`), a `ParentlessMediaEditor`
  //      for a media that no track holds, and a unified media for its halves: so no change of a
  //      placed media's range goes around its track. An implementation keeps its overrides
  //      protected too. Each edit notifies the media's observers once, and a refused edit
  //      throws before anything changes.

  // Records the track that holds the media; the track calls it when it adds or removes it.
  virtual void setParentTrack(std::weak_ptr<Track> track) = 0;
  // Puts the timing of `state` back, after the media's editor has checked it.
  virtual void restoreState(std::shared_ptr<MediaState> const& state) = 0;
  virtual void move(OrvTime offset) = 0;
  virtual void trimStart(OrvTime offset) = 0;
  virtual void trimEnd(OrvTime offset) = 0;
  virtual void setTrackStart(OrvTime start) = 0;
  // Returns the new scalar.
  virtual double stretch(double scalar) = 0;
  virtual SafeRational rationalStretch(SafeRational scalar) = 0;

  // Sets the start and duration on the track: the one way an implementation (`MediaImpl`, or a
  // kind deriving from this interface directly) changes the range.
  void setStoredTrackRange(Range<OrvTime> const& range) noexcept;

 private:
  friend class detail::CheckedMediaEdits;
  friend class Track;
  friend class UnifiedMedia;
  friend std::optional<detail::MediaKind> detail::mediaKindOf(Media const& media);

  // The concrete kind this media is, the one whose operation its `receiveDispatcher` calls
  // (`MediaKindBase` answers it for each kind); none here, for a media of no kind (a mixer
  // effect). Read through `detail::mediaKindOf`.
  virtual std::optional<detail::MediaKind> mediaKind() const;

  // The unified media that holds this media as a half sets itself, and clears it when it lets
  // the half go.
  void setEnclosingMedia(Media const* enclosing) { enclosing_ = enclosing; }

  // Kept here so that a track reads it straight through the media pointer it holds, without a
  // virtual call.
  Range<OrvTime> trackRange_;
  Media const* enclosing_ = nullptr;
};

// The refusals that carry a media, which hosts catch.
extern template class ORVANTA_EXPORT ValueException<std::shared_ptr<Media const>>;
extern template class ORVANTA_EXPORT ValueException<std::shared_ptr<Media>>;

}  // namespace Orvanta
