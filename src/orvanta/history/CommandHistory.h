#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/history/CommandHistoryState.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta {

class Command;
class CommandHandler;

// The commands performed on a project, for undo and redo: an undo list (oldest first, newest
// last), a redo list (the most recently undone last), an undo limit and a transaction number
// that counts every change of state, wrapping at 2^32. Entries are compared by identity; the
// same command may stand in a list more than once.
//
// Every command runs with the history's handler. A command that throws passes its exception
// on, and its entry stays where it was: `undo`, `redo` and their `All` forms move an entry to
// the other list only once its `unexecute` or `reexecute` has succeeded, so a failed step
// never loses an entry. Each list keeps room for every entry of both (`execute` makes it for
// the new entry before the command runs), so that moving entries between the lists, and a
// rollback that does so (a composite's, `restoreState`), never needs memory.
//
// Each change of the lists reports once at its end (`undoAll` and `redoAll` once per entry,
// `setUndoLimit` even when nothing changed): nothing while notifications are disabled, the
// history handed to the update collector while one collects (it must then be owned by a shared
// pointer), otherwise its observers notified. Failures report nothing.
//
// An entry may be empty when its command could not be cloned (see `clone`): undo, redo,
// merging or rolling back that reach it throw `OrvantaException` "attempting to use a null
// command" and leave it in place; the XML writes nothing for it and its name is empty.
//
// The members that change the lists or run commands (`execute`, `undo`, `redo`, `undoAll`,
// `redoAll`, `combineLastCommands`, `restoreState`) require the project's writer: clang's
// thread-safety analysis checks it at compile time (see `ProjectWriter`), and a history given its
// project's lock (`setProjectLock`) checks it at run time too: called on a thread that does not
// hold that lock for writing (or once the lock is gone), each throws `OrvantaException` "history
// change requested without holding the project's write lock" before anything else. They take no
// lock themselves: the project runs them under its write lock, and a host that reaches the
// history directly holds a `ProjectWriter::Lock` on the project's lock around them.
//
// `setUndoLimit`, a setting a host changes directly, takes the project's write lock itself for
// its work: it waits for a writer of another thread as a command does, and a caller that holds
// the write lock already re-enters it. A thread that holds only a read lock of the project is
// refused by the lock (`OrvantaException` "write lock requested while holding a read lock"), and
// once the lock is gone the change is refused as above. A history without a project lock takes
// none. The reading members take no lock: the project reads `state` under its read lock.
//
// A fatal failure ends the changes. Once `OrvantaFatalException` has left one of the changing
// members (a pair or composite that could not take back what it did, so that the model and the
// lists may be out of step) or the history was given one (`keepFatalFailure`), each changing
// member throws that same exception again, after the writer's check (`setUndoLimit`: once it
// holds the write lock) and before anything changes or reports. Reading and writing the lists
// go on as before.
class ORVANTA_EXPORT CommandHistory : public OrvObject,
                                      public Cloneable,
                                      public Subject,
                                      public XMLable,
                                      public std::enable_shared_from_this<CommandHistory> {
 public:
  // Empty lists, no undo limit, transaction number 0. `handler` is not owned.
  explicit CommandHistory(CommandHandler* handler);
  static std::shared_ptr<CommandHistory> create(CommandHandler* handler);
  CommandHistory(CommandHistory const&) = delete;
  CommandHistory& operator=(CommandHistory const&) = delete;
  ~CommandHistory() override;

  // The history's XML, written afresh: the history is identifier 1 and its entries follow in
  // writing order.
  std::string description() const override;

  virtual std::uint32_t transactionNumber() const;

  // A new history with no handler and no project lock, the same undo limit and transaction
  // number, and each entry's clone in its place; it keeps no fatal failure. An entry whose
  // command gives no clone stays in place as an empty entry.
  [[nodiscard]] CommandHistory* clone() const override;

  // Runs the command's `execute`. When it answers true the command becomes the newest undo
  // entry, the redo list is cleared, the undo limit is applied and the history reports; then,
  // whatever the answer, the transaction number goes up. Returns the command's answer. When the
  // command throws, nothing changes. An empty pointer throws `OrvantaException` "attempting to
  // use a null command".
  bool execute(std::shared_ptr<Command> command) ORVANTA_UNDER_WRITE_LOCK;

  // Runs the newest undo entry's `unexecute`, then moves the entry onto the redo list; then
  // the transaction number goes up and the history reports. An empty undo list throws
  // `OrvantaException` "no commands to undo".
  void undo() ORVANTA_UNDER_WRITE_LOCK;
  // The mirror image with `reexecute`: "no commands to redo". The undo limit is not applied.
  void redo() ORVANTA_UNDER_WRITE_LOCK;
  // `undo` until the undo list is empty (nothing when it is empty already); `redoAll` the same.
  void undoAll() ORVANTA_UNDER_WRITE_LOCK;
  void redoAll() ORVANTA_UNDER_WRITE_LOCK;

  // Replaces the two newest undo entries by the older one's `combine` with the newer one, and
  // reports. Nothing with fewer than two entries. The transaction number is unchanged and the
  // limit is not applied.
  void combineLastCommands() ORVANTA_UNDER_WRITE_LOCK;

  // Stores the limit (negative: none), drops the oldest undo entries beyond it, and reports;
  // under the project's write lock, which it takes (see above).
  void setUndoLimit(int limit);
  int undoLimit() const { return undoLimit_; }

  // The newest undo entry and a copy of the redo list.
  CommandHistoryState state() const;
  // Brings the history back to `state`. When its undo top is on the undo list (the newest
  // occurrence) the entries newer than it are taken off, newest first, each reversed with
  // `unexecute` and dropped; a state of an empty undo list drops every entry so. When the top
  // is on the redo list instead (undone since the state was taken), the redo entries from the
  // newest down to the top are run again with `reexecute` and put back on the undo list. Then
  // the redo list becomes the state's copy, the transaction number goes up and the history
  // reports. When the top is on neither list, the description and a line end go to the standard
  // error stream and `ValueException<CommandHistoryState>` "State cannot be restored, cannot
  // find undo top" is thrown with the state, nothing changed. When an entry's `unexecute` or
  // `reexecute` throws, the entries handled before stay handled, the failing one stays where it
  // was and the redo list is kept.
  void restoreState(CommandHistoryState const& state) ORVANTA_UNDER_WRITE_LOCK;

  std::size_t numUndoCommands() const { return undo_.size(); }
  std::size_t numRedoCommands() const { return redo_.size(); }
  // The lists as they stand, oldest first (the redo list with the most recently undone last).
  std::vector<std::shared_ptr<Command const>> undoCommands() const;
  std::vector<std::shared_ptr<Command const>> redoCommands() const;

  // The name of the newest undo (redo) entry; empty text when that list is empty.
  std::string nextUndoName() const;
  std::string nextRedoName() const;

  CommandHandler* handler() const { return handler_; }
  void setHandler(CommandHandler* handler);

  // Makes `lock`, the lock of the project this history belongs to, the one the changing members
  // check at run time (see above). A history never given one checks nothing at run time: a
  // composite's private history, a copy.
  void setProjectLock(std::weak_ptr<ReadWriteMutex> lock);

  // The fatal failure that ended the changes (see above); empty while there is none.
  std::exception_ptr fatalFailure() const ORVANTA_UNDER_WRITE_LOCK;
  // Ends the changes with `failure`, an `OrvantaFatalException` that the history's owner threw
  // from a step the history did not see fail (its rollback, an update command), unless a fatal
  // failure ended them already: the first one is kept. Allocates nothing.
  void keepFatalFailure(std::exception_ptr failure) ORVANTA_UNDER_WRITE_LOCK;

  // "CommandHistory" without attributes; a body of "<UndoStack>" holding the undo entries
  // oldest first and "<RedoStack>" holding the redo entries in list order, each block written
  // even when empty, each entry one level deeper.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  using Entries = std::vector<std::shared_ptr<Command>>;

  // Runs `change`, the work of a changing member, after the run-time check of the writer and the
  // refusal after a fatal failure; an `OrvantaFatalException` that leaves it is kept.
  template <typename Change>
  decltype(auto) guardedChange(Change const& change) ORVANTA_UNDER_WRITE_LOCK;

  // `restoreState` after its guard.
  void restore(CommandHistoryState const& state) ORVANTA_UNDER_WRITE_LOCK;
  // One step of undo (redo): the newest entry of a non-empty list to the other list.
  void undoNewest() ORVANTA_UNDER_WRITE_LOCK;
  void redoNewest() ORVANTA_UNDER_WRITE_LOCK;
  // Runs `step` of the newest entry of `from`, then moves the entry onto `to`.
  void moveNewest(Entries& from, Entries& to,
                  bool (Command::*step)(CommandHandler*)) ORVANTA_UNDER_WRITE_LOCK;
  // Makes room on each list for every entry of both and one more.
  void makeRoomForOneMore();
  // Drops the oldest undo entries beyond a non-negative limit.
  void applyUndoLimit();
  // Reports one change of the history (`Subject::reportChange`).
  void reportChange() const;

  static Entries cloneEntries(Entries const& entries);
  static void writeEntries(XMLOptions& options, int indentation, char const* block,
                           Entries const& entries);

  CommandHandler* handler_;
  Entries undo_;
  Entries redo_;
  int undoLimit_ = -1;
  std::uint32_t transactionNumber_ = 0;
  // Engaged once `setProjectLock` gave a lock, which may be gone since.
  std::optional<std::weak_ptr<ReadWriteMutex>> projectLock_;
  std::exception_ptr fatalFailure_ ORVANTA_GUARDED_BY(projectWriter);
};

}  // namespace Orvanta
