#pragma once

#include <memory>
#include <utility>

#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;

// Drags one edge of a media by an offset by stretching the media instead of trimming it, as
// sub-commands: `StretchTrimStartCmd` (the left edge) and `StretchTrimEndCmd` (the right edge)
// say how. Made by `create(media, offset)`; written without attributes, as
// `<StretchTrimEndCmd id="1"  />`. A copy is a working copy: the same media and offset, no name
// and a new, empty history of its own.
template <Edge edge>
class ORVANTA_EXPORT StretchTrimCmd
    : public CommandBase<StretchTrimCmd<edge>, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char const* kXmlName =
      edge == Edge::kLeft ? "StretchTrimStartCmd" : "StretchTrimEndCmd";

  StretchTrimCmd(std::shared_ptr<Media const> media, OrvTime offset)
      : media_(std::move(media)), offset_(offset) {}

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Media const> media_;
  OrvTime offset_;
};

}  // namespace Orvanta
