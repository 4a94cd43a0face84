/*
 * Supplies the two push strategies and the choice between them; pop works on the back whichever
 * was chosen. Pushing 1 then 2 gives the deque 1, 2 for a stack and 2, 1 for a queue.
 */
#include "orvanta/commands/StackOrQueue.h"

#include <utility>

namespace Orvanta {

template <typename T>
void StackOrQueue<T>::StackPush::push(std::deque<T>& items, T item) const {
  items.push_back(std::move(item));
}

template <typename T>
void StackOrQueue<T>::QueuePush::push(std::deque<T>& items, T item) const {
  items.push_front(std::move(item));
}

template <typename T>
StackOrQueue<T>::StackOrQueue(int kind)
    : pushFunc_(kind == kQueue ? std::unique_ptr<PushFunc const>(std::make_unique<QueuePush>())
                               : std::make_unique<StackPush>()) {}

template <typename T>
void StackOrQueue<T>::push(T item) {
  pushFunc_->push(items_, std::move(item));
}

template <typename T>
void StackOrQueue<T>::pop() {
  // Calling pop_back on an empty deque is undefined, hence the guard.
  if (!items_.empty()) {
    items_.pop_back();
  }
}

template class StackOrQueue<std::shared_ptr<Media const>>;

}  // namespace Orvanta
