#include "orvanta/commands/TrimStartCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

TrimStartCmd::TrimStartCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                           OrvTime offset)
    : AtomicEditCmd(std::move(track), std::move(media), offset) {}

std::shared_ptr<TrimStartCmd> TrimStartCmd::create(std::shared_ptr<Track const> track,
                                                   std::shared_ptr<Media const> media,
                                                   OrvTime offset) {
  return std::make_shared<TrimStartCmd>(std::move(track), std::move(media), offset);
}

TrimStartCmd::~TrimStartCmd() = default;

std::string TrimStartCmd::description() const {
  return {};
}

bool TrimStartCmd::execute(CommandHandler* handler) {
  saveState(handler);
  handler->trimStart(track(), requiredMedia(), offset());
  return true;
}

bool TrimStartCmd::unexecute(CommandHandler* handler) {
  restoreState(handler);
  return true;
}

TrimStartCmd* TrimStartCmd::clone() const {
  return new TrimStartCmd(track(), media(), offset());
}

void TrimStartCmd::xmlName(XMLOptions& options) const {
  options.write("TrimStartCmd");
}

std::shared_ptr<AtomicEditCmd> TrimStartCmd::createSameKind(OrvTime offset) const {
  return create(track(), media(), offset);
}

}  // namespace Orvanta
