#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta {

class CommandHandler;

// One undoable change to a project: it performs its edit through the project's
// `CommandHandler`, reverses it, and performs it again after it was reversed. Commands are
// made by their kind's static `create` and used only through shared pointers; the owning
// pointer arms the weak self-reference through which `combine` hands the command itself out.
//
// `execute`, `unexecute` and `reexecute` answer true and fail by throwing; whatever the handler
// throws passes through. Commands take no lock: the project runs them under its write lock, and
// a command is used by one thread at a time. They and every step that calls the handler are
// `ORVANTA_UNDER_WRITE_LOCK`, as the handler's primitives are (see `ProjectWriter`).
//
// XML: the element name is the class name; an object a command holds is written as its
// `pointerText`, 64-bit times in decimal, doubles in the stream's default form. Attributes are
// separated by one blank with nothing before the first or after the last, so an element without
// attributes or body reads `<NullCmd id="1"  />`. The XML is a diagnostic record, valid only
// within the running process.
//
// A concrete command is written through `CommandBase` (CommandBase.h), which gives it `create`
// and its element name; a command that is one edit and its reversal builds on `SimpleCommand`.
class ORVANTA_EXPORT Command : public OrvObject,
                               public Cloneable,
                               public XMLable,
                               public std::enable_shared_from_this<Command> {
 public:
  Command& operator=(Command const&) = delete;
  ~Command() override;

  // Empty text, unless a command says otherwise.
  std::string description() const override;

  // Performs the edit; true asks a history to record the command.
  virtual bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK = 0;
  // Reverses the edit.
  virtual bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK = 0;
  // Performs the edit again after `unexecute`: by default exactly `execute(handler)`.
  virtual bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK;

  // This command merged with `other`, the command performed after it: the result performs both
  // in order and its `unexecute` reverses both. By default a new `CommandPair` of the two.
  // Throws `std::bad_weak_ptr` when no shared pointer owns this command.
  virtual std::shared_ptr<Command> combine(std::shared_ptr<Command> other);

  // The host's label; empty by default. A command never sets its own.
  virtual std::string name() const;
  void setName(std::string name);

  [[nodiscard]] Command* clone() const override = 0;

  // A command writes no attributes and no body unless it overrides these.
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

  // A new `CommandPair` of the two.
  static std::shared_ptr<Command> groupCommands(std::shared_ptr<Command> first,
                                                std::shared_ptr<Command> second);

  // How a command's XML writes an object it holds: the address as 16 upper-case hexadecimal
  // digits without prefix; an empty pointer as 16 zeros.
  static std::string pointerText(void const* object);

 protected:
  Command();
  // Copies the name only; the copy's self-reference starts empty.
  Command(Command const& other);

  // Writes `name` as the element name, for `CommandBase`.
  static void writeXmlName(XMLOptions& options, std::string_view name);

 private:
  std::string name_;
};

}  // namespace Orvanta
