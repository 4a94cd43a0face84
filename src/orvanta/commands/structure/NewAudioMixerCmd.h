#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class AudioMixer;

// Gives the timeline its audio mixer, of a sample format, and takes it off again when undone.
// Made by `create(sampleRate, bitDepth, numChannels)`.
//
// `execute` asks the handler for a new audio mixer of the format and keeps it; `unexecute`
// takes the timeline's audio mixer off, whichever it is at that moment (through the history,
// the one this command made); `reexecute` puts the kept mixer back with the tracks and media
// it held when it left. While the mixer is off the timeline the command alone keeps it alive.
// The handler's refusals pass, before any change: "Can't create a new audio mixer if we
// already have one" (`execute`, `reexecute`) and "Can't remove an audio mixer if we don't have
// one" (`unexecute`), both `AddRemoveException`. `reexecute` passes the add-media guard first
// (`OrvantaException` "attempting to add a media whose source doesn't belong to the project" for a
// file whose source has left the bin since); as the history runs its steps, that is a redo run out
// of turn.
//
// Written as `<NewAudioMixerCmd id="1" audioMixer="…" sampleRate="44100" bitDepth="16"
// numChannels="2" />`.
class ORVANTA_EXPORT NewAudioMixerCmd : public CommandBase<NewAudioMixerCmd, Command> {
 public:
  static constexpr char kXmlName[] = "NewAudioMixerCmd";

  NewAudioMixerCmd(unsigned sampleRate, unsigned bitDepth, unsigned numChannels);

  // The mixer this command made; empty before the first `execute`.
  std::shared_ptr<AudioMixer const> audioMixer() const;

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  void xmlAttributes(XMLOptions& options) const override;

 private:
  friend Copier;
  // A whole copy (the same name and format) except for the made mixer: a complete copy of it
  // (its tracks and media copied, on no timeline) where a whole copy would share it, or none
  // when this command has not run.
  NewAudioMixerCmd(NewAudioMixerCmd const& other);

  std::shared_ptr<AudioMixer> audioMixer_;
  unsigned sampleRate_;
  unsigned bitDepth_;
  unsigned numChannels_;
};

}  // namespace Orvanta
