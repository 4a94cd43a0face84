#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace Orvanta::detail {

// A shared object that exists only once somebody asks for it: made by the first reader that
// asks, and from then on the same object for everyone. Readers on several threads may ask at
// once: each that finds none makes one, and the first to publish wins; the others drop theirs
// unseen (so making must have no effect beyond the object it makes). Costs one pointer until
// made.
//
// Setting and copying run under the project's write lock (or in a constructor), with no
// reader on another thread.
template <typename T>
class MadeOnce {
 public:
  MadeOnce() = default;
  MadeOnce(MadeOnce const&) = delete;
  MadeOnce& operator=(MadeOnce const&) = delete;
  ~MadeOnce() { delete owner_.load(std::memory_order_relaxed); }

  // The object, or null while none is made.
  T* get() const {
    Owner const* const owner = owner_.load(std::memory_order_acquire);
    return owner != nullptr ? owner->object.get() : nullptr;
  }

  // The object as its owner holds it, or an empty pointer while none is made.
  std::shared_ptr<T> const& shared() const {
    static std::shared_ptr<T> const none;
    Owner const* const owner = owner_.load(std::memory_order_acquire);
    return owner != nullptr ? owner->object : none;
  }

  // The object as its owner holds it, or null while none is made: for a caller that makes it
  // out of line when there is none, so that its path to a made object is a load and a test.
  std::shared_ptr<T> const* find() const {
    Owner const* const owner = owner_.load(std::memory_order_acquire);
    return owner != nullptr ? &owner->object : nullptr;
  }

  // The object, made by `make()` (a `std::shared_ptr<T>`) when there is none yet.
  template <typename Make>
  std::shared_ptr<T> const& made(Make&& make) const {
    if (Owner const* const owner = owner_.load(std::memory_order_acquire)) {
      return owner->object;
    }
    auto fresh = std::make_unique<Owner>(Owner{std::forward<Make>(make)()});
    Owner* expected = nullptr;
    if (owner_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
      return fresh.release()->object;
    }
    return expected->object;
  }

  // Stores `object` (made already) in place of none.
  void set(std::shared_ptr<T> object) {
    owner_.store(new Owner{std::move(object)}, std::memory_order_release);
  }

 private:
  struct Owner {
    std::shared_ptr<T> object;
  };

  mutable std::atomic<Owner*> owner_{nullptr};
};

}  // namespace Orvanta::detail
