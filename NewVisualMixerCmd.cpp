/*
 * Undoable creation of a visual mixer through the command handler. The mixer that execute obtains
 * stays held across an undo, so that a redo can hand it back to the handler instead of asking for
 * a new one by size.
 */
#include "orvanta/commands/NewVisualMixerCmd.h"

#include <ostream>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

NewVisualMixerCmd::NewVisualMixerCmd(float width, float height) : width_(width), height_(height) {}

NewVisualMixerCmd::NewVisualMixerCmd(NewVisualMixerCmd const& other)
    : CommandBase(other),
      visualMixer_(sharedClone(other.visualMixer_)),
      width_(other.width_),
      height_(other.height_) {}

NewVisualMixerCmd::~NewVisualMixerCmd() = default;

// Null until execute has run; still set after an undo.
std::shared_ptr<VisualMixer const> NewVisualMixerCmd::visualMixer() const {
  return visualMixer_;
}

bool NewVisualMixerCmd::execute(CommandHandler* handler) {
  visualMixer_ = handler->newVisualMixer(width_, height_);
  return true;
}

bool NewVisualMixerCmd::unexecute(CommandHandler* handler) {
  // No mixer is named here, so undo must run in history order. visualMixer_ is kept because
  // reexecute needs it.
  handler->removeVisualMixer();
  return true;
}

bool NewVisualMixerCmd::reexecute(CommandHandler* handler) {
  visualMixer_ = handler->newVisualMixer(visualMixer_);
  return true;
}

NewVisualMixerCmd* NewVisualMixerCmd::clone() const {
  // The caller owns the returned raw pointer.
  return new NewVisualMixerCmd(*this);
}

void NewVisualMixerCmd::xmlAttributes(XMLOptions& options) const {
  options.outStream() << "visualMixer=\"" << pointerText(visualMixer_.get()) << "\" width=\""
                      << width_ << "\" height=\"" << height_ << '"';
}

}  // namespace Orvanta
