#include "orvanta/project/UpdateQueue.h"

#include <exception>
#include <utility>

#include "orvanta/history/UpdateCommand.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/ProjectWriter.h"

namespace Orvanta {

UpdateQueue::UpdateScope::UpdateScope(UpdateQueue* queue)
    : queue_(queue), uncaughtExceptions_(std::uncaught_exceptions()) {
  ++queue_->updateDepth_;
}

UpdateQueue::UpdateScope::UpdateScope(UpdateScope const& other)
    : queue_(other.queue_), uncaughtExceptions_(std::uncaught_exceptions()) {
  if (queue_ != nullptr) {
    ++queue_->updateDepth_;
  }
}

UpdateQueue::UpdateScope::~UpdateScope() noexcept(false) {
  try {
    end();
  } catch (...) {
    if (std::uncaught_exceptions() > uncaughtExceptions_) {
      return;  // ending during unwinding: let the first exception through
    }
    throw;
  }
}

void UpdateQueue::UpdateScope::end() {
  UpdateQueue* const queue = std::exchange(queue_, nullptr);
  if (queue == nullptr) {
    return;
  }
  if (queue->updateDepth_ <= 1) {
    try {
      queue->flush();
    } catch (...) {
      // The scope stops counting all the same, so a later outermost scope runs the queue again.
      --queue->updateDepth_;
      throw;
    }
  }
  --queue->updateDepth_;
}

UpdateQueue::IgnoreScope::IgnoreScope(UpdateQueue* queue) : queue_(queue) {
  ++queue_->ignoreDepth_;
}

UpdateQueue::IgnoreScope::IgnoreScope(IgnoreScope const& other) : queue_(other.queue_) {
  ++queue_->ignoreDepth_;
}

UpdateQueue::IgnoreScope::~IgnoreScope() {
  if (queue_->ignoreDepth_ <= 1) {
    queue_->clear();
  }
  --queue_->ignoreDepth_;
}

UpdateQueue::UpdateQueue(CommandHandler* handler) : handler_(handler) {}

UpdateQueue::~UpdateQueue() = default;

UpdateQueue::UpdateScope UpdateQueue::startUpdateScope() {
  return UpdateScope(this);
}

UpdateQueue::IgnoreScope UpdateQueue::startIgnoreScope() {
  return IgnoreScope(this);
}

void UpdateQueue::push(std::shared_ptr<UpdateCommand> command) {
  if (command != nullptr && (updateDepth_ > 0 || ignoreDepth_ > 0)) {
    queue_.push_back(std::move(command));
  }
}

void UpdateQueue::flush() {
  // The commands run under the write lock of the command whose scope ends, or on the thread that
  // runs the commands when a host's scope or a fake execution ends: either way as the writer.
  ProjectWriter::Claim const writer;
  while (!queue_.empty()) {
    NotifyDelay delay;
    queue_.front()->execute(handler_);
    queue_.pop_front();
  }
}

void UpdateQueue::clear() {
  queue_.clear();
}

}  // namespace Orvanta
