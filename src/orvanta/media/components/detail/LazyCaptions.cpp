/*
 * Makes a media's captions on first request and keeps them. One small mutex covers the check, the
 * generating and the storing in `madeOnce`, so a second caller waits and then finds the captions
 * the first one stored. Copying and replacing the generator hold it only to move pointers.
 */
#include "orvanta/media/components/detail/LazyCaptions.h"

#include <mutex>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/CaptionsParameterGenerator.h"

namespace Orvanta::detail {

LazyCaptions::LazyCaptions() : generator_(emptyCaptionsGenerator()) {}

LazyCaptions::LazyCaptions(LazyCaptions const& other, Scalable const* owner) {
  std::shared_ptr<CaptionsParameterGenerator> otherGenerator;
  std::shared_ptr<LeftParameter<CaptionData>> otherCaptions;
  {
    // Both pointers are taken in one hold, so they belong to the same moment; the cloning below
    // runs with the guard free.
    std::lock_guard<SmallMutex> const guard(other.guard_);
    otherGenerator = other.generator_;
    otherCaptions = other.captions_;
  }
  // Pointer identity picks the case. A null generator matches neither branch and stays null in the
  // copy, whose `madeOnce` then throws unless captions were copied too.
  if (otherGenerator == emptyCaptionsGenerator()) {
    generator_ = std::move(otherGenerator);
  } else if (otherGenerator != nullptr) {
    generator_.reset(otherGenerator->clone());
  }
  if (otherCaptions != nullptr) {
    captions_ = std::shared_ptr<LeftParameter<CaptionData>>(otherCaptions->clone());
    captions_->setScalable(owner);
  }
}

LazyCaptions::~LazyCaptions() = default;

std::shared_ptr<LeftParameter<CaptionData>> LazyCaptions::madeOnce(
    Media const* owner, std::weak_ptr<ThreadSafe const> const& projectMutex) const {
  std::lock_guard<SmallMutex> const guard(guard_);
  if (captions_ == nullptr) {
    if (generator_ == nullptr) {
      throw OrvantaException("trying to make captions without a captions parameter generator");
    }
    // If this throws, `captions_` is still null, so the next request runs the generator again.
    captions_ = generator_->generate(owner, projectMutex);
  }
  return captions_;
}

std::shared_ptr<LeftParameter<CaptionData>> LazyCaptions::current() const {
  std::lock_guard<SmallMutex> const guard(guard_);
  return captions_;
}

void LazyCaptions::setGenerator(std::shared_ptr<CaptionsParameterGenerator> generator) const {
  {
    std::lock_guard<SmallMutex> const guard(guard_);
    generator_.swap(generator);
  }
  // The generator replaced dies here, outside the guard.
}

void LazyCaptions::release() noexcept {
  if (captions_ != nullptr) {
    captions_->setScalable(nullptr);
  }
}

}  // namespace Orvanta::detail
