#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/AudioMediaForwarding.h"
#include "orvanta/media/components/EffectsAcrossHalves.h"
#include "orvanta/media/components/LinkForwarding.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/components/MediaOwnState.h"
#include "orvanta/media/components/ParametersAcrossHalves.h"
#include "orvanta/media/components/TimingAcrossHalves.h"
#include "orvanta/media/components/VisualMediaForwarding.h"
#include "orvanta/media/core/AbstractUnifiedMedia.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Source;

class ORVANTA_EXPORT UnifiedMedia;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT LinkForwarding<UnifiedMedia, LinkRules::kAllReportedAndLocked>;
extern template class ORVANTA_EXPORT
    MediaOwnState<UnifiedMedia, MediaOwnStateRules::kReportedTrack>;

// One clip made of two media of the same recording: an audio half (an audio file clip, say)
// and a visual half (a video file clip cut from the same recording). The editor moves, trims,
// stretches, links, renders and saves it as one clip; only generic tracks take it.
//
// It answers almost everything from its halves: from one of them, from both in a fixed order,
// or by combining their answers, each side written once in a piece it derives from:
//   - the timing, the intersection of the halves' (`TimingAcrossHalves`);
//   - the parameters and their edge modifications, each the half's that lists the parameter
//     (`ParametersAcrossHalves`);
//   - the effects, in one order across both halves (`EffectsAcrossHalves`);
//   - the picture (transform, crops, opacity, screen metadata, table of contents, quiz and
//     ident), the visual half's (`VisualMediaForwarding`), but its size, the visual half's at
//     time 0; the sound (captions, sample rate, bit depth, channels, volume, gain), the audio
//     half's (`AudioMediaForwarding`).
// It keeps of its own only its parent track, its links (`LinkForwarding`), its project, its
// time-converter parent and its metadata.
//
// Invariants: neither half lies on a track (only the unified media does; a track refuses a
// half); each half has the unified media as its time-converter parent and its enclosing media
// (`Media::enclosingMedia`), and is a half of no other; after binding the halves' track
// durations are equal. The halves are shared objects, reached by other code only through
// `accessInternals`; a half cannot be edited on its own (`ParentlessMediaEditor` refuses it), so
// its track duration stays the other's and, while the unified media lies on a track, the unified
// media's range changes only through its track.
//
// Edits (`move`, `setTrackStart`, the trims, the stretches and `restoreState`; the track or a
// `ParentlessMediaEditor` makes them) edit both halves in a fixed order; when the second half
// refuses, the first is put back as it was, so both halves change or neither. The edits report
// nothing of their own: each half reports its change, and the unified media, which watches both
// halves, tells its own observers of each (so an edit outside a notification delay tells them
// once per half). Its own changes (its track, its links) it reports itself.
//
// Written as "UnifiedMedia", without attributes of its own: the "<LinkedMedia>" block when it
// is linked, the audio half's element, the visual half's element and its metadata block.
//
// Locking: the reads of its own state (parent track, time-converter parent, links, effect
// positions) take the project's read lock; the halves lock their own reads; edits take none.
// It must be owned by a shared pointer to be dispatched, linked or given effects.
class ORVANTA_EXPORT UnifiedMedia
    : public AbstractUnifiedMedia,
      public VisualMediaForwarding,
      public AudioMediaForwarding,
      public EffectsAcrossHalves,
      public ParametersAcrossHalves,
      public TimingAcrossHalves,
      public LinkForwarding<UnifiedMedia, LinkRules::kAllReportedAndLocked>,
      public MediaOwnState<UnifiedMedia, MediaOwnStateRules::kReportedTrack>,
      public ObservableForwarding,
      public MediaKindBase<UnifiedMedia> {
 public:
  // What `accessInternals` hands its function: copies of the pointers to the two halves, in which
  // it may put others.
  using HalvesAccess =
      std::function<void(std::shared_ptr<AudioMedia>&, std::shared_ptr<VisualMedia>&)>;
  // What the const `accessInternals` hands its function: the two halves, to read.
  using ConstHalvesAccess = std::function<void(std::shared_ptr<AudioMedia const> const&,
                                               std::shared_ptr<VisualMedia const> const&)>;

  // A unified media of `audio` and `visual` on `projectMutex`: the halves themselves with
  // `shareHalves`, otherwise a shared clone of each. The halves are then bound: each gets the
  // unified media as its time-converter parent, and the longer half's end is trimmed by the
  // difference of their track durations (only durations are compared, not starts). Throws
  // `OrvantaException`, checked in this order, "created a unified media without an audiomedia",
  // "created a unified media without an visualmedia", "unable to create unified media with
  // audio media having a parent track", "unable to create unified media with video media having
  // a parent track", "groups nested too deeply" when a half holds media nested
  // `kMaxGroupNesting` levels deep (the unified media is one more level) and, for a half shared
  // that is a half of another unified media already, "a half of a unified media cannot be a half
  // of another"; the trim's refusal passes through.
  // Built unplaced: no parent track, no time-converter parent, no links, no metadata.
  UnifiedMedia(std::shared_ptr<AudioMedia> audio, std::shared_ptr<VisualMedia> visual,
               std::weak_ptr<ThreadSafe const> projectMutex, bool shareHalves);
  UnifiedMedia& operator=(UnifiedMedia const&) = delete;
  // Lets go of the halves, which may live on in other hands: those that still have the
  // unified media as their time-converter parent lose it.
  ~UnifiedMedia() override;

  // True: its halves lie inside it.
  bool holdsMedia() const override;
  bool anyMediaInside(FunctionRef<bool(Media const&)> visit) const override;

  // ---- The halves

  // Calls `f` once with copies of the pointers to the two halves, which it may read or replace;
  // when `f` returns, the unified media takes what it left there. The copies live until this call
  // returns and are no members of the unified media: nothing written through a reference `f`
  // keeps reaches it. A half put in is checked as a placement checks a media, then bound as the
  // halves made with the unified media are (watched, the longer half's end trimmed to the other's
  // duration, the unified media its time-converter parent and enclosing media); a half put out is
  // let go (no longer watched, converting time through nor enclosed by the unified media). When
  // `f` throws or a check refuses, the halves stay as they were and nothing is bound. The checks,
  // each `OrvantaException`, in this order:
  //   - "a unified media needs an audio half and a visual half": `f` left a half empty;
  //   - "the halves of a unified media must be two media": `f` put one media in both places;
  //   - for each half put in, the audio half first: "a half of a unified media cannot lie on a
  //     track", "a half of a unified media cannot be a half of another", "media doesn't belong to
  //     project" (bound to another project's lock, or to a project that is gone), "a unified
  //     media cannot contain itself" (the unified media is the half or lies inside it), "groups
  //     nested too deeply" (the half, inside the unified media, would stand deeper than
  //     `kMaxGroupNesting`), and the add-media guard's refusal when the unified media's project
  //     has a guard;
  //   - "a half swapped into a placed unified media must keep its track range": the unified
  //     media lies on a track (or is a half of one that does) and the new halves, bound, would
  //     give it another track range.
  // An empty `f` throws `EmptyFunctionCall` before anything is called.
  void accessInternals(HalvesAccess const& f);
  // Calls `f` once with the two halves, the audio half first, to read. An empty `f` throws
  // `EmptyFunctionCall` before anything is called.
  void accessInternals(ConstHalvesAccess const& f) const;

  // ---- Copies and snapshots

  // A copy with shared clones of both halves (so of their effects, each with its place in
  // the unified order) bound to it, a clone of the metadata, and no parent track, links or
  // time-converter parent. Made under the project's read lock; owned by the caller, who
  // completes it with `setupSharedClone`.
  [[nodiscard]] UnifiedMedia* clone() const override;
  // Makes the copy the parent effectable of every one of its effects, then tells the clone
  // decorator.
  void setupSharedClone(std::shared_ptr<Media> const& copy) const override;
  // A copy (as `clone`) whose halves are rebuilt on `source`: the visual half, then the audio
  // half, each copied onto the source as `SharedCloneWithSourceWorker` copies a file media,
  // then bound. Null, and nothing copied, when either half cannot be rebuilt (a half that is
  // no audio, video or image file, or a source without a track for it). Owned by the caller,
  // who completes it with `setupSharedClone`.
  [[nodiscard]] UnifiedMedia* cloneWithSource(std::shared_ptr<Source const> const& source) const;

  // A `UMediaState`: the unified media's own timing and a plain snapshot of each half.
  std::shared_ptr<MediaState> state() const override;
  // A `UMediaState` of the empty snapshot and the halves' default states (the visual half's
  // made first).
  std::shared_ptr<MediaState> defaultState() const override;

  // ---- Its parent track (recorded with a report, to the halves' observers), its
  //      time-converter parent (set by the holder, a track; the halves keep the unified media as
  //      theirs) and its metadata map are kept as every media keeps them (`MediaOwnState`); the
  //      conversions from global time run through the chain of time converters, from the
  //      outermost down to this media, read-locked.

  // ---- Links: the unified media's own collection (`LinkForwarding`), with itself as the
  //      linking media. Each change reports once when it succeeds; the reads are read-locked
  //      (the const iterators keep the lock while they live).

  // False for this media itself, for a media already linked and for one at another track
  // range (the halves are not asked then); otherwise whether the audio half, then the visual
  // half, may link it.
  bool canLink(std::shared_ptr<Media const> const& other) const override;

  // ---- Timing (`TimingAcrossHalves`), parameters and edge modifications
  //      (`ParametersAcrossHalves`): the halves'.

  // ---- Time conversion

  // `t` unchanged.
  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  // The visual half's.
  SafeRational parentTimeToThisTime(SafeRational t) const override;

  // ---- Observable: its own observers (`ObservableForwarding`), told of its own changes and of
  //      each change a half reports

  // Reports one change of the unified media itself (nothing while its notifications are
  // disabled, the media handed to an open update collection, otherwise its observers told).
  void reportChange() const;

  // ---- The picture is the visual half's (`VisualMediaForwarding`), the sound the audio half's
  //      (`AudioMediaForwarding`), except:

  // The visual half's width and height at time 0, whatever `time` is.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;

  // ---- SubProject: the unified media's own metadata and project; the visual half's extra
  //      data

  void generateExtraDataProvidersList() override;
  ExtraDataProviderList* extraDataPtr() const override;

  // ---- XML (see above). Read-locked.

  // "UnifiedMedia".
  void xmlName(XMLOptions& options) const override;
  // Nothing.
  void xmlAttributes(XMLOptions& options) const override;
  // The halves write their parameters and attributes in their own elements.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // ---- Changes of place and timing (see above and `Media`): the audio half first, except for
  //      the stretches.

  void move(OrvTime offset) override;
  void setTrackStart(OrvTime start) override;
  // `OrvantaException` "invalid trim of unified media" when either half would refuse the
  // offset, before any change.
  void trimStart(OrvTime offset) override;
  void trimEnd(OrvTime offset) override;
  // The visual half first; answers the mean of the halves' new scalars.
  SafeRational rationalStretch(SafeRational scalar) override;
  double stretch(double scalar) override;
  // Restores the audio half from the state's audio part, then the visual half from its visual
  // part, keeping no copy of either. Nothing for an empty state. Refuses before any change what
  // `trackRangeWithState` refuses: a state of another kind, an empty part state, a part state its
  // half refuses (a negative duration, a range past the largest time, a timing outside the
  // source), part states whose ranges differ in duration (or in start, while placed).
  void restoreState(std::shared_ptr<MediaState> const& state) override;

  // The halves (`UnifiedMediaHalves`), which answer the picture and the sound too.
  VisualMedia& forwardedVisualMedia() const override;
  AudioMedia& forwardedAudioMedia() const override;

 private:
  // Tells the unified media's observers of each change a half reports: attached to both
  // halves, to be told at once.
  class HalfWatcher : public Observer {
   public:
    explicit HalfWatcher(UnifiedMedia const& owner) : owner_(owner) {}
    void observerUpdate() override;

   private:
    UnifiedMedia const& owner_;
  };

  // A copy of `other` (see `clone`) with the halves given, bound to it.
  UnifiedMedia(UnifiedMedia const& other, std::shared_ptr<AudioMedia> audio,
               std::shared_ptr<VisualMedia> visual);

  // Watches each of `fresh` (the halves it does not watch yet), trims the longer half's end by
  // the difference of the durations, then makes the unified media the time-converter parent and
  // the enclosing media of both halves. Whatever throws leaves `fresh` unwatched and the halves
  // untrimmed.
  void bindHalves(std::span<Media* const> fresh);
  // The checks `accessInternals` makes of the halves `f` left, `before` being those it had
  // before; changes nothing.
  void checkSwappedHalves(std::array<Media*, 2> const& before) const;
  // The checks of one half put in (see `accessInternals`).
  void checkSwappedHalf(std::shared_ptr<Media const> const& half) const;
  // The track range the halves would give once bound: their intersection after the longer is
  // trimmed to the shorter's duration.
  Range<OrvTime> boundRange() const;
  // After `accessInternals` put another half in the place of `old`: `old` is no longer watched,
  // converts time through nor is enclosed by the unified media.
  void letGoOf(Media& old);
  // Keeps the track range that tracks read without a call (`Media::storedTrackRange`) equal to
  // the halves' intersection.
  void storeTrackRange();
  // Runs `edit` on `first`, then on `second`; when the second refuses, `undo` puts `first` back.
  template <typename Edit, typename Undo>
  void editBoth(Media& first, Media& second, Edit const& edit, Undo const& undo);
  // `editBoth` of an edit that changes only the start (a move): `first` is put back at its
  // start, so that nothing is allocated (a track places a media through `setTrackStart` after
  // entering it in its map).
  template <typename Edit>
  void editBothFromStart(Media& first, Media& second, Edit const& edit);
  // `editBoth` of any other edit: `first` is put back from its snapshot, taken before.
  template <typename Edit>
  void editBothFromState(Media& first, Media& second, Edit const& edit);

  std::shared_ptr<AudioMedia> audio_;
  std::shared_ptr<VisualMedia> visual_;
  HalfWatcher halfWatcher_{*this};
};

}  // namespace Orvanta
