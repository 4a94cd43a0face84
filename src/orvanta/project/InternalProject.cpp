#include "orvanta/project/InternalProject.h"

#include <ostream>
#include <utility>

#include "orvanta/clipboard/ClipBoard.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/detail/FailedRollback.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/project/CommandObserver.h"
#include "orvanta/project/DefaultEdgeModCommandHandler.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/project/detail/CommandScope.h"
#include "orvanta/project/detail/HandlerArguments.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

namespace {

using ReadLock = ReadWriteMutex::ScopedReadLock;

}  // namespace

// ---- Creation and copies

std::shared_ptr<InternalProject> InternalProject::create(UnsignedRational editRate) {
  std::shared_ptr<InternalProject> project(new InternalProject(editRate), ThreadSafe::Deleter{});
  project->init();
  return project;
}

InternalProject::InternalProject(UnsignedRational editRate)
    : commandHistory_(CommandHistory::create(this)),
      editRate_(editRate),
      mutex_(std::make_shared<ReadWriteMutex>()),
      edgeModCommandHandler_(std::make_unique<DefaultEdgeModCommandHandler>(mutex_.get())),
      updateQueue_(std::make_unique<UpdateQueue>(this)) {
  commandHistory_->setProjectLock(mutex_);
}

InternalProject::InternalProject(InternalProject const& other)
    : OrvObject(other),
      Cloneable(other),
      Project(other),
      CommandHandler(other),
      std::enable_shared_from_this<InternalProject>(),
      editRate_(other.editRate_),
      mutex_(std::make_shared<ReadWriteMutex>()),
      edgeModCommandHandler_(std::make_unique<DefaultEdgeModCommandHandler>(mutex_.get())),
      updateQueue_(std::make_unique<UpdateQueue>(this)) {
  ReadLock lock(*other.mutex());
  if (other.timeline_ != nullptr) {
    timeline_ = std::shared_ptr<Timeline>(other.timeline_->clone());
    other.timeline_->setupSharedClone(timeline_);
  }
  commandHistory_ = std::shared_ptr<CommandHistory>(other.commandHistory_->clone());
  commandHistory_->setHandler(this);
  commandHistory_->setProjectLock(mutex_);
}

void InternalProject::init() {
  std::shared_ptr<InternalProject> const self = shared_from_this();
  std::weak_ptr<ThreadSafe const> const lock = std::shared_ptr<ThreadSafe const>(self);
  sourceBin_ = std::make_shared<SourceBin>(std::weak_ptr<ThreadSafe>(self),
                                           std::weak_ptr<ProjectEditRate>(self));
  timeline_ = Timeline::create(lock);
  clipBoard_ = ClipBoard::create(lock);
}

InternalProject::~InternalProject() {
  // Before anything of the project goes: its lock's own destruction, which would wait too, may
  // come later.
  mutex_->retireReads();
  // A fake-execution scope still open ends without running anything: the queue is emptied
  // first, and the handler it would run with is going.
  if (fakeExecuteScope_ != nullptr) {
    updateQueue_->clear();
    fakeExecuteScope_.reset();
  }
  edgeModCommandHandler_.reset();
  updateQueue_.reset();
}

std::string InternalProject::description() const {
  return {};
}

InternalProject* InternalProject::clone() const {
  return new InternalProject(*this);
}

// ---- ThreadSafe and ProjectEditRate

ReadWriteMutex* InternalProject::mutex() const {
  return mutex_.get();
}

std::shared_ptr<ReadWriteMutex> InternalProject::sharedMutex() const {
  return mutex_;
}

std::weak_ptr<ThreadSafe const> InternalProject::weakSelf() const {
  return std::static_pointer_cast<ThreadSafe const>(shared_from_this());
}

UnsignedRational InternalProject::editRate() const {
  ReadLock lock(*mutex());
  return editRate_;
}

// ---- Commands

template <typename Tell>
void InternalProject::tellObservers(Tell const& tell) const {
  commandObservers_.forEach(tell);
}

template <typename Road, typename Refused>
decltype(auto) InternalProject::guardedRoad(Road const& road, Refused const& refused) {
  // The history would refuse the step too, but only once the step had begun to run.
  if (std::exception_ptr const failure = commandHistory_->fatalFailure()) {
    refused();
    std::rethrow_exception(failure);
  }
  try {
    return road();
  } catch (OrvantaFatalException const&) {
    // The history has it already when it left one of the history's steps; one of the road's own
    // (a failed rollback, an update command) it keeps now. Nothing is allocated: the exception in
    // flight is shared.
    commandHistory_->keepFatalFailure(std::current_exception());
    throw;
  }
}

bool InternalProject::execute(std::shared_ptr<Command> command) {
  // Declared before the lock, so released after it: a host that lets go of the project from an
  // observer leaves it alive until the call is over.
  std::shared_ptr<InternalProject const> const self = shared_from_this();
  tellObservers([&command](CommandObserver& observer) { observer.beginCommand(command); });
  ProjectWriter::Lock const lock(*mutex());
  return guardedRoad(
      [&]() ORVANTA_UNDER_WRITE_LOCK {
        CommandHistoryState const saved = commandState();
        // Made before the command runs, so that neither it nor its rollback needs memory to
        // read.
        ProjectReadLock::ShareScope const reads(weakSelf());
        bool result = false;
        std::exception_ptr failure;
        {
          detail::CommandScope scope(*updateQueue_);
          try {
            result = commandHistory_->execute(std::move(command));
            if (combineNext_) {
              commandHistory_->combineLastCommands();
              combineNext_ = false;
            }
            scope.end();
          } catch (std::exception const&) {
            failure = std::current_exception();
            scope.endDroppingFailures();
          }
        }
        if (failure != nullptr) {
          rollBack(saved, failure);
        }
        tellObservers([](CommandObserver& observer) { observer.endCommand(); });
        return result;
      },
      [this] { tellObservers([](CommandObserver& observer) { observer.commandFailed(); }); });
}

void InternalProject::rollBack(CommandHistoryState const& saved, std::exception_ptr failure) {
  // After the fatal failure the history kept from the command, it would refuse the restore.
  if (commandHistory_->fatalFailure() == nullptr) {
    try {
      restoreHistory(saved);
    } catch (std::exception const&) {
      tellObservers([](CommandObserver& observer) { observer.commandFailed(); });
      detail::throwFailedRollback();
    }
  }
  tellObservers([](CommandObserver& observer) { observer.commandFailed(); });
  std::rethrow_exception(failure);
}

bool InternalProject::update(std::shared_ptr<UpdateCommand> command) {
  updateQueue_->push(std::move(command));
  return true;
}

void InternalProject::undo() {
  runHistoryStep(&CommandHistory::undo);
}

void InternalProject::redo() {
  runHistoryStep(&CommandHistory::redo);
}

void InternalProject::runHistoryStep(void (CommandHistory::*step)()) {
  // See `execute`.
  std::shared_ptr<InternalProject const> const self = shared_from_this();
  tellObservers([](CommandObserver& observer) { observer.beginCommand(nullptr); });
  ProjectWriter::Lock const lock(*mutex());
  guardedRoad(
      [&]() ORVANTA_UNDER_WRITE_LOCK {
        ProjectReadLock::ShareScope const reads(weakSelf());
        {
          detail::CommandScope scope(*updateQueue_);
          ((*commandHistory_).*step)();
          scope.end();
        }
        tellObservers([](CommandObserver& observer) { observer.endCommand(); });
      },
      [] {});
}

void InternalProject::combineLastCommands() {
  ProjectWriter::Lock const lock(*mutex());
  guardedRoad([this]() ORVANTA_UNDER_WRITE_LOCK { commandHistory_->combineLastCommands(); }, [] {});
}

void InternalProject::combineNextCommand() {
  combineNext_ = true;
}

CommandHistoryState InternalProject::commandState() const {
  ReadLock lock(*mutex());
  return commandHistory_->state();
}

void InternalProject::restoreCommandState(CommandHistoryState const& state) {
  // See `execute`.
  std::shared_ptr<InternalProject const> const self = shared_from_this();
  ProjectWriter::Lock const lock(*mutex());
  guardedRoad([&]() ORVANTA_UNDER_WRITE_LOCK { restoreHistory(state); }, [] {});
}

void InternalProject::restoreHistory(CommandHistoryState const& state) {
  // Under the write lock. Within `execute`, the command's own: nothing is allocated.
  ProjectReadLock::ShareScope const reads(weakSelf());
  detail::CommandScope scope(*updateQueue_);
  commandHistory_->restoreState(state);
  scope.endDelay();
  tellObservers([](CommandObserver& observer) { observer.commandStateRestored(); });
  scope.endScope();
}

void InternalProject::attachCommandObserver(CommandObserver* observer) {
  commandObservers_.attach(observer);
}

void InternalProject::detachCommandObserver(CommandObserver* observer) {
  commandObservers_.detach(observer);
}

void InternalProject::beginFakeExecute() {
  if (fakeExecuteScope_ == nullptr) {
    fakeExecuteScope_ =
        std::make_unique<UpdateQueue::UpdateScope>(updateQueue_->startUpdateScope());
  }
}

void InternalProject::endFakeExecute() {
  std::unique_ptr<UpdateQueue::UpdateScope> const scope = std::move(fakeExecuteScope_);
  // Without the write lock, on the thread that runs the commands (see the road above).
  ProjectWriter::Claim const writer;
  guardedRoad(
      [&scope] {
        if (scope != nullptr) {
          scope->end();
        }
      },
      // The scope ends with nothing left to run.
      [this] { updateQueue_->clear(); });
}

UpdateQueue::UpdateScope InternalProject::startUpdateScope() {
  return updateQueue_->startUpdateScope();
}

UpdateQueue::IgnoreScope InternalProject::startIgnoreUpdateScope() {
  return updateQueue_->startIgnoreScope();
}

void InternalProject::setCommandHandler(CommandHandler* handler) {
  commandHistory_->setHandler(handler);
}

// ---- What the project owns

std::shared_ptr<SourceBin> InternalProject::sourceBin() {
  ReadLock lock(*mutex());
  return sourceBin_;
}

std::shared_ptr<CommandHistory> InternalProject::commandHistory() {
  ReadLock lock(*mutex());
  return commandHistory_;
}

std::shared_ptr<ClipBoard> InternalProject::clipBoard() {
  ReadLock lock(*mutex());
  return clipBoard_;
}

// ---- The parsing project

std::shared_ptr<Project> InternalProject::parsingProject(
    std::shared_ptr<Timeline const> timeline, std::shared_ptr<SourceBin const> sourceBin) {
  if (parsing_ == nullptr) {
    std::shared_ptr<InternalProject> parsing = create(editRate_);
    parsing->mutex_ = mutex_;
    parsing->commandHistory_->setProjectLock(mutex_);
    parsing_ = std::move(parsing);
  }
  parsing_->timeline_ = detail::mutableOf(timeline);
  parsing_->sourceBin_ = detail::mutableOf(sourceBin);
  return parsing_;
}

// ---- XML

void InternalProject::xmlName(XMLOptions& options) const {
  options.writeName("Project");
}

void InternalProject::xmlAttributes(XMLOptions& options) const {
  ReadLock lock(*mutex());
  options.attribute("editRate", editRate_);
  options.attribute("version", version_);
}

void InternalProject::xmlBody(XMLOptions& options, int indentation) const {
  // The document is read under one guard of the project's read lock: the guards of the
  // objects written find it held and take no lock of their own. A project that no shared
  // pointer owns has no guard to give; it holds its lock plainly.
  std::weak_ptr<InternalProject const> const self = weak_from_this();
  if (self.expired()) {
    ReadLock lock(*mutex());
    writeBody(options, indentation);
    return;
  }
  ProjectReadLock lock(self);
  writeBody(options, indentation);
}

void InternalProject::writeBody(XMLOptions& options, int indentation) const {
  // Escaped like every text, although no operation sets them yet.
  XmlElement(options, indentation, "Author").text(author_);
  XmlElement(options, indentation, "Comment").text(comment_);
  XmlElement(options, indentation, "System").text(system_);
  if (sourceBin_ != nullptr) {
    sourceBin_->toXML(options, indentation, {});
  }
  if (timeline_ != nullptr) {
    timeline_->toXML(options, indentation, {});
  }
}

}  // namespace Orvanta
