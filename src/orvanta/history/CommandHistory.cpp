#include "orvanta/history/CommandHistory.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/RoomForOneMore.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/detail/FailedRollback.h"
#include "orvanta/history/detail/RequireCommand.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"

namespace Orvanta {

CommandHistory::CommandHistory(CommandHandler* handler) : handler_(handler) {
  // Made now, while there is memory, for the rollback that may fail later.
  detail::prepareFailedRollback();
}

std::shared_ptr<CommandHistory> CommandHistory::create(CommandHandler* handler) {
  return std::make_shared<CommandHistory>(handler);
}

CommandHistory::~CommandHistory() = default;

std::string CommandHistory::description() const {
  std::ostringstream out;
  toXML(out);
  return out.str();
}

std::uint32_t CommandHistory::transactionNumber() const {
  return transactionNumber_;
}

CommandHistory* CommandHistory::clone() const {
  auto copy = std::make_unique<CommandHistory>(nullptr);
  copy->undoLimit_ = undoLimit_;
  copy->transactionNumber_ = transactionNumber_;
  copy->undo_ = cloneEntries(undo_);
  copy->redo_ = cloneEntries(redo_);
  std::size_t const entries = undo_.size() + redo_.size();
  copy->undo_.reserve(entries);
  copy->redo_.reserve(entries);
  return copy.release();
}

template <typename Change>
decltype(auto) CommandHistory::guardedChange(Change const& change) {
  if (projectLock_.has_value()) {
    std::shared_ptr<ReadWriteMutex const> const lock = projectLock_->lock();
    if (lock == nullptr || !lock->writeLockedByThisThread()) {
      throw OrvantaException("history change requested without holding the project's write lock");
    }
  }
  if (fatalFailure_ != nullptr) {
    std::rethrow_exception(fatalFailure_);
  }
  try {
    return change();
  } catch (OrvantaFatalException const&) {
    // Nothing is allocated: the exception in flight is shared.
    keepFatalFailure(std::current_exception());
    throw;
  }
}

bool CommandHistory::execute(std::shared_ptr<Command> command) {
  return guardedChange([&]() ORVANTA_UNDER_WRITE_LOCK {
    detail::requireCommand(command.get());
    // Room for the entry is made first: once the command has run, recording it cannot fail.
    makeRoomForOneMore();
    bool const performed = command->execute(handler_);
    if (performed) {
      undo_.push_back(std::move(command));
      redo_.clear();
      applyUndoLimit();
      reportChange();
    }
    ++transactionNumber_;
    return performed;
  });
}

void CommandHistory::undo() {
  guardedChange([this]() ORVANTA_UNDER_WRITE_LOCK {
    if (undo_.empty()) {
      throw OrvantaException("no commands to undo");
    }
    undoNewest();
  });
}

void CommandHistory::redo() {
  guardedChange([this]() ORVANTA_UNDER_WRITE_LOCK {
    if (redo_.empty()) {
      throw OrvantaException("no commands to redo");
    }
    redoNewest();
  });
}

void CommandHistory::undoAll() {
  guardedChange([this]() ORVANTA_UNDER_WRITE_LOCK {
    while (!undo_.empty()) {
      undoNewest();
    }
  });
}

void CommandHistory::redoAll() {
  guardedChange([this]() ORVANTA_UNDER_WRITE_LOCK {
    while (!redo_.empty()) {
      redoNewest();
    }
  });
}

void CommandHistory::combineLastCommands() {
  guardedChange([this]() ORVANTA_UNDER_WRITE_LOCK {
    if (undo_.size() < 2) {
      return;
    }
    std::shared_ptr<Command> const& newer = undo_.back();
    std::shared_ptr<Command> const& older = undo_[undo_.size() - 2];
    detail::requireCommand(older.get());
    detail::requireCommand(newer.get());
    // Merged before either entry leaves the list, so that a failing merge loses nothing.
    std::shared_ptr<Command> merged = older->combine(newer);
    undo_.pop_back();
    undo_.back() = std::move(merged);
    reportChange();
  });
}

void CommandHistory::setUndoLimit(int limit) {
  auto const change = [this, limit]() ORVANTA_UNDER_WRITE_LOCK {
    undoLimit_ = limit;
    applyUndoLimit();
    reportChange();
  };
  // Declared before the write lock, so released after it: the lock outlives its last writer
  // even when the project lets go of it meanwhile.
  std::shared_ptr<ReadWriteMutex> const lock =
      projectLock_.has_value() ? projectLock_->lock() : nullptr;
  if (lock != nullptr) {
    ProjectWriter::Lock const writing(*lock);
    guardedChange(change);
  } else {
    // No lock to take: none was given, or the one given is gone and `guardedChange` refuses.
    ProjectWriter::Claim const writing;
    guardedChange(change);
  }
}

CommandHistoryState CommandHistory::state() const {
  if (undo_.empty()) {
    return CommandHistoryState(false, nullptr, redo_);
  }
  return CommandHistoryState(true, undo_.back(), redo_);
}

void CommandHistory::restoreState(CommandHistoryState const& state) {
  guardedChange([&]() ORVANTA_UNDER_WRITE_LOCK { restore(state); });
}

void CommandHistory::restore(CommandHistoryState const& state) {
  // The number of undo entries to keep when the top is on the undo list. The newest occurrence
  // is the top: an older occurrence of the same command was performed before it.
  std::size_t keep = 0;
  bool onUndoList = !state.hasUndoTop();
  if (state.hasUndoTop()) {
    auto const top = std::find(undo_.rbegin(), undo_.rend(), state.undoTop());
    onUndoList = top != undo_.rend();
    keep = static_cast<std::size_t>(undo_.rend() - top);
  }

  // Room for the restored redo list is made before anything changes. A state this history
  // gave has it already: its redo list was this history's then, and a list never shrinks its
  // room.
  redo_.reserve(state.redoList().size());
  if (onUndoList) {
    while (undo_.size() > keep) {
      detail::requireCommand(undo_.back().get());
      undo_.back()->unexecute(handler_);
      undo_.pop_back();
    }
  } else {
    auto const top = std::find(redo_.rbegin(), redo_.rend(), state.undoTop());
    if (top == redo_.rend()) {
      std::cerr << description() << '\n';
      throw ValueException<CommandHistoryState>("State cannot be restored, cannot find undo top",
                                                state);
    }
    // The top and every entry undone after it are performed again, in the order of their
    // first performance.
    std::size_t const topIndex = static_cast<std::size_t>(redo_.rend() - top) - 1;
    while (redo_.size() > topIndex) {
      detail::requireCommand(redo_.back().get());
      redo_.back()->reexecute(handler_);
      undo_.push_back(std::move(redo_.back()));
      redo_.pop_back();
    }
  }

  redo_.assign(state.redoList().begin(), state.redoList().end());
  ++transactionNumber_;
  reportChange();
}

std::vector<std::shared_ptr<Command const>> CommandHistory::undoCommands() const {
  return {undo_.begin(), undo_.end()};
}

std::vector<std::shared_ptr<Command const>> CommandHistory::redoCommands() const {
  return {redo_.begin(), redo_.end()};
}

std::string CommandHistory::nextUndoName() const {
  return undo_.empty() || undo_.back() == nullptr ? std::string() : undo_.back()->name();
}

std::string CommandHistory::nextRedoName() const {
  return redo_.empty() || redo_.back() == nullptr ? std::string() : redo_.back()->name();
}

void CommandHistory::setHandler(CommandHandler* handler) {
  handler_ = handler;
}

void CommandHistory::setProjectLock(std::weak_ptr<ReadWriteMutex> lock) {
  projectLock_ = std::move(lock);
}

std::exception_ptr CommandHistory::fatalFailure() const {
  return fatalFailure_;
}

void CommandHistory::keepFatalFailure(std::exception_ptr failure) {
  if (fatalFailure_ == nullptr) {
    fatalFailure_ = std::move(failure);
  }
}

void CommandHistory::xmlName(XMLOptions& options) const {
  options.writeName("CommandHistory");
}

void CommandHistory::xmlAttributes(XMLOptions&) const {}

void CommandHistory::xmlBody(XMLOptions& options, int indentation) const {
  writeEntries(options, indentation, "UndoStack", undo_);
  writeEntries(options, indentation, "RedoStack", redo_);
}

void CommandHistory::undoNewest() {
  moveNewest(undo_, redo_, &Command::unexecute);
}

void CommandHistory::redoNewest() {
  moveNewest(redo_, undo_, &Command::reexecute);
}

void CommandHistory::moveNewest(Entries& from, Entries& to,
                                bool (Command::*step)(CommandHandler*)) {
  detail::requireCommand(from.back().get());
  Command& newest = *from.back();
  // The entry stays where it is until its step has succeeded, and the room it moves into is
  // there before the step runs (made when the entry was recorded, so this allocates nothing but
  // after a restore that brought back more entries): a failing step loses no entry, and the
  // move cannot fail.
  detail::roomForOneMore(to);
  (newest.*step)(handler_);
  to.push_back(std::move(from.back()));
  from.pop_back();
  ++transactionNumber_;
  reportChange();
}

void CommandHistory::makeRoomForOneMore() {
  std::size_t const entries = undo_.size() + redo_.size() + 1;
  for (Entries* const list : {&undo_, &redo_}) {
    if (list->capacity() < entries) {
      // Geometric growth, so that n entries cost O(n) moves.
      list->reserve(std::max<std::size_t>({8, entries, list->capacity() * 2}));
    }
  }
}

void CommandHistory::applyUndoLimit() {
  if (undoLimit_ < 0 || undo_.size() <= static_cast<std::size_t>(undoLimit_)) {
    return;
  }
  undo_.erase(undo_.begin(), undo_.end() - undoLimit_);
}

void CommandHistory::reportChange() const {
  Subject::reportChange(weak_from_this());
}

CommandHistory::Entries CommandHistory::cloneEntries(Entries const& entries) {
  Entries clones;
  clones.reserve(entries.size());
  for (std::shared_ptr<Command> const& entry : entries) {
    clones.push_back(entry == nullptr ? nullptr : std::shared_ptr<Command>(entry->clone()));
  }
  return clones;
}

void CommandHistory::writeEntries(XMLOptions& options, int indentation, char const* block,
                                  Entries const& entries) {
  XmlElement element(options, indentation, block);
  int const inner = element.body();
  for (std::shared_ptr<Command> const& entry : entries) {
    if (entry != nullptr) {
      entry->toXML(options, inner, std::string());
    }
  }
}

}  // namespace Orvanta
