#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/SimpleCommand.h"

namespace Orvanta {

class Effectable;

// Exchanges two entries of the effect list of a media, track or mixer; undo exchanges them
// again (its own inverse). With the same index twice nothing moves. Made by
// `create(effectable, index1, index2)`.
//
// The handler's and the list's refusals pass, before any change: an empty effectable
// (`OrvantaException` "attempting to use a null effectable"), an index outside the list
// (`IndexException` carrying it, `index1` checked first).
//
// Written as `<SwapEffectOrderCmd id="1" effectable="…" index1="0" index2="2" />`.
//
// A copy is blank: no effectable, both indices 0; running it is refused as for an empty
// effectable.
class ORVANTA_EXPORT SwapEffectOrderCmd
    : public CommandBase<SwapEffectOrderCmd, SimpleCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "SwapEffectOrderCmd";

  SwapEffectOrderCmd(std::shared_ptr<Effectable const> effectable, int index1, int index2);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  SwapEffectOrderCmd() = default;

  std::shared_ptr<Effectable const> effectable_;
  int index1_ = 0;
  int index2_ = 0;
};

}  // namespace Orvanta
