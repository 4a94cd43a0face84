#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/detail/KeyFrameStore.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// A parameter's keyframes of values of type T by time, in ascending order: the typed face of
// the untyped store (`detail::KeyFrameStore`, which says how the keyframes are kept). Values
// of at most 8 trivially copyable bytes (int, float, double) are kept as plain data until a
// keyframe is asked for as an object.
//
// No lock of its own: the parameter reads it under the project's read lock and changes it
// under the write lock; only `keyFrame`, which may make an object, is safe for readers on
// several threads at once.
template <typename T>
class ORVANTA_EXPORT KeyFrameMap : public detail::KeyFrameStore {
 public:
  // Whether keyframes of T are kept as plain data until asked for.
  static constexpr bool kPlain = std::is_trivially_copyable_v<T> &&
                                 sizeof(T) <= Entry::kPlainSize && alignof(T) <= alignof(double);

  KeyFrameMap();
  // Copies of the other's keyframes: the copy shares no keyframe with it.
  KeyFrameMap(KeyFrameMap const& other) = default;
  KeyFrameMap& operator=(KeyFrameMap const&) = delete;
  ~KeyFrameMap();

  // Stores `keyFrame` itself under `time`, which holds none.
  void emplace(RationalTime time, std::shared_ptr<KeyFrame<T>> keyFrame) {
    insert(time, std::move(keyFrame));
  }
  // Stores a new keyframe (bound to `project`) under `time`, which holds none. Throws as the
  // `KeyFrame` constructor for a double that is a NaN or an infinity, storing nothing.
  void emplace(RationalTime time, T const& value, RationalTime leadInLength,
               std::weak_ptr<ThreadSafe const> const& project);

  // A stored keyframe as read once: its time, value, lead-in and own interpolater, from its
  // object or from its plain data. Valid as long as the entry is unchanged. Its members are
  // forced inline, as the store's accessors are: the compilers call them out of line (through
  // the library's own symbol table) from the large typed functions that read them.
  class Stored {
   public:
    [[gnu::always_inline]] explicit Stored(Slot const& slot)
        : slot_(&slot), keyFrame_(static_cast<KeyFrame<T> const*>(object(slot))) {}
    [[gnu::always_inline]] explicit Stored(const_iterator entry) : Stored(*entry) {}

    [[gnu::always_inline]] RationalTime time() const {
      return keyFrame_ != nullptr ? keyFrame_->time() : slot_->first;
    }
    [[gnu::always_inline]] T const& value() const {
      if constexpr (kPlain) {
        if (keyFrame_ == nullptr) {
          return *std::launder(static_cast<T const*>(plainValue(*slot_)));
        }
      }
      return keyFrame_->value();
    }
    [[gnu::always_inline]] RationalTime leadInLength() const {
      return keyFrame_ != nullptr ? keyFrame_->leadInLength() : plainLeadInLength(*slot_);
    }
    // Null when it has none (always for plain data). Read in place, sharing no ownership:
    // valid as long as the keyframe keeps it.
    [[gnu::always_inline]] Interpolater<T> const* ownInterpolater() const {
      return keyFrame_ != nullptr ? keyFrame_->interpolater_.get() : nullptr;
    }

   private:
    Slot const* slot_;
    KeyFrame<T> const* keyFrame_;
  };

  // The keyframe's value.
  [[gnu::always_inline]] static T const& value(const_iterator entry) {
    return Stored(entry).value();
  }
  [[gnu::always_inline]] static T const& value(Slot const& slot) { return Stored(slot).value(); }
  // Sets the keyframe's value in place. Throws as `KeyFrame::setValue` for a double that is a
  // NaN or an infinity, keeping the value.
  void setValue(iterator entry, T const& value);

  // The keyframe as an object, made on first use (bound to `project`).
  std::shared_ptr<KeyFrame<T>> keyFrame(const_iterator entry,
                                        std::weak_ptr<ThreadSafe const> const& project) const {
    return std::static_pointer_cast<KeyFrame<T>>(
        KeyFrameStore::keyFrame(entry, project, plainValueType()));
  }
  // Stores `keyFrame` in the entry in place of its keyframe and sets its time to the entry's;
  // returns the keyframe replaced (made an object bound to `project` when it was plain data).
  std::shared_ptr<KeyFrame<T>> replace(iterator entry, std::shared_ptr<KeyFrame<T>> keyFrame,
                                       std::weak_ptr<ThreadSafe const> const& project) {
    return std::static_pointer_cast<KeyFrame<T>>(
        KeyFrameStore::replace(entry, std::move(keyFrame), project, plainValueType()));
  }
  // Takes the entry out and returns its keyframe (made an object bound to `project` when it
  // was plain data).
  std::shared_ptr<KeyFrame<T>> take(iterator entry,
                                    std::weak_ptr<ThreadSafe const> const& project) {
    return std::static_pointer_cast<KeyFrame<T>>(
        KeyFrameStore::take(entry, project, plainValueType()));
  }

  // Nothing when empty. Otherwise "<Keyframes>" at `indentation`, each keyframe's element in
  // time order at the same indentation, and "</Keyframes>". A keyframe kept as plain data is
  // written as its object would be, numbered by its entry's address.
  void writeXML(XMLOptions& options, int indentation) const {
    KeyFrameStore::writeXML(options, indentation, plainValueType());
  }

 private:
  static detail::PlainValueType const* plainValueType();
};

#define ORVANTA_EXTERN_KEYFRAME_MAP(T) extern template class ORVANTA_EXPORT KeyFrameMap<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_KEYFRAME_MAP)
#undef ORVANTA_EXTERN_KEYFRAME_MAP

}  // namespace Orvanta
