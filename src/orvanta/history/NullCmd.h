#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/Command.h"

namespace Orvanta {

// A command that changes nothing and can always be undone and redone. Written as
// `<NullCmd id="1"  />`.
class ORVANTA_EXPORT NullCmd : public Command {
 public:
  NullCmd();
  static std::shared_ptr<NullCmd> create();
  ~NullCmd() override;

  // Empty text.
  std::string description() const override;

  // Each does nothing and answers true.
  bool execute(CommandHandler* handler) override;
  bool unexecute(CommandHandler* handler) override;
  bool reexecute(CommandHandler* handler) override;

  // A new `NullCmd`; the name is not copied.
  [[nodiscard]] NullCmd* clone() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;
};

}  // namespace Orvanta
