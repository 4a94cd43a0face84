#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;
class Track;

// Shifts a media and every media after it on its track by one offset, keeping the gaps
// between them: one `MoveCmd` per media, each through the command's own history, each carrying
// its media's linked media along (without rippling their tracks). Made by
// `create(track, media, offset)`; a positive offset moves later.
//
// `execute` first lists the media to move, in start order from the given one, then moves
// them: from the last back to the given one for a positive offset, from the given one forward
// for a zero or negative one, so that no move lands on a media that has not moved yet. A
// media that is not on the track moves nothing, and the command succeeds. A move that
// collides (`CollisionException`) undoes the moves made before it and passes on.
//
// Written as `<RippleMoveCmd id="1" track="…" media="…" offset="10" />`.
class ORVANTA_EXPORT RippleMoveCmd
    : public CommandBase<RippleMoveCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "RippleMoveCmd";

  RippleMoveCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                OrvTime offset);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Track const> track_;
  std::shared_ptr<Media const> media_;
  OrvTime offset_;
};

}  // namespace Orvanta
