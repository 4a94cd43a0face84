/*
 * Implements track creation either in a mixer given by the caller or in the timeline's own mixer
 * for the kind. When `M` is `Mixer` the target is the stored pointer; otherwise that pointer stays
 * empty and the handler is asked at each call.
 */
#include "orvanta/commands/structure/NewTrackCmd.h"

#include <utility>

#include "orvanta/commands/structure/detail/TimelineTrackKind.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

template <typename M, typename T>
NewTrackCmd<M, T>::NewTrackCmd(std::shared_ptr<M const> mixer,
                               int index) requires std::is_same_v<M, Mixer>
    : CommandBase<NewTrackCmd, TrackCreationCmd>(index), targetMixer_(std::move(mixer)) {}

template <typename M, typename T>
NewTrackCmd<M, T>::NewTrackCmd(int index) requires(!std::is_same_v<M, Mixer>)
    : CommandBase<NewTrackCmd, TrackCreationCmd>(index) {}

template <typename M, typename T>
std::shared_ptr<T> NewTrackCmd<M, T>::track() const {
  // Unchecked cast, resting on `makeTrack` giving a track of kind `T`; for the `Mixer` instance
  // `T` is `Track` itself, so nothing is narrowed.
  return std::static_pointer_cast<T>(this->createdTrack());
}

template <typename M, typename T>
void NewTrackCmd<M, T>::xmlAttributes(XMLOptions& options) const {
  options.attribute("mixer", Command::pointerText(targetMixer_.get()));
  // The `removedATrack` names are used for all instances, visual and generic tracks included.
  this->writeTrackAttributes(options, "track", "removedATrack", "removedATrackIndex");
}

template <typename M, typename T>
std::shared_ptr<Track> NewTrackCmd<M, T>::makeTrack(CommandHandler& handler, int index) {
  if constexpr (std::is_same_v<M, Mixer>) {
    return handler.newTrack(targetMixer_, index);
  } else {
    return detail::newTimelineTrack<T>(handler, index);
  }
}

template <typename M, typename T>
std::shared_ptr<Mixer const> NewTrackCmd<M, T>::homeMixer(CommandHandler& handler) const {
  // Must choose by the same test as `makeTrack`, so that the mixer named here is the one the track
  // was made in.
  if constexpr (std::is_same_v<M, Mixer>) {
    return targetMixer_;
  } else {
    return detail::timelineMixerOf<T>(handler);
  }
}

template class NewTrackCmd<Mixer, Track>;
template class NewTrackCmd<AudioMixer, AudioTrack>;
template class NewTrackCmd<VisualMixer, VisualTrack>;

}  // namespace Orvanta
