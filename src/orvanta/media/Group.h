#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/EdgeModifiableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/AbstractUnifiedMedia.h"
#include "orvanta/media/GroupChildrensTimeConverter.h"
#include "orvanta/media/GroupMixer.h"
#include "orvanta/media/LinkForwarding.h"
#include "orvanta/media/MediaMarkers.h"
#include "orvanta/media/MediaOwnState.h"
#include "orvanta/media/detail/LazyCaptions.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/TransformerForwarding.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

class Mixer;

class ORVANTA_EXPORT Group;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT
    EdgeModifiableForwarding<Group, EdgeModifiableReads::kLengthsAndLists>;
extern template class ORVANTA_EXPORT LinkForwarding<Group, LinkRules::kQuiet>;
extern template class ORVANTA_EXPORT MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>;

// A clip that holds a timeline of its own: a generic mixer whose tracks carry the grouped media.
// On its parent track it stands as one media that is both visual and audio, with
//   - its own timing, kept in doubles: a whole-unit track range, a media range (the part of the
//     children's timeline it shows, (0, track duration) at first), a scalar (1 at first) and the
//     trim-start amount, how far its start has been trimmed into the children's timeline (the
//     media start always equals it). Its exact views are fixed answers: media range (1, 1),
//     scalar 1, limits the smallest and largest 64-bit values, and an exact stretch that does
//     nothing;
//   - its own picture and sound parameters: the five transform groups (the identity at first),
//     a source crop and a geometry crop ("sourceCrop", "geometryCrop", four dimensions at 0), an
//     opacity and a volume (1), the "toc" and "quiz" step parameters, the captions (made on first
//     request), a gain and two base-size attributes (0) that it only stores and writes;
//   - links, metadata, extra data and edge modifications of its own.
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
      public MediaMarkers<MediaMarkerReads::kNone>,
      public EdgeModifiableForwarding<Group, EdgeModifiableReads::kLengthsAndLists>,
      public TransformerForwarding,
      public LinkForwarding<Group, LinkRules::kQuiet>,
      public MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>,
      public ObservableForwarding {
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

  // The base width and height, stored and written only. The const forms are read-locked.
  std::shared_ptr<Attribute<float>> baseWidthAttr() { return baseWidth_; }
  std::shared_ptr<Attribute<float>> baseHeightAttr() { return baseHeight_; }
  std::shared_ptr<Attribute<float> const> baseWidthAttr() const;
  std::shared_ptr<Attribute<float> const> baseHeightAttr() const;

  // ---- Dispatch: the `Group` operation, with this group.

  void receiveDispatcher(MediaDispatcher* dispatcher) override;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;

  // ---- Its parent track (stored without a report), its time-converter parent (the track that
  //      holds it sets it; every conversion from global time is read-locked) and its metadata
  //      map are kept as every media keeps them (`MediaOwnState`).

  // ---- Links: the group's own collection (`LinkForwarding`); no change is reported, and only
  //      the const iterators lock (keeping the project read-locked while they live).
  //      `joinLinkGroup` and `canLink` need the group owned by a shared pointer.

  bool canLink(std::shared_ptr<Media const> const& other) const override;

  // ---- Timing previews, read-locked; the move and trims throw as `MediaUtil`'s previews.

  Range<OrvTime> trackRangeWithMove(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimStart(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimEnd(OrvTime offset) const override;
  // The range `stretch(scalar)` would give; refuses what `stretch` refuses.
  Range<OrvTime> trackRangeWithStretch(double scalar) const override;

  // ---- Timing

  // Read-locked.
  Range<double> mediaRange() const override;
  Range<OrvTime> trackRange() const override;
  double scalar() const override;
  // The smallest positive normal double and the largest double.
  double minMediaStart() const override;
  double maxMediaEnd() const override;
  // With D the track duration and s the scalar: R(D / s × scalar) × s / D, R rounding halves
  // up, so that the unscaled duration D / s times the result is a whole number. Not locked.
  double findScalar(double scalar) const override;
  // The smallest `OrvTime`: no limit.
  OrvTime trimEndLimit() const override;
  OrvTime trimStartLimit() const override;
  // Whether the trim leaves a duration above 0 (and a range whose end is a 64-bit time).
  bool validTrimStart(OrvTime offset) const override;
  bool validTrimEnd(OrvTime offset) const override;
  // Whether a media of the mixer shows `source`.
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;

  // Track start, start + duration and duration; not locked.
  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;

  // The fixed exact views: (1, 1), the smallest and the largest 64-bit value, (1, 1), 1, 1.
  Range<SafeRational> rationalMediaRange() const override;
  SafeRational minRationalMediaStart() const override;
  SafeRational maxRationalMediaEnd() const override;
  Range<OrvTime> trackRangeWithRationalStretch(SafeRational scalar) const override;
  SafeRational findRationalScalar(SafeRational scalar) const override;
  SafeRational rationalScalar() const override;

  // ---- Snapshots

  // A `GroupMediaState` of the group, its scalar included; `restoreState` puts one back.
  std::shared_ptr<MediaState> state() const override;
  // Empty.
  std::shared_ptr<MediaState> defaultState() const override;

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
  // The const iterators keep the project read-locked while they live.
  ConstEffectIterator effectBegin() const override;
  EffectIterator effectBegin() override;
  EffectIterator effectEnd() override;
  ConstEffectIterator effectEnd() const override;

  // ---- Time conversion: the group's level of the chain from global time

  // t − track start. Read-locked.
  SafeRational parentTimeToThisTime(SafeRational t) const override;
  // t − track start, held to [0, track duration].
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override;
  // t − track start + the media start truncated to whole units: the time of the group's
  // effects. Read-locked.
  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  // Parametric time + trim-start amount, for every parameter alike; and back.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;

  // `value` with the group's edge modifications of `parameter` applied over (0, track
  // duration).
  double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                   SafeRational time) const override;

  // ---- Parameters

  // 28.
  int numParameters() const override;
  // The dimensions of the transform groups, of the source crop and of the geometry crop, the
  // opacity, the volume, the toc, the quiz and the captions (made when missing).
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- Audio

  // The captions, made by the generator with this group and its project lock when they do not
  // exist yet; nobody is notified. The const form takes the project's read lock first.
  std::shared_ptr<LeftParameter<CaptionData> const> captions() const override;
  std::shared_ptr<LeftParameter<CaptionData>> captions() override;
  bool hasCaptions() const override;
  // Replaces the generator without reporting; captions already made are kept.
  void setCaptionsParameterGenerator(
      std::shared_ptr<CaptionsParameterGenerator> generator) const override;
  // Empty: a group has no sound format of its own.
  std::shared_ptr<Attribute<unsigned int> const> attributeSampleRate() const override;
  std::shared_ptr<Attribute<unsigned int> const> attributeBitDepth() const override;
  // 0.
  unsigned int numChannels() const override;
  // Empty.
  std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() override;
  std::shared_ptr<InterpolatingParam<double> const> volume() const override;
  std::shared_ptr<InterpolatingParam<double>> volume() override;
  std::shared_ptr<Attribute<double> const> gain() const override;
  std::shared_ptr<Attribute<double>> gain() override;

  // ---- Transformer: the group's own transform groups (`TransformerForwarding`)

  // Nothing: the group's body writes its transformer itself.
  void genXMLForTransformer(XMLOptions& options, int indentation) const override;

  // ---- Visual geometry

  // The transform at `time` with this group as the parametric object. Read-locked.
  TransformMatrix transformAtTime(SafeRational time) const override;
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
  std::shared_ptr<VectorParam const> sourceCropParam() const override;
  std::shared_ptr<VectorParam> sourceCropParam() override;
  std::shared_ptr<VectorParam const> geometryCropParam() const override;
  std::shared_ptr<VectorParam> geometryCropParam() override;
  std::shared_ptr<InterpolatingParam<double> const> opacity() const override;
  std::shared_ptr<InterpolatingParam<double>> opacity() override;
  // 0 at every time.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  // This group.
  Parametric const& parametric() const override;
  // Empty: a group has no screen-recording metadata.
  std::shared_ptr<ScreenMetaDataAttribute> screenMetaData() override;
  std::shared_ptr<ScreenMetaDataAttribute const> screenMetaData() const override;
  // The media range.
  Range<double> visualMediaRange() const override;

  // ---- Observable: the group's own observers (`ObservableForwarding`)

  // Reports one change of the group: nothing while its notifications are disabled; the group
  // handed to an open update collection; otherwise its observers told.
  void reportChange() const;

  // ---- SubProject storage, made on first use

  void generateExtraDataProvidersList() override;
  ExtraDataProviderList* extraDataPtr() const override;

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
  // Nothing.
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 protected:
  // ---- Changes of place and timing (see `Media`: the track and the editors make them); each
  //      reports once, and a refused edit throws before anything changes

  // Puts back the trim-start amount, the media range, the track range and the scalar of a
  // `GroupMediaState`, so that undoing a stretch gives the group back as it was. Throws, before
  // any change, `OrvantaException` "Cannot restore state with non-GroupMediaState MediaState"
  // for an empty state or one of another kind, and `ValueException<RationalTime const>`
  // "restored trimStartAmount is inconsistent with restored ranges" carrying the amount when
  // the state's media start is not that amount.
  void restoreState(std::shared_ptr<MediaState> const& state) override;
  // The track start moves by `offset`; throws as `MediaUtil::movedRange`.
  void move(OrvTime offset) override;
  // Track range (start + offset, duration − offset), media range (start + offset, duration −
  // offset), trim-start amount + offset. Throws `OrvantaException` "invalid trimStart" unless
  // `validTrimStart(offset)`.
  void trimStart(OrvTime offset) override;
  // Track and media duration − offset. Throws `OrvantaException` "invalid trimEnd" unless
  // `validTrimEnd(offset)`.
  void trimEnd(OrvTime offset) override;
  // Sets the track start; checks nothing.
  void setTrackStart(OrvTime start) override;
  // The track duration becomes R(D / s × findScalar(scalar)) (the track start and the media
  // range stay) and the scalar findScalar(scalar), exactly 1 when `scalar` is exactly 1;
  // returns the new scalar. Throws `ValueException<double>` "invalid duration after media
  // stretch (<=0)" carrying `scalar` unless that duration is a number in (0, largest
  // `OrvTime`].
  double stretch(double scalar) override;
  // Changes nothing; returns 1.
  SafeRational rationalStretch(SafeRational scalar) override;

 protected:
  // The group's own transformer.
  Transformer const& forwardedTransformer() const override;

 private:
  Group(Range<OrvTime> const& trackRange, std::weak_ptr<ThreadSafe const> const& projectMutex);
  Group(Group const& other);

  // Hands `scalable` to every parameter that consults the group's time scalar.
  void setScalableOfParameters(Scalable const* scalable);
  // The track duration `stretch(scalar)` gives, or its refusal.
  OrvTime stretchedDuration(double scalar) const;
  // The crop rectangle at `time` of a bounding box of the mixer's media under `matrix`:
  // centred or not.
  Rect<double> cropRect(SafeRational time, TransformMatrix const& matrix, bool centred) const;

  // Declared first, so that it is released last. Known only as what a group asks of it.
  std::shared_ptr<GroupMixer> mixer_;
  Range<double> mediaRange_;
  TransformerImpl transformer_;
  RationalTime trimStartAmount_;
  std::shared_ptr<VectorParam> sourceCrop_;
  std::shared_ptr<VectorParam> geometryCrop_;
  std::shared_ptr<InterpolatingParam<double>> opacity_;
  std::shared_ptr<InterpolatingParam<double>> volume_;
  std::shared_ptr<Attribute<double>> gain_;
  detail::LazyCaptions captions_;
  double scalar_ = 1.0;
  std::unique_ptr<ExtraDataProviderList> extraData_;
  std::shared_ptr<Attribute<float>> baseWidth_;
  std::shared_ptr<Attribute<float>> baseHeight_;
  std::unique_ptr<GroupChildrensTimeConverter> childrensConverter_;
};

}  // namespace Orvanta
