#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;

// Drags a media's start by an offset by stretching it: a `StretchTrimEndCmd` by the offset
// and a `MoveCmd` of the media on its own track by the offset, both as sub-commands. With a
// positive offset the stretch runs first, then the move; otherwise the move runs first, so
// that the media always shrinks before it moves right and moves left before it grows. Undo
// reverses them newest first. A merge gives a `CommandPair`.
//
// Refused before either step runs: an offset the end stretch refuses for the media's length
// (see `StretchTrimEndCmd`), and one that moves the start to no 64-bit time or that no move can
// take back (the smallest `OrvTime`), with `ValueException<OrvTime>` "invalid media move
// offset". The move's refusal of a media on no track passes, and a failure of the second
// sub-command reverses the first before it passes on. A command made with an empty media
// refuses to run with `OrvantaException` "attempting to use a null media". Made by
// `create(media, offset)`; written as `<StretchTrimStartCmd id="1"  />`. A copy is a working
// copy: the same media and offset, no name and a new, empty history of its own.
class ORVANTA_EXPORT StretchTrimStartCmd
    : public CommandBase<StretchTrimStartCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "StretchTrimStartCmd";

  StretchTrimStartCmd(std::shared_ptr<Media const> media, OrvTime offset);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Media const> media_;
  OrvTime offset_;
};

}  // namespace Orvanta
