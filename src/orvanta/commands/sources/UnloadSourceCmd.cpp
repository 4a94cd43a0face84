/*
 * Removes a source from the bin and remembers its position for undo.
 */
#include "orvanta/commands/sources/UnloadSourceCmd.h"

#include <cstddef>
#include <string>
#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

UnloadSourceCmd::UnloadSourceCmd(std::shared_ptr<Source const> source)
    : source_(std::move(source)) {}

void UnloadSourceCmd::perform(CommandHandler& handler) {
  // Read before the unload, which takes away the entry whose position is wanted.
  std::size_t const index = handler.sourceIndex(source_);
  handler.unloadSource(source_);
  // Stored only once the unload has succeeded, so a refused run keeps the earlier index.
  index_ = index;
}

void UnloadSourceCmd::reverse(CommandHandler& handler) {
  handler.restoreSource(source_, index_);
}

void UnloadSourceCmd::xmlBody(XMLOptions& options, int indentation) const {
  // A blank copy has no source to ask for a file name.
  XmlElement(options, indentation, "Path")
      .textLine(source_ != nullptr ? source_->mediaFileStats()->filename() : std::string());
  XmlElement(options, indentation, "Source").text(pointerText(source_.get()));
}

}  // namespace Orvanta
