#pragma once

#include <memory>
#include <utility>

#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;

// Drags the start or the end of a media by an offset by stretching the media instead of
// trimming it, as sub-commands: `StretchTrimStartCmd` and `StretchTrimEndCmd` say how, each
// with steps of its own. Made by `create(media, offset)`; written without attributes, as
// `<StretchTrimEndCmd id="1"  />`. A copy is a working copy: the same media and offset, no name
// and a new, empty history of its own.
template <TrimSide side>
class ORVANTA_EXPORT StretchTrimCmd
    : public CommandBase<StretchTrimCmd<side>, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char const* kXmlName =
      side == TrimSide::kStart ? "StretchTrimStartCmd" : "StretchTrimEndCmd";

  StretchTrimCmd(std::shared_ptr<Media const> media, OrvTime offset)
      : media_(std::move(media)), offset_(offset) {}

 protected:
  // The steps of the command's end, defined for each end below.
  void executeCommands(CommandHandler const* handler) override;

 private:
  std::shared_ptr<Media const> media_;
  OrvTime offset_;
};

template <>
void StretchTrimCmd<TrimSide::kStart>::executeCommands(CommandHandler const* handler);
template <>
void StretchTrimCmd<TrimSide::kEnd>::executeCommands(CommandHandler const* handler);

}  // namespace Orvanta
