/*
 * Fills in a saved state, taking the pointer and the list by value and moving them into the
 * members.
 */
#include "orvanta/history/CommandHistoryState.h"

#include <utility>

#include "orvanta/history/Command.h"

namespace Orvanta {

CommandHistoryState::CommandHistoryState() = default;

// `hasUndoTop_` is declared before `undoTop_` and so initialised first: the null test has to read
// the pointer before the move empties it.
CommandHistoryState::CommandHistoryState(std::shared_ptr<Command> undoTop,
                                         std::vector<std::shared_ptr<Command>> redoList)
    : hasUndoTop_(undoTop != nullptr),
      undoTop_(std::move(undoTop)),
      redoList_(std::move(redoList)) {}

CommandHistoryState::CommandHistoryState(bool hasUndoTop, std::shared_ptr<Command> undoTop,
                                         std::vector<std::shared_ptr<Command>> redoList)
    : hasUndoTop_(hasUndoTop), undoTop_(std::move(undoTop)), redoList_(std::move(redoList)) {}

}  // namespace Orvanta
