/*
 * Puts an audio mixer on the timeline through the handler and keeps a shared pointer to it, so
 * that redo brings back the same object rather than an equal one. `execute` has to run first,
 * since it fills the pointer that `reexecute` hands back.
 */
#include "orvanta/commands/structure/NewAudioMixerCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioMixer.h"

namespace Orvanta {

NewAudioMixerCmd::NewAudioMixerCmd(unsigned sampleRate, unsigned bitDepth, unsigned numChannels)
    : sampleRate_(sampleRate), bitDepth_(bitDepth), numChannels_(numChannels) {}

// Two commands sharing one mixer could each change it through undo and redo, so the copy gets its
// own clone.
NewAudioMixerCmd::NewAudioMixerCmd(NewAudioMixerCmd const& other)
    : CommandBase(other),
      audioMixer_(sharedClone(other.audioMixer_)),
      sampleRate_(other.sampleRate_),
      bitDepth_(other.bitDepth_),
      numChannels_(other.numChannels_) {}

std::shared_ptr<AudioMixer const> NewAudioMixerCmd::audioMixer() const {
  return audioMixer_;
}

bool NewAudioMixerCmd::execute(CommandHandler* handler) {
  audioMixer_ = handler->newAudioMixer(sampleRate_, bitDepth_, numChannels_);
  return true;
}

bool NewAudioMixerCmd::unexecute(CommandHandler* handler) {
  handler->removeAudioMixer();
  return true;
}

bool NewAudioMixerCmd::reexecute(CommandHandler* handler) {
  // The overload that takes a mixer needs no format: the three numbers serve only the first run.
  audioMixer_ = handler->newAudioMixer(audioMixer_);
  return true;
}

void NewAudioMixerCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("audioMixer", pointerText(audioMixer_.get()));
  options.attribute("sampleRate", sampleRate_);
  options.attribute("bitDepth", bitDepth_);
  options.attribute("numChannels", numChannels_);
}

}  // namespace Orvanta
