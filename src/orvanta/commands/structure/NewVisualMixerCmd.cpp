/*
 * Gives the timeline a visual mixer through the command handler and moves the timeline's frame
 * size along with it. The first run stores both the made mixer and the frame it replaced; undo and
 * redo then work from that stored state, so `execute` has to come before either.
 */
#include "orvanta/commands/structure/NewVisualMixerCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

NewVisualMixerCmd::NewVisualMixerCmd(float width, float height) : width_(width), height_(height) {}

// The previous frame size is left out of the initializers, so a copy must run `execute` before it
// can be undone.
NewVisualMixerCmd::NewVisualMixerCmd(NewVisualMixerCmd const& other)
    : CommandBase(other),
      visualMixer_(sharedClone(other.visualMixer_)),
      width_(other.width_),
      height_(other.height_) {}

std::shared_ptr<VisualMixer const> NewVisualMixerCmd::visualMixer() const {
  return visualMixer_;
}

bool NewVisualMixerCmd::execute(CommandHandler* handler) {
  std::shared_ptr<Timeline const> const timeline = handler->timeline();
  // Both values are read before the mixer is made, since making it changes the timeline's frame.
  // With a 1920 by 1080 timeline and a 1280 by 720 command, reading later would record 1280 by 720
  // and undo would restore nothing. They reach the members only once the handler has returned, so
  // a refusal leaves the earlier record intact.
  float const previousWidth = timeline->attributeWidth()->value();
  float const previousHeight = timeline->attributeHeight()->value();
  visualMixer_ = handler->newVisualMixer(width_, height_);
  *previousWidth_ = previousWidth;
  *previousHeight_ = previousHeight;
  return true;
}

bool NewVisualMixerCmd::unexecute(CommandHandler* handler) {
  // The returned mixer can be dropped because `visualMixer_` still holds the one to put back.
  handler->removeVisualMixer();
  setFrame(*handler, *previousWidth_, *previousHeight_);
  return true;
}

bool NewVisualMixerCmd::reexecute(CommandHandler* handler) {
  // The recorded previous size is not touched here, so the next undo still returns to the frame
  // `execute` found.
  visualMixer_ = handler->newVisualMixer(visualMixer_);
  setFrame(*handler, width_, height_);
  return true;
}

void NewVisualMixerCmd::setFrame(CommandHandler& handler, float width, float height) {
  std::shared_ptr<Timeline> const timeline = handler.timeline();
  handler.setAttributeValue<float>(timeline->attributeHeight(), height);
  handler.setAttributeValue<float>(timeline->attributeWidth(), width);
}

void NewVisualMixerCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("visualMixer", pointerText(visualMixer_.get()));
  options.attribute("width", width_, XmlNumber::stream);
  options.attribute("height", height_, XmlNumber::stream);
}

}  // namespace Orvanta
