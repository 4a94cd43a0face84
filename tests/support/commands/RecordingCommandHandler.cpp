/*
 * Decides whether a logged call is refused or recorded, and adds a running position to the plain
 * log.
 */
#include "support/commands/RecordingCommandHandler.h"

#include <utility>

namespace Orvanta::testing {

void LoggingCommandHandler::perform(std::string call) const {
  // The whole text must match: a refusal of "move -3" leaves "move 3" alone. It stays in force
  // until accept removes it.
  auto const refusal = refusals_.find(call);
  if (refusal != refusals_.end()) {
    std::rethrow_exception(refusal->second);
  }
  calls_.push_back(std::move(call));
}

void RecordingCommandHandler::move(std::shared_ptr<Track const> track,
                                   std::shared_ptr<Media const> media, OrvTime offset) {
  // Comes first, because a refused move throws here and must leave the position unchanged.
  LoggingCommandHandler::move(std::move(track), std::move(media), offset);
  position_ += offset;
}

std::shared_ptr<CommandHandler::RemovedMedia> RecordingCommandHandler::removeMedia(
    std::shared_ptr<Track const> track, std::shared_ptr<Media const> media) {
  LoggingCommandHandler::removeMedia(std::move(track), std::move(media));
  return std::make_shared<RemovedMedia>();
}

}  // namespace Orvanta::testing
