/*
 * Adds a source to the bin from a path or a ready-made pointer, with `added_` deciding whether
 * undo and redo touch the bin.
 */
#include "orvanta/commands/sources/LoadSourceCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

LoadSourceCmd::LoadSourceCmd(std::string const& path) : path_(path) {}

LoadSourceCmd::LoadSourceCmd(std::shared_ptr<Source const> source) : source_(std::move(source)) {}

bool LoadSourceCmd::execute(CommandHandler* handler) {
  if (source_ != nullptr) {
    handler->loadSource(source_);
    added_ = true;
    return true;
  }
  // Asked before the load, because afterwards the bin holds the source either way and the two
  // cases look alike.
  bool const held = handler->heldSource(path_) != nullptr;
  source_ = handler->loadSource(path_);
  added_ = !held;
  return true;
}

bool LoadSourceCmd::unexecute(CommandHandler* handler) {
  if (added_) {
    handler->withdrawSource(source_);
  }
  return true;
}

bool LoadSourceCmd::reexecute(CommandHandler* handler) {
  // The source is already known here from the earlier `execute`, so redo needs no path.
  if (added_) {
    handler->loadSource(source_);
  }
  return true;
}

void LoadSourceCmd::xmlBody(XMLOptions& options, int indentation) const {
  XmlElement(options, indentation, "Path").textLine(path_);
  XmlElement(options, indentation, "Source").text(pointerText(source_.get()));
}

}  // namespace Orvanta
