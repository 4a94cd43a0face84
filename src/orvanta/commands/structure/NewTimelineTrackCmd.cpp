/*
 * Implements one track-creating command for three kinds of track, with the kind chosen at compile
 * time. The handler call and the home mixer come from helpers picked by `T`, while the attribute
 * names are picked here. The made track is kept by the base class as a plain `Track` and cast back
 * to `T` when asked for.
 */
#include "orvanta/commands/structure/NewTimelineTrackCmd.h"

#include "orvanta/commands/structure/detail/TimelineTrackKind.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

template <typename T>
NewTimelineTrackCmd<T>::NewTimelineTrackCmd(int index)
    : CommandBase<NewTimelineTrackCmd, TrackCreationCmd>(index) {}

template <typename T>
NewTimelineTrackCmd<T>::NewTimelineTrackCmd(NewTimelineTrackCmd const& other)
    : CommandBase<NewTimelineTrackCmd, TrackCreationCmd>(other) {
  // `this->` is needed because the base class depends on `T`, so an unqualified name would not be
  // looked up in it.
  this->setCreatedTrack(sharedClone(other.createdTrack()));
}

template <typename T>
std::shared_ptr<T const> NewTimelineTrackCmd<T>::madeTrack() const {
  // No check at run time: the track must have come from `makeTrack` of the same `T`, or be a clone
  // of such a track.
  return std::static_pointer_cast<T const>(this->createdTrack());
}

template <typename T>
std::shared_ptr<T const> NewTimelineTrackCmd<T>::audioTrack()
    const requires std::is_same_v<T, AudioTrack> {
  return madeTrack();
}

template <typename T>
std::shared_ptr<T const> NewTimelineTrackCmd<T>::imageTrack()
    const requires std::is_same_v<T, ImageTrack> {
  return madeTrack();
}

template <typename T>
std::shared_ptr<T const> NewTimelineTrackCmd<T>::visualTrack()
    const requires std::is_same_v<T, VisualTrack> {
  return madeTrack();
}

template <typename T>
void NewTimelineTrackCmd<T>::xmlAttributes(XMLOptions& options) const {
  if constexpr (std::is_same_v<T, AudioTrack>) {
    this->writeTrackAttributes(options, "audioTrack", "removedATrack", "removedATrackIndex");
  } else if constexpr (std::is_same_v<T, ImageTrack>) {
    this->writeTrackAttributes(options, "imageTrack", "removedITrack", "removedITrackIndex");
  } else {
    // Reached only for `VisualTrack`, as the other two instantiated kinds are handled above; a
    // fourth kind would silently be written under the visual names.
    this->writeTrackAttributes(options, "visualTrack", "removedVTrack", "removedVTrackIndex");
  }
}

template <typename T>
std::shared_ptr<Track> NewTimelineTrackCmd<T>::makeTrack(CommandHandler& handler, int index) {
  return detail::newTimelineTrack<T>(handler, index);
}

template <typename T>
std::shared_ptr<Mixer const> NewTimelineTrackCmd<T>::homeMixer(CommandHandler& handler) const {
  return detail::timelineMixerOf<T>(handler);
}

// The member definitions are in this source file, so a kind used elsewhere needs its instantiation
// here to link.
template class NewTimelineTrackCmd<AudioTrack>;
template class NewTimelineTrackCmd<ImageTrack>;
template class NewTimelineTrackCmd<VisualTrack>;

}  // namespace Orvanta
