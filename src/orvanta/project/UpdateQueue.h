#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class CommandHandler;
class UpdateCommand;

// The project's deferred model updates. An update command pushed while an update scope (or an
// ignore scope) is open waits in the queue; the end of the outermost update scope runs the
// queue, each command once, in push order; the end of the outermost ignore scope drops it. A
// command pushed while no scope is open is dropped at once. The two kinds of scope count
// independently.
//
// No lock of its own: it is used under the project's write lock or from the thread that runs
// commands.
class ORVANTA_EXPORT UpdateQueue {
 public:
  // Counts one open update scope for as long as it (or each copy of it) lives. Its end runs the
  // queue when it is the outermost update scope. Must not outlive its queue.
  class ORVANTA_EXPORT UpdateScope {
   public:
    // Another open scope.
    UpdateScope(UpdateScope const& other);
    UpdateScope& operator=(UpdateScope const&) = delete;
    // Ends the scope unless `end` did. When it ends during the unwinding of another exception,
    // whatever the queue's run throws is swallowed, so the first exception keeps propagating.
    ~UpdateScope() noexcept(false);

    // Ends the scope now: when it is the outermost update scope the queue runs (`flush`) while
    // the scope still counts, then it stops counting. Whatever an update command throws passes
    // on, after the scope stopped counting. Nothing once the scope has ended.
    void end();

   private:
    friend class UpdateQueue;
    explicit UpdateScope(UpdateQueue* queue);

    UpdateQueue* queue_;  // null once ended
    int uncaughtExceptions_;
  };

  // Counts one open ignore scope for as long as it (or each copy of it) lives. Its end drops
  // every queued command, unrun, when it is the outermost ignore scope. Must not outlive its
  // queue.
  class ORVANTA_EXPORT IgnoreScope {
   public:
    IgnoreScope(IgnoreScope const& other);
    IgnoreScope& operator=(IgnoreScope const&) = delete;
    ~IgnoreScope();

   private:
    friend class UpdateQueue;
    explicit IgnoreScope(UpdateQueue* queue);

    UpdateQueue* queue_;
  };

  // An empty queue whose commands run with `handler` (not owned).
  explicit UpdateQueue(CommandHandler* handler);
  // Drops the queued commands without running them.
  ~UpdateQueue();

  UpdateQueue(UpdateQueue const&) = delete;
  UpdateQueue& operator=(UpdateQueue const&) = delete;

  [[nodiscard]] UpdateScope startUpdateScope();
  [[nodiscard]] IgnoreScope startIgnoreScope();

  // Queues `command` while a scope of either kind is open; otherwise (and for an empty
  // pointer) drops it unrun.
  void push(std::shared_ptr<UpdateCommand> command);

  // Runs the queue until it is empty: the front command's `execute` with the handler inside a
  // notification delay of its own (its answer is ignored), then it leaves the queue. Commands
  // pushed meanwhile join the end of the queue and run in the same flush. When a command
  // throws, its delay ends, it stays at the front and the exception passes on.
  void flush();

  // Drops the queued commands without running them.
  void clear();

  int updateDepth() const { return updateDepth_; }
  int ignoreDepth() const { return ignoreDepth_; }
  std::size_t size() const { return queue_.size(); }

 private:
  CommandHandler* handler_;
  std::deque<std::shared_ptr<UpdateCommand>> queue_;
  std::int32_t updateDepth_ = 0;
  std::int32_t ignoreDepth_ = 0;
};

}  // namespace Orvanta
