#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Command;

// What runs commands: the one door through which a host changes a project's model.
class ORVANTA_EXPORT CommandExecutor {
 public:
  virtual ~CommandExecutor();

  // Runs `command` and answers what the command's own `execute` answered.
  virtual bool execute(std::shared_ptr<Command> command) = 0;
};

}  // namespace Orvanta
