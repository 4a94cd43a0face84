#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/history/CommandHistoryState.h"
#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/project/CommandExecutor.h"

namespace Orvanta {

class ClipBoard;
class CommandHistory;
class CommandObserver;
class Source;
class SourceBin;
class SourceBinSentry;
class Timeline;
class UpdateCommand;

// The root object a host creates first: it owns the composition (`Timeline`), the imported
// files (`SourceBin`), the clipboard, the command history and the one reader/writer lock that
// guards the whole model, which every model object below reaches through the project's
// `ThreadSafe` side. Every change of the model is a command run by `execute`; undo and redo go
// through the same road. `InternalProject` is the one implementation.
//
// Locking: `execute`, `undo`, `redo`, `restoreCommandState` and `combineLastCommands` hold the
// write lock for their whole work (so commands run one at a time and no reader sees half a
// command); the accessors, `commandState` and the XML take the read lock. A host that changes
// the history directly holds the write lock around it (`ProjectWriter::Lock`), or the history
// refuses; only the history's `setUndoLimit` takes the write lock itself (see
// `CommandHistory`). The observer list, `combineNextCommand`, the fake-execution operations,
// `update` and the scopes take no lock: they belong to the thread that runs commands.
//
// The project is a `Subject` that hosts may watch, but none of its operations notifies.
class ORVANTA_EXPORT Project : public XMLable,
                               public ThreadSafe,
                               public ProjectEditRate,
                               public Subject,
                               public CommandExecutor {
 public:
  // A new project counting time at `editRate`.
  static std::shared_ptr<Project> create(UnsignedRational editRate);
  // The same at numerator/denominator in lowest terms; a zero denominator throws
  // `boost::bad_rational` "bad rational: zero denominator" and nothing is made.
  static std::shared_ptr<Project> create(unsigned numerator, unsigned denominator);

  ~Project() override;

  // ---- Commands

  // Queues the deferred update (see `UpdateQueue`); true whether it was queued or dropped.
  virtual bool update(std::shared_ptr<UpdateCommand> command) = 0;
  // Undo or redo the newest entry of the history, on the road of `execute` without a rollback.
  virtual void undo() = 0;
  virtual void redo() = 0;
  // Merges the two newest undo entries into one.
  virtual void combineLastCommands() = 0;
  // The next `execute` merges its command with the undo entry before it.
  virtual void combineNextCommand() = 0;
  // A snapshot of the command history, and the rollback to one.
  virtual CommandHistoryState commandState() const = 0;
  virtual void restoreCommandState(CommandHistoryState const& state) = 0;
  // Observers are not owned; the same one may be attached more than once, and detaching
  // removes every occurrence.
  virtual void attachCommandObserver(CommandObserver* observer) = 0;
  virtual void detachCommandObserver(CommandObserver* observer) = 0;

  // ---- What the project owns, read under the read lock

  virtual std::shared_ptr<Timeline> timeline() = 0;
  virtual std::shared_ptr<SourceBin> sourceBin() = 0;
  virtual std::shared_ptr<CommandHistory> commandHistory() = 0;
  virtual std::shared_ptr<ClipBoard> clipBoard() = 0;

  // ---- Sources, forwarded to the source bin or the source (which lock)

  virtual void changeSourcesFile(std::shared_ptr<Source const> source, std::string const& path) = 0;
  virtual void renameSourcesFile(std::shared_ptr<Source const> source, std::string const& path) = 0;
  virtual void addSourceBinSentry(std::shared_ptr<SourceBinSentry> sentry) = 0;
  virtual void dropSourceOffline(std::shared_ptr<Source const> source) = 0;
  virtual void bringSourceOnline(std::shared_ptr<Source const> source) = 0;

  // A second project, sharing this one's lock, into which a reader of saved projects loads:
  // it takes `timeline` and `sourceBin`, and is the same project on every call.
  virtual std::shared_ptr<Project> parsingProject(std::shared_ptr<Timeline const> timeline,
                                                  std::shared_ptr<SourceBin const> sourceBin) = 0;

  // Between the two, update commands pushed by executed commands wait, and all run in push
  // order when `endFakeExecute` ends.
  virtual void beginFakeExecute() = 0;
  virtual void endFakeExecute() = 0;

 protected:
  Project() = default;
  Project(Project const& other) = default;
};

}  // namespace Orvanta
