#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/history/Command.h"

namespace Orvanta {

// The base of deferred model updates. The project queues them and its update queue performs
// each once with `execute`, outside any command history; they cannot be undone or redone.
// Concrete updates supply the description, the clone and the XML.
class ORVANTA_EXPORT UpdateCommand : public Command {
 public:
  ~UpdateCommand() override;

  // `performUpdate(handler)` and its answer.
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  // Throw `std::runtime_error` "unexecuting an update command" and "reexecuting an update
  // command". A history that recorded the update loses the entry on undo or redo.
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

 protected:
  UpdateCommand();
  UpdateCommand(UpdateCommand const& other);

  // The update itself.
  virtual bool performUpdate(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK = 0;
};

}  // namespace Orvanta
