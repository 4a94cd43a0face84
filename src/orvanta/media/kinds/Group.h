#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModifiableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/EffectIteratorsByIndex.h"
#include "orvanta/media/components/GroupMixer.h"
#include "orvanta/media/components/GroupParameters.h"
#include "orvanta/media/components/GroupTiming.h"
#include "orvanta/media/components/LinkForwarding.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/components/MediaMarkers.h"
#include "orvanta/media/components/MediaOwnState.h"
#include "orvanta/media/core/AbstractUnifiedMedia.h"
#include "orvanta/media/kinds/GroupChildrensTimeConverter.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Mixer;

class ORVANTA_EXPORT Group;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT
    EdgeModifiableForwarding<Group, EdgeModifiableReads::kLengthsAndLists>;
extern template class ORVANTA_EXPORT LinkForwarding<Group, LinkRules::kQuiet>;
extern template class ORVANTA_EXPORT MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>;

// How deeply media may nest inside one another: a group on a track of the timeline, or on a
// track of no mixer, stands at level 1, a group on a track of its mixer at level 2, and so on; a
// unified media is a level too, as it encloses its halves. Every route that puts a media inside
// another (a track's `addMedia`, a mixer's `addTrack`, a unified media's halves, and so every
// command, paste and asset that places a group) refuses what would then reach deeper with
// `OrvantaException` "groups nested too deeply", changing nothing. Writing, copying and letting
// go of a project recurse through the levels, so the limit keeps them within a thread's stack;
// and each level is five elements of the document, so that a document with groups and a
// callout's vector nodes (`kMaxVectorNodeNesting`) both at their limits stays within the 256
// levels of elements that common XML readers take by default.
inline constexpr int kMaxGroupNesting = 32;

// A clip that holds a timeline of its own: a generic mixer whose tracks carry the grouped media.
// On its parent track it stands as one media that is both visual and audio, with
//   - its own timing, kept in doubles (`GroupTiming`): a whole-unit track range, a media range
//     (the part of the children's timeline it shows), a scalar and the trim-start amount;
//   - its own picture and sound parameters (`GroupParameters`): the five transform groups, a
//     source crop and a geometry crop, an opacity and a volume, the captions, a gain and two
//     base-size attributes that it only stores and writes; and the "toc" and "quiz" step
//     parameters (`MediaMarkers`);
//   - links (`LinkForwarding`), metadata and extra data (`MediaOwnState`) and edge
//     modifications (`EdgeModifiableForwarding`) of its own.
// Its effects are its mixer's effects: the group makes itself their parent and their time
// converter. Its width and height are 0; its crop rectangles at a time take their size from the
// bounding box of the media inside (`VisualMediaUnionizer`).
//
// Time: the media inside see the group's time through its children's converter
// (`GroupChildrensTimeConverter`), which is its mixer's converter parent: a chain from a media
// inside runs through its track, the group's mixer, that converter, the group and the group's
// own track. Parameters of the group are timed from its trim-start amount: parameter time is
// parametric time plus that amount, whatever the parameter. The group's effects see its own
// time shifted by its media start, as its children do.
//
// Only generic tracks take a group, and never one inside it: no track of its own mixer, nor of
// the mixer of a group it holds at any depth, takes it, and no such mixer takes a track holding it
// (`OrvantaException` "a group cannot contain itself"). A group is made by `create`, which makes it
// the parent group of its mixer; a copy (`clone`, completed by `setupSharedClone`) has a mixer of
// its own (a clone of this one, with clones of its tracks and media), no links, no parent track, no
// observers and no edge modifications. Its parameters consult the copy as their scalable owner;
// a group that dies lets go of them and of its mixer, which no longer converts time through it.
//
// Written as "Group" with the track range, the scalar, the media range and the base sizes
// (doubles and floats in the stream's own number format), then its parameters, its transform,
// its mixer, its links and its metadata and extra data; its effects are written in the mixer's
// element, its edge modifications not at all:
//
//   <Group id="1" start="0" duration="100" scalar="1" mediaStart="0" mediaDuration="100"
//          baseWidthAttr="0" baseHeightAttr="0"  >        (on one line)
//    <Parameters>
//     (sourceCrop, geometryCrop, opacity, captions when made, volume, toc and quiz when keyed)
//    </Parameters>
//    <Transformer> ...
//    <GenericMixer id="..."  > ... </GenericMixer>
//   </Group>
//
// Locking: the const `parentTrack`, the base-size attributes, `transformAtTime`, both crop
// rectangles with a matrix, the timing reads and previews, the time conversions of its own
// level and from global time, the edge-modification lengths and lists, the captions (read) and
// the XML take the project's read lock; the stored parameters are handed out without one.
// Changes take none: they run under the project's write lock, held by the command. Each change
// reports once at its end (nothing while notifications are disabled, the group handed to an
// open update collection, its observers otherwise); link changes report nothing.
class ORVANTA_EXPORT Group
    : public AbstractUnifiedMedia,
      public GroupParameters,
      public GroupTiming,
      public EffectIteratorsByIndex,
      public MediaMarkers<MediaMarkerReads::kNone>,
      public EdgeModifiableForwarding<Group, EdgeModifiableReads::kLengthsAndLists>,
      public LinkForwarding<Group, LinkRules::kQuiet>,
      public MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>,
      public ObservableForwarding,
      public MediaKindBase<Group> {
 public:
  // A group on `trackRange`, its mixer empty and its parent group, bound to `projectMutex`.
  // Refuses, before anything is made, a negative duration (`ValueException<OrvTime>` "invalid
  // media duration") and a range whose end is no 64-bit time (`ValueException<Range<OrvTime>>`
  // "invalid media range").
  static std::shared_ptr<Group> create(Range<OrvTime> const& trackRange,
                                       std::weak_ptr<ThreadSafe const> const& projectMutex);

  // Lets go of its parameters (they no longer consult it) and of its mixer, whose converter
  // parent it clears when that is still its children's converter, as it clears the converter
  // of each effect that still converts time through the group. Takes no lock.
  ~Group() override;

  // A copy as described above, made under the project's read lock and owned by the caller, who
  // completes it with `setupSharedClone`. The copy has a clone of this group's captions when
  // they were made, and none otherwise (copying changes nothing of this group, so a command
  // that copies and then fails leaves nothing behind).
  [[nodiscard]] Group* clone() const override;
  // Completes `clone` (a group): the clone decorator is told, the clone becomes its mixer's
  // parent group and the parent of each of its effects.
  void setupSharedClone(std::shared_ptr<Media> const& clone) const override;

  // The group's own mixer, a generic mixer made with it and never replaced. No lock.
  std::shared_ptr<Mixer> mixer() { return mixer_->asMixer(); }
  std::shared_ptr<Mixer const> mixer() const { return std::as_const(*mixer_).asMixer(); }
  // The media on the tracks of the group's mixer, track by track (`Mixer::allMedias`), holding
  // the project's read lock while the list lives.
  std::shared_ptr<MTVector<std::shared_ptr<Media const>>> allMedias() const;

  // True: the media on the tracks of its mixer lie inside it.
  bool holdsMedia() const override;
  bool anyMediaInside(FunctionRef<bool(Media const&)> visit) const override;

  // ---- Its parent track (stored without a report), its time-converter parent (the track that
  //      holds it sets it; every conversion from global time is read-locked), its metadata map
  //      and its extra-data providers are kept as every media keeps them (`MediaOwnState`).

  // ---- Links: the group's own collection (`LinkForwarding`); no change is reported, and only
  //      the const iterators lock (keeping the project read-locked while they live).
  //      `joinLinkGroup` and `canLink` need the group owned by a shared pointer.

  bool canLink(std::shared_ptr<Media const> const& other) const override;

  // ---- Timing, time conversion of its own level and edits: `GroupTiming`'s, but

  // Whether a media of the mixer shows `source`.
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;
  // A `GroupMediaState` of the group, its scalar included; `restoreState` puts one back.
  std::shared_ptr<MediaState> state() const override;

  // ---- Effects: the mixer's. Adding or inserting an effect needs the group owned by a shared
  //      pointer (`std::bad_weak_ptr` otherwise, before anything changes); once the mixer holds
  //      it the group makes itself its parent and its time converter. A removed effect loses
  //      its time converter. Each change reports the mixer's change and then the group's.

  int addEffect(std::shared_ptr<Effect> effect) override;
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  void swapEffectOrder(int first, int second) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;
  std::shared_ptr<Effect const> effectAtIndex(int index) const override;
  std::shared_ptr<Effect> effectAtIndex(int index) override;
  int numEffects() const override;
  std::vector<std::shared_ptr<Effect const>> allEffects() const override;
  // The iterators read them by position (`EffectIteratorsByIndex`).

  // ---- Parameters

  // `value` with the group's edge modifications of `parameter` applied over (0, track
  // duration).
  double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                   SafeRational time) const override;
  // 28.
  int numParameters() const override;
  // The dimensions of the transform groups, of the source crop and of the geometry crop, the
  // opacity, the volume, the toc, the quiz and the captions (made when missing).
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- Its own picture and sound parameters are `GroupParameters`'s, but

  // Nothing: the group's body writes its transformer itself.
  void genXMLForTransformer(XMLOptions& options, int indentation) const override;

  // ---- Visual geometry

  // Throws `std::runtime_error` "deprecated call sourceCropRectAtTime on Group".
  Rect<double> sourceCropRectAtTime(OrvTime time) const override;
  // With W and H the size of the bounding box of the mixer's media at `time` (carried into
  // global time, as the bounding box takes it) under the identity, and c the geometry crop's
  // dimensions at `time`: (c0, c3, W − c0 − c2, H − c1 − c3). `matrix` is not used.
  // Read-locked.
  Rect<double> sourceCropRectAtTime(OrvTime time, TransformMatrix const& matrix) const override;
  // (0, 0, 0, 0).
  Rect<double> geometryCropRectAtTime(SafeRational time) const override;
  // As the source crop rectangle with the bounding box under `matrix`, centred:
  // (c0 − W/2, c3 − H/2, W − c0 − c2, H − c1 − c3). Read-locked.
  Rect<double> geometryCropRectAtTime(SafeRational time,
                                      TransformMatrix const& matrix) const override;

  // ---- Observable: the group's own observers (`ObservableForwarding`)

  // Reports one change of the group: nothing while its notifications are disabled; the group
  // handed to an open update collection; otherwise its observers told.
  void reportChange() const;

  // ---- XML, read-locked

  // "Group".
  void xmlName(XMLOptions& options) const override;
  // start, duration, scalar, mediaStart, mediaDuration, baseWidthAttr and baseHeightAttr, each
  // followed by a blank.
  void xmlAttributes(XMLOptions& options) const override;
  // The parameters block, the transformer, the mixer, the "<LinkedMedia>" block when the group
  // has a link, then the metadata and extra-data blocks.
  void xmlBody(XMLOptions& options, int indentation) const override;
  // sourceCrop, geometryCrop, opacity, captions (when made), volume, then toc and quiz when
  // each has a keyframe, each with its name as extra text.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 protected:
  // `reportChange`.
  void timingChanged() const override;

 private:
  Group(Range<OrvTime> const& trackRange, std::weak_ptr<ThreadSafe const> const& projectMutex);
  Group(Group const& other);

  // The crop rectangle at `time` of a bounding box of the mixer's media under `matrix`:
  // centred or not.
  Rect<double> cropRect(SafeRational time, TransformMatrix const& matrix, bool centred) const;

  // Declared first, so that it is released last. Known only as what a group asks of it.
  std::shared_ptr<GroupMixer> mixer_;
  std::unique_ptr<GroupChildrensTimeConverter> childrensConverter_;
};

}  // namespace Orvanta
