#pragma once

#include <memory>
#include <utility>

#include "orvanta/commands/TrackMapCommand.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

class Clipping;
class Timeline;

namespace detail {

// The timeline of `clipping`, whose copies a command places; refuses an empty clipping with
// `OrvantaException` "attempting to use a null clipping".
ORVANTA_EXPORT std::shared_ptr<Timeline const> placedClippingTimeline(
    std::shared_ptr<Clipping> const& clipping);

// What the commands that place a clipping's content onto the project's tracks at a time share:
// a track-map command over the clipping's own timeline that holds the clipping, and the XML
// `clipping="…" time="…"`. `copying` is the command's (see `CommandBase`).
template <typename Derived, CommandCopying copying = CommandCopying::kWhole>
class ORVANTA_EXPORT ClippingPlacementCmd : public CommandBase<Derived, TrackMapCommand, copying> {
 public:
  ClippingPlacementCmd(std::shared_ptr<Clipping> clipping, OrvTime time)
      : CommandBase<Derived, TrackMapCommand, copying>(placedClippingTimeline(clipping), time),
        clipping_(std::move(clipping)) {}

  std::shared_ptr<Clipping> const& clipping() const { return clipping_; }

  void xmlAttributes(XMLOptions& options) const override {
    options.attribute("clipping", Command::pointerText(clipping_.get()));
    options.attribute("time", this->time());
  }

 private:
  std::shared_ptr<Clipping> clipping_;
};

}  // namespace detail
}  // namespace Orvanta
