/*
 * Supplies the audio-specific parts of a track-creating command: which handler call makes the
 * track, which mixer it belongs to and which attribute names it is written under. The made track
 * itself is held by the base class.
 */
#include "orvanta/commands/structure/NewAudioTrackCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"

namespace Orvanta {

NewAudioTrackCmd::NewAudioTrackCmd(int index) : CommandBase(index) {}

NewAudioTrackCmd::NewAudioTrackCmd(NewAudioTrackCmd const& other) : CommandBase(other) {
  setCreatedTrack(sharedClone(other.createdTrack()));
}

std::shared_ptr<AudioTrack const> NewAudioTrackCmd::audioTrack() const {
  // The cast is unchecked; it relies on `makeTrack` giving only what `newAudioTrack` returns.
  return std::static_pointer_cast<AudioTrack const>(createdTrack());
}

void NewAudioTrackCmd::xmlAttributes(XMLOptions& options) const {
  writeTrackAttributes(options, "audioTrack", "removedATrack", "removedATrackIndex");
}

std::shared_ptr<Track> NewAudioTrackCmd::makeTrack(CommandHandler& handler, int index) {
  return handler.newAudioTrack(index);
}

std::shared_ptr<Mixer const> NewAudioTrackCmd::homeMixer(CommandHandler& handler) const {
  return handler.audioMixer();
}

}  // namespace Orvanta
