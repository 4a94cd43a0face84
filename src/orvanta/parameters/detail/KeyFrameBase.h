#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::detail {

template <typename K>
class KeyFrameHold;

// The part of a keyframe that does not depend on its value type: its time, its lead-in, its
// project lock and its metadata, and the name and body of its "Keyframe" element.
// `KeyFrame<T>` derives from it, and a parameter's keyframe store works through it on the
// keyframes of every value type. See `KeyFrame` for the behaviour.
//
// Exported although internal: it is the base of every public `KeyFrame`, whose members a host
// calls and whose type information names it.
class ORVANTA_EXPORT KeyFrameBase : public MetaDataOwner, public Cloneable {
 public:
  KeyFrameBase& operator=(KeyFrameBase const&) = delete;
  ~KeyFrameBase() override;

  RationalTime time() const { return time_; }
  void setTime(RationalTime time) { time_ = time; }

  RationalTime leadInLength() const { return leadInLength_; }
  void setLeadInLength(RationalTime leadInLength) { leadInLength_ = leadInLength; }

  // Whether a parameter stores this keyframe (holds it: `KeyFrameHold`). A keyframe is stored by
  // one parameter at a time: the others refuse it (`requireStorable`).
  bool held() const { return holds_.load(std::memory_order_relaxed) != 0; }

  [[nodiscard]] KeyFrameBase* clone() const override = 0;
  // The same copy, owned by a shared pointer made with it in one allocation.
  virtual std::shared_ptr<KeyFrameBase> sharedCopy() const = 0;

  void xmlName(XMLOptions& options) const override;
  // The metadata block.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  KeyFrameBase(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
               RationalTime leadInLength);
  // Copies the time, the lead-in and the project lock, and clones the metadata; the copy is
  // held by no parameter.
  KeyFrameBase(KeyFrameBase const& other);

 private:
  template <typename K>
  friend class KeyFrameHold;
  // Binds the keyframes it stores, with their metadata, to the project their parameter moves to.
  friend class KeyFrameStore;

  RationalTime time_;
  RationalTime leadInLength_;
  // The holds of it that live. Changed by the writer, and by a reader that makes the object of a
  // keyframe kept as plain data before anyone else sees it; parameters of another project may
  // let go of theirs on any thread meanwhile, hence atomic.
  std::atomic<std::uint32_t> holds_{0};
};

// A parameter's hold on a keyframe object it stores: while a hold lives, the keyframe is held
// (`KeyFrameBase::held`). Moving a hold hands it on; copying one makes a second hold (a store's
// snapshot, kept while an edit of several steps may still put it back). An empty hold holds
// nothing.
template <typename K>
class KeyFrameHold {
 public:
  KeyFrameHold() = default;
  explicit KeyFrameHold(std::shared_ptr<K> keyFrame) noexcept : keyFrame_(std::move(keyFrame)) {
    count(true);
  }
  KeyFrameHold(KeyFrameHold const& other) noexcept : keyFrame_(other.keyFrame_) { count(true); }
  KeyFrameHold(KeyFrameHold&& other) noexcept : keyFrame_(std::move(other.keyFrame_)) {}
  KeyFrameHold& operator=(KeyFrameHold other) noexcept {
    std::swap(keyFrame_, other.keyFrame_);
    return *this;
  }
  ~KeyFrameHold() { count(false); }

  K* get() const noexcept { return keyFrame_.get(); }
  K* operator->() const noexcept { return keyFrame_.get(); }
  std::shared_ptr<K> const& shared() const noexcept { return keyFrame_; }
  explicit operator bool() const noexcept { return keyFrame_ != nullptr; }

  // Ends the hold and hands out the keyframe, which no longer counts it; the hold is empty.
  std::shared_ptr<K> letGo() noexcept {
    count(false);
    return std::exchange(keyFrame_, nullptr);
  }

 private:
  // One hold more (`more`) or less of the keyframe, if any.
  void count(bool more) const noexcept {
    if (KeyFrameBase* const keyFrame = keyFrame_.get()) {
      if (more) {
        keyFrame->holds_.fetch_add(1, std::memory_order_relaxed);
      } else {
        keyFrame->holds_.fetch_sub(1, std::memory_order_relaxed);
      }
    }
  }

  std::shared_ptr<K> keyFrame_;
};

// Refuses, before any change, a keyframe that the parameter `holder` may not store: one not bound
// to `holder`'s live project, with `OrvantaException` "keyframe doesn't belong to project" (it
// would leave the document depending on that project, and that project's edits of it would
// change this one's document); and one that a parameter holds, unless it is `replacing` (the
// keyframe it takes the place of), with `KeyFrameException` at `time` (two parameters would share
// it, and an edit through one would change the other unseen).
void requireStorable(KeyFrameBase const& keyFrame, ProjectBound const& holder, RationalTime time,
                     KeyFrameBase const* replacing);

}  // namespace Orvanta::detail
