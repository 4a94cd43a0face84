#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Command;

// A saved state of a `CommandHistory`: its newest undo entry and a copy of its redo list,
// taken before a command runs so that the history can be rolled back if it fails. A state
// keeps the commands it names alive. A copyable value.
class ORVANTA_EXPORT CommandHistoryState {
 public:
  // The state of an empty history.
  CommandHistoryState();
  // A state whose undo top is `undoTop`; an empty `undoTop` stands for an empty undo list.
  CommandHistoryState(std::shared_ptr<Command> undoTop,
                      std::vector<std::shared_ptr<Command>> redoList);

  // The newest undo entry when the state was taken.
  std::shared_ptr<Command> const& undoTop() const { return undoTop_; }
  std::vector<std::shared_ptr<Command>> const& redoList() const { return redoList_; }

  // Whether the undo list held an entry when the state was taken. Only a history's own
  // `state()` tells an empty list from a newest entry that is empty (an entry whose command
  // could not be cloned); for any other state this is whether `undoTop` is set.
  bool hasUndoTop() const { return hasUndoTop_; }

 private:
  friend class CommandHistory;

  CommandHistoryState(bool hasUndoTop, std::shared_ptr<Command> undoTop,
                      std::vector<std::shared_ptr<Command>> redoList);

  bool hasUndoTop_ = false;
  std::shared_ptr<Command> undoTop_;
  std::vector<std::shared_ptr<Command>> redoList_;
};

}  // namespace Orvanta
