#pragma once

#include <memory>
#include <utility>

#include "orvanta/commands/TrackMapCommand.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/model/ProjectWriter.h"

namespace Orvanta::testing {

// The plainest track-map command: it runs its two sub-commands and nothing else, and hands
// them out, for the tests of what every track-map command shares.
//
//   auto const placement = TrackMapPlacement::create(clipTimeline, 1000);
//   placement->addTrackMap(clipTrack, scene.pictures);
//   project->execute(placement);
class TrackMapPlacement : public CommandBase<TrackMapPlacement, TrackMapCommand> {
 public:
  static constexpr char kXmlName[] = "TrackMapPlacement";

  TrackMapPlacement(std::shared_ptr<Timeline const> clipTimeline, OrvTime time)
      : CommandBase(std::move(clipTimeline), time) {}

  using TrackMapCommand::audioTracksCmd;
  using TrackMapCommand::mappedTrack;
  using TrackMapCommand::visualTracksCmd;

  // Shares the history and the sub-commands.
  [[nodiscard]] TrackMapPlacement* clone() const override { return new TrackMapPlacement(*this); }

 protected:
  void executeCommands(CommandHandler const* /*handler*/) ORVANTA_UNDER_WRITE_LOCK override {
    runTrackMaps();
  }
};

}  // namespace Orvanta::testing
