#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

class Media;

// Items waiting in an order chosen at construction: items are always taken from the back, and
// the push strategy puts a new item at the back (a stack: last in, first out) or at the front
// (a queue: first in, first out). A ripple move waits its media here so that each move goes
// toward room its predecessor has already left.
//
//   StackOrQueue<int> waiting(StackOrQueue<int>::kQueue);
//   waiting.push(1); waiting.push(2);  // top() is 1
template <typename T>
class ORVANTA_EXPORT StackOrQueue : public OrvObject {
 public:
  // Where `push` puts an item into the container.
  class PushFunc {
   public:
    virtual ~PushFunc() = default;
    virtual void push(std::deque<T>& items, T item) const = 0;
  };
  // At the back.
  class StackPush final : public PushFunc {
   public:
    void push(std::deque<T>& items, T item) const override;
  };
  // At the front.
  class QueuePush final : public PushFunc {
   public:
    void push(std::deque<T>& items, T item) const override;
  };

  // The kind that selects the queue strategy; every other kind, such as `kStack`, selects the
  // stack strategy.
  static constexpr int kQueue = 1;
  static constexpr int kStack = 0;

  explicit StackOrQueue(int kind);

  void push(T item);
  // The item at the back; the container must not be empty.
  T const& top() const { return items_.back(); }
  // Removes the item at the back; nothing when the container is empty.
  void pop();
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  std::deque<T> items_;
  std::unique_ptr<PushFunc const> pushFunc_;
};

extern template class ORVANTA_EXPORT StackOrQueue<std::shared_ptr<Media const>>;

}  // namespace Orvanta
