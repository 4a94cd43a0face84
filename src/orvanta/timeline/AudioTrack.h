#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackKind.h"
#include "orvanta/timeline/TrackSubSection.h"
#include "orvanta/timeline/TypedMediaMap.h"
#include "orvanta/timeline/detail/TrackMediaAdder.h"
#include "orvanta/timeline/detail/TypedTrack.h"

namespace Orvanta {

class AudioMedia;
class StitchedMedia;

class ORVANTA_EXPORT AudioTrack;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT TrackKind<AudioTrack, detail::TypedTrack<AudioMedia>>;

// The track that holds sound, in the audio mixer. It takes audio file clips and audio
// transitions, and refuses every other kind with `TypeException` before any change. Which kinds
// it takes and the exact message of each refusal are its column of the media kinds table
// (`detail::MediaKindRow::audioTrack` in media/core/detail/MediaKindTable.h); a media of no kind (a
// mixer effect) is refused with "Trying to add a MixerEffect to an AudioTrack".
//
// Beside what every track has, it carries one keyframed parameter, "position", whose values are
// audio positions: made with one keyframe at time 0 holding (0, 0, 1), blended linearly, with
// the track as its time-scalar owner. The parameter may outlive the track in other hands; it
// stops consulting the track when the track goes. The track also offers a typed view of its
// media as audio media, walked with the audio iterators below.
//
// Written as "AudioTrack", with its position as its one parameter and its ident as its one
// attribute:
//
//   <AudioTrack id="1"  >
//    <Parameters>
//     <InterpolatingParam id="2" interp="linr" value="(0,0,1)"  name="position"/>
//    </Parameters>
//    <Attributes>
//     <Attribute id="3" value="" name="ident"/>
//    </Attributes>
//    <Medias>
//    </Medias>
//   </AudioTrack>
//
// Locking as for every track. The typed view is the track's own store seen as audio media
// (`TypedMediaMap`), read under the project's read lock (the const iterators, which keep it
// while they live) or by the writer (the mutable ones). `numParameters`, `subSection` and `clone`
// are read-locked, and the list of `parameterVector` keeps the project read-locked while it lives.
class ORVANTA_EXPORT AudioTrack : public TrackKind<AudioTrack, detail::TypedTrack<AudioMedia>> {
 public:
  // How `addMedia` admits a media: by its kind's row in the track's column of the media kinds
  // table (media/core/detail/MediaKindTable.h).
  class MediaAdder;

  // Start time to audio media, in start order: a read-only view of the track's media.
  using AudioMediaMap = TypedMediaMap<AudioMedia>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstAudioMediaIterator = ConstIterator<AudioMediaMap>;
  using PositionParameter = InterpolatingParam<AudioPosition>;

  // `create(projectMutex)` makes an empty one, owned by a new shared pointer; its
  // `receiveDispatcher`s call the dispatcher's audio-track operation (see `TrackKind`).
  // An empty audio track bound to `projectMutex`, with its position. Own it by a shared
  // pointer before adding media or dispatching.
  explicit AudioTrack(std::weak_ptr<ThreadSafe const> projectMutex);
  // Detaches the position from the track, so that a position held elsewhere never consults
  // it. Takes no lock.
  ~AudioTrack() override;

  // Made under the project's read lock (see `Track::clone`): the position is cloned too, with
  // the copy as its time-scalar owner.
  [[nodiscard]] AudioTrack* clone() const override;

  // Empty.
  std::string description() const override;

  // ---- Media

  // Places `media` (not null) at `startTime` when the track takes its kind (see above and
  // `TrackKind`).
  using TrackKind::addMedia;

  // Places `media` at `startTime` without asking its kind (`Track::addMediaSansTypeCheck`,
  // whose refusals pass through), for code that already knows it holds audio. T is named
  // explicitly (`addMedia<AudioMedia>(clip, 0)`): an audio media kind, or `Media`, which is
  // first viewed as an audio media and refused with `TypeException` naming its declared type
  // ("std::shared_ptr<Orvanta::Media>") when it is none, before any change.
  template <typename T>
  requires std::same_as<T, Media> || std::derived_from<T, AudioMedia>
  void addMedia(std::type_identity_t<std::shared_ptr<T>> media, OrvTime startTime);

  // The typed view from its first entry, and its end: the track's media as audio media (an
  // empty pointer for a media of another kind, placed without the kind check), by start time,
  // read from the track's own media; entries are read-only. The mutable iterators take no lock,
  // for code under the project's write lock; the const ones keep the project read-locked, as
  // `typeSafeMediaBegin` and `typeSafeMediaEnd` do (`TypedTrack`, which also gives `subSection`,
  // the media that collide with a range as audio media, empty where they are none).
  AudioMediaMap::iterator audioMediaBegin() { return typedMedia().begin(); }
  AudioMediaMap::iterator audioMediaEnd() { return typedMedia().end(); }
  ConstAudioMediaIterator audioMediaBegin() const { return typeSafeMediaBegin(); }
  ConstAudioMediaIterator audioMediaEnd() const { return typeSafeMediaEnd(); }

  // ---- Parameters: the position

  // 1.
  int numParameters() const override;
  // The position.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- XML

  // The position's element, with name="position".
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 protected:
  AudioTrack(AudioTrack const& other);

 private:
  // Places `media` when it is an audio media (see the template `addMedia`).
  void addAudioMedia(std::shared_ptr<Media> media, OrvTime startTime);

  friend class TrackKind<AudioTrack, detail::TypedTrack<AudioMedia>>;

  // The name of its element.
  static constexpr char const* kXmlName = "AudioTrack";

  std::shared_ptr<PositionParameter> position_;
};

template <typename T>
requires std::same_as<T, Media> || std::derived_from<T, AudioMedia>
void AudioTrack::addMedia(std::type_identity_t<std::shared_ptr<T>> media, OrvTime startTime) {
  if constexpr (std::same_as<T, Media>) {
    addAudioMedia(std::move(media), startTime);
  } else {
    Track::addMediaSansTypeCheck(std::shared_ptr<Media>(std::move(media)), startTime);
  }
}

// Admits a media to an audio track by its kind's row in the track's column of the media kinds
// table (media/core/detail/MediaKindTable.h); made on the stack for one `addMedia`.
class ORVANTA_EXPORT AudioTrack::MediaAdder : public detail::TrackMediaAdder {
 public:
  MediaAdder(AudioTrack& track, std::shared_ptr<Media> media, OrvTime startTime);

  using TrackMediaAdder::dispatchMedia;
  // No media is of this kind; throws `TypeException` "Trying to add a StitchedMedia to an
  // AudioTrack".
  void dispatchMedia(std::shared_ptr<StitchedMedia> media);
};

}  // namespace Orvanta
