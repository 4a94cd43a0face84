#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/RefCounter.h"

namespace Orvanta {

// Intrusive counted pointer to an object with a `RefCounter` base, possibly empty. Taking a
// non-null object and copying retain it; destruction and reassignment release it, and the last
// release deletes it. `refcount_ptr<T const>` and `refcount_ptr<T>` share the object's count.
//
// An object made with a count of 0 is deleted when the first pointer to it lets go, so hold a
// `refcount_ptr` to a new object before handing it to code that may take and drop its own.
template <typename T>
class ORVANTA_EXPORT refcount_ptr {
 public:
  using element_type = T;

  refcount_ptr() noexcept = default;
  refcount_ptr(std::nullptr_t) noexcept {}
  explicit refcount_ptr(T* object) : object_(object) { retain(); }

  refcount_ptr(refcount_ptr const& other) : object_(other.object_) { retain(); }
  refcount_ptr(refcount_ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  template <typename U>
  requires std::convertible_to<U*, T*> refcount_ptr(refcount_ptr<U> const& other)
      : object_(other.get()) {
    retain();
  }

  template <typename U>
  requires std::convertible_to<U*, T*> refcount_ptr(refcount_ptr<U>&& other)
  noexcept : object_(other.detach()) {}

  ~refcount_ptr() {
    if (object_ != nullptr) {
      object_->release();
    }
  }

  refcount_ptr& operator=(refcount_ptr const& other) {
    refcount_ptr(other).swap(*this);
    return *this;
  }
  refcount_ptr& operator=(refcount_ptr&& other) noexcept {
    refcount_ptr(std::move(other)).swap(*this);
    return *this;
  }
  template <typename U>
  requires std::convertible_to<U*, T*> refcount_ptr& operator=(refcount_ptr<U> const& other) {
    refcount_ptr(other).swap(*this);
    return *this;
  }
  refcount_ptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Lets go of the current object and takes `object` (retaining it when not null).
  void reset(T* object = nullptr) { refcount_ptr(object).swap(*this); }
  void swap(refcount_ptr& other) noexcept { std::swap(object_, other.object_); }

  T* get() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

 private:
  template <typename U>
  friend class refcount_ptr;

  // Hands the object over without releasing it.
  T* detach() noexcept { return std::exchange(object_, nullptr); }

  void retain() const {
    if (object_ != nullptr) {
      object_->retain();
    }
  }

  T* object_ = nullptr;
};

template <typename T, typename U>
bool operator==(refcount_ptr<T> const& a, refcount_ptr<U> const& b) noexcept {
  return a.get() == b.get();
}

template <typename T>
bool operator==(refcount_ptr<T> const& a, std::nullptr_t) noexcept {
  return a.get() == nullptr;
}

}  // namespace Orvanta
