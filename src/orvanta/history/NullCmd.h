#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// A command that changes nothing and can always be undone and redone: each step does nothing
// and answers true. Empty description; written as `<NullCmd id="1"  />`.
class ORVANTA_EXPORT NullCmd : public CommandBase<NullCmd> {
 public:
  static constexpr char kXmlName[] = "NullCmd";

  NullCmd();

 protected:
  // Nothing.
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
  friend Copier;
  // A new `NullCmd`; the name is not copied.
  NullCmd(NullCmd const& other);
};

}  // namespace Orvanta
