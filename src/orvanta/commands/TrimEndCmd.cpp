/*
 * Trims the end of a media and undoes it from a snapshot, not by trimming back with the opposite
 * offset. The track, media and offset live in the AtomicEditCmd base and are read through its
 * accessors.
 */
#include "orvanta/commands/TrimEndCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

TrimEndCmd::TrimEndCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                       OrvTime offset)
    : AtomicEditCmd(std::move(track), std::move(media), offset) {}

std::shared_ptr<TrimEndCmd> TrimEndCmd::create(std::shared_ptr<Track const> track,
                                               std::shared_ptr<Media const> media, OrvTime offset) {
  return std::make_shared<TrimEndCmd>(std::move(track), std::move(media), offset);
}

TrimEndCmd::~TrimEndCmd() = default;

std::string TrimEndCmd::description() const {
  return {};
}

bool TrimEndCmd::execute(CommandHandler* handler) {
  // Must come before the trim: a snapshot taken afterwards would hold the trimmed timing, and undo
  // would then change nothing.
  saveState(handler);
  handler->trimEnd(track(), requiredMedia(), offset());
  return true;
}

bool TrimEndCmd::unexecute(CommandHandler* handler) {
  restoreState(handler);
  return true;
}

TrimEndCmd* TrimEndCmd::clone() const {
  return new TrimEndCmd(track(), media(), offset());
}

void TrimEndCmd::xmlName(XMLOptions& options) const {
  options.write("TrimEndCmd");
}

// Keeps this command's track and media but takes the offset from the caller, not from offset().
std::shared_ptr<AtomicEditCmd> TrimEndCmd::createSameKind(OrvTime offset) const {
  return create(track(), media(), offset);
}

}  // namespace Orvanta
