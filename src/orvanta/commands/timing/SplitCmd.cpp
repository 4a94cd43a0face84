/*
 * Expresses a split as the cut of an empty range and leaves the work to the base class.
 */
#include "orvanta/commands/timing/SplitCmd.h"

#include <utility>

#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/ValueException.h"

namespace Orvanta {

SplitCmd::SplitCmd(std::shared_ptr<Track const> track, OrvTime time)
    : IntraMediaCutCmd(std::move(track), Range<OrvTime>(time, 0)) {}

std::shared_ptr<SplitCmd> SplitCmd::create(std::shared_ptr<Track const> track, OrvTime time) {
  return std::make_shared<SplitCmd>(std::move(track), time);
}

SplitCmd* SplitCmd::clone() const {
  // The constructor stored the split time as the start of the empty range, so it is read back from
  // there.
  return new SplitCmd(track(), range().start);
}

void SplitCmd::executeCommands(CommandHandler const* handler) {
  // Only the refusal that carries a range is reworded to carry the time; other exceptions pass
  // unchanged.
  try {
    IntraMediaCutCmd::executeCommands(handler);
  } catch (ValueException<Range<OrvTime>> const& refused) {
    throw ValueException<OrvTime>("unable to split", refused.value().start);
  }
}

}  // namespace Orvanta
