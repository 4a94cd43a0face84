#include "orvanta/commands/MoveCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

MoveCmd::MoveCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                 OrvTime offset)
    : AtomicEditCmd(std::move(track), std::move(media), offset) {}

std::shared_ptr<MoveCmd> MoveCmd::create(std::shared_ptr<Track const> track,
                                         std::shared_ptr<Media const> media, OrvTime offset) {
  return std::make_shared<MoveCmd>(std::move(track), std::move(media), offset);
}

MoveCmd::~MoveCmd() = default;

std::string MoveCmd::description() const {
  return {};
}

bool MoveCmd::execute(CommandHandler* handler) {
  handler->move(track(), requiredMedia(), offset());
  return true;
}

bool MoveCmd::unexecute(CommandHandler* handler) {
  handler->move(track(), requiredMedia(), detail::wrappingNegate(offset()));
  return true;
}

MoveCmd* MoveCmd::clone() const {
  return new MoveCmd(track(), media(), offset());
}

void MoveCmd::xmlName(XMLOptions& options) const {
  options.write("MoveCmd");
}

std::shared_ptr<AtomicEditCmd> MoveCmd::createSameKind(OrvTime offset) const {
  return create(track(), media(), offset);
}

}  // namespace Orvanta
