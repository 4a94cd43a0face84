#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/Temporal.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/ObserverRoster.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/ProjectParametric.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/timeline/CameraForwarding.h"
#include "orvanta/timeline/FrameForwarding.h"
#include "orvanta/timeline/MixerAddObserver.h"
#include "orvanta/timeline/ObservableTimeline.h"
#include "orvanta/timeline/RemoveTrackInfo.h"

namespace Orvanta {

class AbstractVisualTrack;
class AudioMixer;
class AudioTrack;
class CaptionAttributes;
class ImageTrack;
class Media;
class Mixer;
class Source;
class ThreeDimensionalParameters;
class TimelineAddObserver;
class Track;
class VisualMixer;
class VisualTrack;
template <typename T>
class Attribute;
template <typename T>
class Parameter;

class ORVANTA_EXPORT Timeline;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT CameraForwarding<Timeline>;
extern template class ORVANTA_EXPORT FrameForwarding<Timeline>;

// The root of a composition: at most one visual mixer, at most one audio mixer and any number
// of further mixers registered under a name, each mixer holding its tracks in order and each
// track its media by start time. Beside its mixers it carries the frame's width and height,
// the background colour, the caption style, the three-dimensional camera, the step text
// parameters "marker", "toc" and "quiz", a transform of its own (kept, never written) and its
// metadata.
//
// Mixers. The timeline is the parent timeline and an add observer of each mixer it holds; it
// lets go of both when a mixer leaves it, and its destructor detaches it from every mixer it
// still watches. A visual mixer the timeline makes shares the timeline's width, height and
// camera objects; one it adopts lends the timeline its width and height. Those objects stay
// the timeline's when the mixer goes. Registering a mixer under a name that is taken replaces
// the entry: the replaced mixer keeps the timeline as parent and observer. Nothing keeps the
// visual or audio mixer out of the named ones, nor one mixer from standing under two names.
//
// Observers. The host's `TimelineAddObserver`s hear of every mixer, track and media that comes
// or goes, in the order `TimelineAddObserver` describes; the relays never notify. Making or
// adopting the visual or audio mixer is not told to them. Each change of the mixers ends with
// one report of a change of the timeline (removing the visual or audio mixer through
// `removeMixer` reports twice).
//
// Ownership. A timeline must be owned by a shared pointer before any operation that registers
// it as a parent or tells its add observers: those hand out its own shared pointer
// (`std::bad_weak_ptr` otherwise). A copy made by `clone` is complete only once it is owned
// and this timeline's `setupSharedClone` has run with it (`sharedClone` does both).
//
// XML:
//
//   <Timeline id="1"  >
//    <Attributes>
//     <Attribute id="2" value="640" name="width"/>
//     <Attribute id="3" value="480" name="height"/>
//     <Attribute id="4" value="(0,0,0,255)" name="backgroundColor"/>
//    </Attributes>
//     (the visual mixer, the audio mixer, then each named mixer in ascending name order with
//      its name="..." text, each one level deeper than the blocks around it)
//    <CaptionAttributes id="5"  >...</CaptionAttributes>
//    <Parameters>
//     (eyePosition, eyeLookAtPosition, eyeUpVector, fov, nearClipDistance, farClipDistance,
//      then toc and quiz only when they hold keyframes)
//    </Parameters>
//    <MetaData>...</MetaData>     (only with metadata)
//   </Timeline>
//
// Locking: the queries, the time span, the const accessors marked below, the parameter list
// and the time conversions of `Parametric` take the project's read lock for their duration;
// `clone` and the portions hold it for their whole run. Changes take none: they run under the
// project's write lock, held by the command. `mixerNames`, the mutable accessors, the camera
// transforms and the `EffectTimeConverter` answers take none either: a caller outside a
// command holds the read lock itself around them.
class ORVANTA_EXPORT Timeline : public MetaDataOwner,
                                public Cloneable,
                                public Subject,
                                public Temporal,
                                public ProjectParametric<Timeline>,
                                public TransformerImpl,
                                public EffectTimeConverter,
                                public MixerAddObserver,
                                public ObservableTimeline,
                                public FrameForwarding<Timeline>,
                                public CameraForwarding<Timeline>,
                                public std::enable_shared_from_this<Timeline> {
 public:
  // Media copied to their copies.
  using CopyMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;
  // Tracks compared by address.
  using TrackSet = std::set<std::shared_ptr<Track const>>;
  using MediaList = std::vector<std::shared_ptr<Media const>>;
  using MediaVector = MTVector<std::shared_ptr<Media const>>;
  using SourceList = std::vector<std::shared_ptr<Source const>>;
  // Named mixers in byte order of their names.
  using MixerMap = std::map<std::string, std::shared_ptr<Mixer>>;

  // An empty timeline bound to `projectMutex`, owned by a new shared pointer.
  static std::shared_ptr<Timeline> create(std::weak_ptr<ThreadSafe const> projectMutex);

  // No mixers, a frame of 0 by 0 on a black background, the default caption style and camera,
  // the identity transform and the three text parameters without keyframes, all bound to
  // `projectMutex`. Nothing is notified. Own it by a shared pointer before using its mixers.
  explicit Timeline(std::weak_ptr<ThreadSafe const> projectMutex);
  Timeline& operator=(Timeline const&) = delete;
  // Detaches from every mixer it holds or once replaced that is still alive (so none of them
  // keeps a pointer to it), without telling the add observers, whom it forgets. Takes no
  // lock.
  ~Timeline() override;

  // ---- Copies

  // A copy made under the project's read lock: clones of the width, height and background
  // colour, of the camera, of the three text parameters, of the caption style and of the
  // metadata; the transform copied; shared clones of the visual and audio mixers (the copy's
  // width and height become its visual mixer's), which it watches already. No named mixers,
  // no observers, no parent set on its mixers: the caller owns the copy, wraps it in a shared
  // pointer and completes it with `setupSharedClone` on this timeline.
  [[nodiscard]] Timeline* clone() const override;
  // Completes `copy`, a clone of this timeline: the copy becomes the parent of its audio and
  // visual mixers, then a shared clone of each named mixer of this timeline, in name order, is
  // registered in the copy under the same name (`addMixer`, which tells the copy's observers
  // and reports a change of the copy).
  virtual void setupSharedClone(std::shared_ptr<Timeline> const& copy) const;

  // A new timeline on the same project holding copies of the media that collide with `range`
  // on `tracks` and on every track linked to them in the range
  // (`LinkUtil::tracksAffectedByRangeWithLinks`), each cut to `range`: a shared clone of this
  // timeline whose every mixer is replaced by that mixer's portion, or left out when the
  // portion has no track. The copies are linked as their originals are. `copies`, when given,
  // receives each media copied with its copy. Holds the read lock; this timeline does not
  // change. An empty track among `tracks` is refused first, with `OrvantaException`
  // "attempting to use a null track".
  std::shared_ptr<Timeline> copyPortion(Range<OrvTime> const& range, TrackSet const& tracks,
                                        CopyMap* copies) const;
  // The same holding copies of exactly `medias`, each on the copy of its own track, the tracks
  // of each mixer in their order. An empty media among `medias` is refused first, with
  // `OrvantaException` "attempting to use a null media".
  std::shared_ptr<Timeline> copyPortion(std::vector<std::shared_ptr<Media const>> const& medias,
                                        CopyMap* copies) const;

  // ---- Mixers

  // The visual (audio) mixer, empty when there is none. The const forms are read-locked.
  std::shared_ptr<VisualMixer> visualMixer();
  std::shared_ptr<VisualMixer const> visualMixer() const;
  std::shared_ptr<AudioMixer> audioMixer();
  std::shared_ptr<AudioMixer const> audioMixer() const;

  // Sets the height attribute to `height`, then the width to `width` (each notifies its own
  // observers), makes a visual mixer sharing the timeline's width, height and camera, watches
  // it, becomes its parent, reports a change and returns it. Throws, before any change,
  // `AddRemoveException` "Can't create a new video mixer if we already have one".
  virtual std::shared_ptr<VisualMixer> newVisualMixer(float width, float height);
  // Adopts `mixer` as the visual mixer: the timeline's width and height become the mixer's
  // attributes (the camera stays the timeline's own); then as above. Throws, before any change,
  // the same refusal, or `OrvantaException` "attempting to use a null mixer" for an empty one.
  virtual std::shared_ptr<VisualMixer> newVisualMixer(std::shared_ptr<VisualMixer> mixer);
  // Lets go of the visual mixer (no parent, not watched), tells each add observer of its
  // tracks and media and then of the mixer leaving, reports a change and returns it. Throws,
  // before any change, `AddRemoveException` "Can't remove a video mixer if we don't have one".
  virtual std::shared_ptr<VisualMixer> removeVisualMixer();

  // The same for the audio mixer, made of the given format, with "Can't create a new audio
  // mixer if we already have one" and "Can't remove an audio mixer if we don't have one".
  // No attribute of the timeline is touched.
  virtual std::shared_ptr<AudioMixer> newAudioMixer(unsigned int sampleRate, unsigned int bitDepth,
                                                    unsigned int numChannels);
  virtual std::shared_ptr<AudioMixer> newAudioMixer(std::shared_ptr<AudioMixer> mixer);
  virtual std::shared_ptr<AudioMixer> removeAudioMixer();

  // Stores `mixer` under `name` (replacing the entry of that name), watches it and becomes its
  // parent, tells each add observer of the mixer and then of its tracks and media, and reports
  // a change. Throws `OrvantaException` "attempting to use a null mixer" for an empty mixer,
  // and the mixer's refusal of a parent timeline while it has a parent group, before any
  // change.
  void addMixer(std::string const& name, std::shared_ptr<Mixer> mixer);
  // Lets go of `mixer`: the visual mixer (`removeVisualMixer`), the audio mixer
  // (`removeAudioMixer`), or else the entry of the smallest name holding it, which is erased
  // (the mixer is then no longer parented or watched, and the add observers hear it leave);
  // then reports a change. An empty `mixer` stands for an absent visual or audio mixer. Throws,
  // before any change, those operations' refusals, or `OrvantaException` "unable to find
  // mixer".
  void removeMixer(std::shared_ptr<Mixer const> const& mixer);
  // The mixer registered under exactly `name`, or empty. The const form is read-locked.
  std::shared_ptr<Mixer> mixer(std::string const& name);
  std::shared_ptr<Mixer const> mixer(std::string const& name) const;
  // The names of the named mixers from the greatest to the smallest in byte order. No lock.
  std::vector<std::string> mixerNames() const;
  // The mixer registered under the greatest name (the first of `mixerNames`), or empty when
  // there is none. The const form is read-locked.
  std::shared_ptr<Mixer> greatestNamedMixer();
  std::shared_ptr<Mixer const> greatestNamedMixer() const;
  // Whether `mixer` is one of the timeline's own: the visual or audio mixer, or one registered
  // under a name (a mixer whose entry was replaced is not, though it keeps the timeline as its
  // parent). Read-locked; allocates nothing.
  bool holdsMixer(Mixer const& mixer) const;

  // ---- Tracks

  // `mixer->addTrack(track, index)` and nothing else: the mixer's kind and index checks apply,
  // whatever mixer it is. Throws `OrvantaException` "attempting to use a null mixer" for an
  // empty mixer.
  void addTrack(std::shared_ptr<Mixer> const& mixer, std::shared_ptr<Track> track, int index);

  // A new track of the kind on the visual mixer at `index`, returned. `mixer` must be the
  // visual mixer: any other throws `OrvantaException` "can't add visual tracks to mixer"; an
  // empty one when there is no visual mixer throws `AddRemoveException` "Can't create a new
  // video track if we don't have a video mixer to put it on". The mixer's index refusal
  // passes; nothing changes on any refusal.
  std::shared_ptr<VisualTrack> newVisualTrack(std::shared_ptr<Mixer const> const& mixer, int index);
  std::shared_ptr<ImageTrack> newImageTrack(std::shared_ptr<Mixer const> const& mixer, int index);
  // The same on the audio mixer, with "can't add audio tracks to mixer" and "Can't create a
  // new audio track if we don't have a audio mixer to put it on".
  std::shared_ptr<AudioTrack> newAudioTrack(std::shared_ptr<Mixer const> const& mixer, int index);
  // A track of the kind `mixer` takes: a visual track on the visual mixer, an audio track on
  // the audio mixer, otherwise a generic track, on a named mixer or on any other mixer of the
  // same project (a group's). Throws `AddRemoveException` "unable to add track to mixer we
  // don't own" for a mixer of another project (or of one that is gone) or an empty one that is
  // neither the visual nor the audio mixer; the mixer's kind refusal (`TypeException`) passes.
  std::shared_ptr<Track> newTrack(std::shared_ptr<Mixer> const& mixer, int index);

  // Takes `track` off `mixer` (`Mixer::removeTrackImpl`) and returns the record with `mixer`
  // as its mixer. Throws, before any change, `OrvantaException` "track doesn't belong to
  // project" for a track of another project (or of one that is gone), `OrvantaException`
  // "attempting to use a null mixer" for an empty mixer, and the mixer's refusal of a track it
  // does not hold.
  virtual RemoveTrackInfo removeTrack(std::shared_ptr<Mixer> const& mixer,
                                      std::shared_ptr<Track const> const& track);
  // The same on the visual (audio) mixer. Throws `AddRemoveException` "Can't remove a video
  // track if we don't have a video mixer" ("Can't remove a audio track if we don't have an
  // audio mixer") when it is absent.
  virtual RemoveTrackInfo removeVisualTrack(
      std::shared_ptr<AbstractVisualTrack const> const& track);
  virtual RemoveTrackInfo removeAudioTrack(std::shared_ptr<AudioTrack const> const& track);

  // ---- Add observers (not owned; the same one may stand in the list more than once)

  virtual void attachAddObserver(TimelineAddObserver* observer) const;
  // Removes every occurrence of `observer`.
  virtual void detachAddObserver(TimelineAddObserver* observer) const;

  // What the mixers report, passed on to each add observer in turn, with this timeline: a
  // media, or a track followed by its media (added) or preceded by them (removed). Nothing
  // when no observer is attached.
  void onMixerAddMedia(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
                       std::shared_ptr<Media const> media) override;
  void onMixerAddTrack(std::shared_ptr<Mixer const> mixer,
                       std::shared_ptr<Track const> track) override;
  void onMixerRemoveMedia(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
                          std::shared_ptr<Media const> media) override;
  void onMixerRemoveTrack(std::shared_ptr<Mixer const> mixer,
                          std::shared_ptr<Track const> track) override;
  // The same with the track's media as the mixer listed them before the change: relaying then
  // allocates nothing.
  void onMixerAddTrackWithMedia(std::shared_ptr<Mixer const> mixer,
                                std::shared_ptr<Track const> track,
                                std::vector<std::shared_ptr<Media const>> const& medias) override;
  void onMixerRemoveTrackWithMedia(
      std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
      std::vector<std::shared_ptr<Media const>> const& medias) override;

  // ---- Queries over every mixer: the visual mixer, the audio mixer, then the named mixers in
  //      name order; tracks in mixer order, media in start order. Read-locked.

  // The sum of the mixers' track counts.
  int numTracks() const;
  // Whether a media of some mixer is made from `source`.
  bool hasInstanceOf(std::shared_ptr<Source const> const& source) const;
  // Every media on every track (a group, not the media inside it); the list keeps the project
  // read-locked while it or a copy lives.
  std::shared_ptr<MediaVector> allMedias() const;
  // The media that each track shows at `time`: the one starting there or running over it
  // (`Track::mediaAtTime(time).second`), where there is one.
  std::shared_ptr<MediaList> allMediasAtTime(OrvTime time) const;
  // Every media made from `source`, mixer by mixer (`Mixer::instancesOf`).
  std::shared_ptr<MediaList> instancesOf(std::shared_ptr<Source const> const& source) const;
  // Every source a media draws on (`SourceForMediaDispatcher`), each once, in order of first
  // use; the media inside groups count, at any depth, in the place of their group.
  std::shared_ptr<SourceList> allSources() const;

  // ---- Frame, caption style, camera and text parameters (the objects themselves, shared)

  // The frame's width and height (`FrameForwarding`, the const forms read-locked): the visual
  // mixer's own while it shares them.
  // Read-locked.
  std::shared_ptr<Attribute<Color> const> backgroundColor() const;
  std::shared_ptr<CaptionAttributes const> captionAttributes() const;

  // The camera's parameters and transforms: see `CameraForwarding`.

  // The step text parameters "marker" (never written), "toc" and "quiz". No lock.
  std::shared_ptr<LeftParameter<std::string>> markerParam();
  std::shared_ptr<LeftParameter<std::string> const> markerParam() const;
  virtual std::shared_ptr<Parameter<std::string>> toc();
  virtual std::shared_ptr<Parameter<std::string> const> toc() const;
  virtual std::shared_ptr<Parameter<std::string>> quiz();
  virtual std::shared_ptr<Parameter<std::string> const> quiz() const;

  // ---- Time span: of the visual and audio mixers at the start, of every mixer at the end.
  //      Read-locked.

  // The smaller start of the visual and the audio mixer; 0 when there is neither.
  OrvTime startTime() const override;
  // The greatest end of all mixers, never below 0.
  OrvTime endTime() const override;
  OrvTime duration() const override;

  // ---- Parameters: the timeline's time is global time

  // 1 (read-locked), although the list holds three parameters.
  int numParameters() const override;
  // "marker", "toc" and "quiz"; the list keeps the project read-locked while it lives. The
  // camera and the transform are not listed.
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // `time` unchanged, read-locked.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;
  // 1.
  SafeRational rationalScalar() const override;

  // ---- Time conversion: the timeline ends every chain; `t` unchanged, no parent, no lock

  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  SafeRational parentTimeToThisTime(SafeRational t) const override;
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override;
  // Null.
  EffectTimeConverter* timeConverterParent() const override;
  // Ignored.
  void setTimeConverterParent(EffectTimeConverter* parent) override;

  // ---- Notification and the media observer's view

  // Reports one change of the timeline: nothing while notifications are disabled; the
  // timeline handed to an open update collection; otherwise its observers notified.
  void reportChange() const;
  // The visual mixer, the audio mixer (read-locked), and the timeline itself as the subject.
  std::shared_ptr<Mixer const> visualMixerOfTimeline() const override;
  std::shared_ptr<Mixer const> audioMixerOfTimeline() const override;
  Observable const& timelineSubject() const override;

  // ---- XML

  // "Timeline", no attributes of its own, and the body drawn above.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // See `clone`.
  Timeline(Timeline const& other);

 private:
  friend class CameraForwarding<Timeline>;
  friend class FrameForwarding<Timeline>;

  // Watches `mixer` and becomes its parent.
  void adoptMixer(Mixer& mixer);
  // The entry of `name`, and whether it is new (empty then): the spare entry when it has that
  // name, else a new one.
  std::pair<MixerMap::iterator, bool> emplaceEntry(std::string const& name);
  // Lets `mixer` go: no parent, not watched.
  void releaseMixer(Mixer& mixer);
  // Puts `mixer`, adopted, in the empty `slot` (the visual or the audio mixer), reports the
  // change and returns it.
  template <typename M>
  std::shared_ptr<M> fillSlot(std::shared_ptr<M>& slot, std::shared_ptr<M> mixer);
  // Empties `slot` (the visual or the audio mixer) and lets its mixer go, telling the add
  // observers; throws `AddRemoveException` with `refusal` when the slot is empty.
  template <typename M>
  std::shared_ptr<M> removeSlotMixer(std::shared_ptr<M>& slot, char const* refusal);
  // The mixers in query order: visual, audio, then named in name order; absent ones left out.
  std::vector<Mixer const*> mixersInOrder() const;
  // The named-mixer part of both portions: for each named mixer in name order, the result's
  // copy is replaced by `portion(mixer)` when that has a track.
  template <typename MakePortion>
  void replaceNamedMixers(Timeline& result, MakePortion const& portion) const;

  std::shared_ptr<VisualMixer> visualMixer_;
  std::shared_ptr<AudioMixer> audioMixer_;
  std::shared_ptr<LeftParameter<std::string>> marker_;
  MixerMap mixers_;
  // The entry of the named mixer removed last, kept empty for a mixer put back under its name.
  MixerMap::node_type spareEntry_;
  std::shared_ptr<Attribute<float>> width_;
  std::shared_ptr<Attribute<float>> height_;
  std::shared_ptr<Attribute<Color>> backgroundColor_;
  std::shared_ptr<ThreeDimensionalParameters> camera_;
  std::shared_ptr<Parameter<std::string>> toc_;
  std::shared_ptr<Parameter<std::string>> quiz_;
  std::shared_ptr<CaptionAttributes> captionAttributes_;
  mutable detail::ObserverRoster<TimelineAddObserver> addObservers_;
  // Mixers that `addMixer` replaced, which still watch this timeline until it dies.
  std::vector<std::weak_ptr<Mixer>> replacedMixers_;
};

}  // namespace Orvanta
