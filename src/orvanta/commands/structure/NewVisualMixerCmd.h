#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class VisualMixer;

// Gives the timeline its visual mixer, of a frame size, and takes it off again when undone.
// Made by `create(width, height)`.
//
// `execute` remembers the timeline's frame size, then asks the handler for a new visual mixer of
// the command's frame size (which also becomes the timeline's) and keeps it; `unexecute` takes
// the timeline's visual mixer off, whichever it is at that moment (through the history, the one
// this command made), and gives the timeline back the frame size it had; `reexecute` puts the
// kept mixer back, with the tracks and media it held when it left, and the command's frame size
// with it, so that later commands that refer to them stay valid. While the mixer is off the
// timeline the command alone keeps it alive.
//
// The timeline and its visual mixer share their width and height attributes, and the timeline
// keeps them when the mixer goes; the frame size is given back and put again through the
// handler's `setAttributeValue` on the timeline's attributes, so that undo and redo leave the
// timeline's frame as it was.
//
// The handler's refusals pass, before any change: "Can't create a new video mixer if we
// already have one" (`execute`, `reexecute`) and "Can't remove a video mixer if we don't have
// one" (`unexecute`), both `AddRemoveException`. `reexecute` passes the add-media guard first
// (`OrvantaException` "attempting to add a media whose source doesn't belong to the project" for a
// file whose source has left the bin since); as the history runs its steps, that is a redo run out
// of turn.
//
// Written as `<NewVisualMixerCmd id="1" visualMixer="…" width="1280" height="720" />`, the
// floats in the stream's default form.
class ORVANTA_EXPORT NewVisualMixerCmd : public CommandBase<NewVisualMixerCmd, Command> {
 public:
  static constexpr char kXmlName[] = "NewVisualMixerCmd";

  NewVisualMixerCmd(float width, float height);

  // The mixer this command made; empty before the first `execute`.
  std::shared_ptr<VisualMixer const> visualMixer() const;

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  void xmlAttributes(XMLOptions& options) const override;

 private:
  friend Copier;
  // A whole copy (the same name and frame size; nothing recorded) except for the made mixer: a
  // complete copy of it (its tracks and media copied, on no timeline) where a whole copy would
  // share it, or none when this command has not run.
  NewVisualMixerCmd(NewVisualMixerCmd const& other);

  // Sets the timeline's frame to `width` by `height`.
  static void setFrame(CommandHandler& handler, float width, float height) ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<VisualMixer> visualMixer_;
  float width_;
  float height_;
  // The timeline's frame size before the latest `execute`.
  detail::Recorded<float> previousWidth_;
  detail::Recorded<float> previousHeight_;
};

}  // namespace Orvanta
