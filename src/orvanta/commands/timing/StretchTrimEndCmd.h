#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;

// Drags a media's end by an offset by stretching the media instead of trimming it: one
// exact `StretchCmd` to the scalar s × (d − offset) ÷ d, where s is the media's exact scalar
// and d its track duration (the rational operators, multiplication first), performed as a
// sub-command. Undo and redo are those of `MultiCommand`; a merge gives a `CommandPair`.
//
// A media of track duration 0 makes the division throw `boost::bad_rational` before anything
// changes, and an offset that leaves a duration d − offset beyond the 64-bit range is refused
// then with `ValueException<OrvTime>` "invalid media stretch trim offset". A command made with
// an empty media refuses to run with `OrvantaException` "attempting to use a null media". Made by
// `create(media, offset)`; written as `<StretchTrimEndCmd id="1"  />`. A copy is a working copy:
// the same media and offset, no name and a new, empty history of its own.
class ORVANTA_EXPORT StretchTrimEndCmd
    : public CommandBase<StretchTrimEndCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "StretchTrimEndCmd";

  StretchTrimEndCmd(std::shared_ptr<Media const> media, OrvTime offset);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Media const> media_;
  OrvTime offset_;
};

}  // namespace Orvanta
