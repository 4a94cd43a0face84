/*
 * Hands out the width and height attributes kept by the derived timeline or visual mixer, reached
 * by casting `this` to `Holder`.
 */
#include "orvanta/timeline/FrameForwarding.h"

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

// Takes a pointer to the member rather than the shared pointer itself, so that the member is read
// only once the lock is held.
template <typename Holder>
std::shared_ptr<Attribute<float> const> FrameForwarding<Holder>::lockedRead(
    std::shared_ptr<Attribute<float>> Holder::*attribute) const {
  Holder const& holder = static_cast<Holder const&>(*this);
  ProjectReadLock lock(holder.projectMutex());
  return holder.*attribute;
}

template <typename Holder>
std::shared_ptr<Attribute<float>> FrameForwarding<Holder>::attributeWidth() {
  return static_cast<Holder&>(*this).width_;
}

template <typename Holder>
std::shared_ptr<Attribute<float>> FrameForwarding<Holder>::attributeHeight() {
  return static_cast<Holder&>(*this).height_;
}

template <typename Holder>
std::shared_ptr<Attribute<float> const> FrameForwarding<Holder>::attributeWidth() const {
  return lockedRead(&Holder::width_);
}

template <typename Holder>
std::shared_ptr<Attribute<float> const> FrameForwarding<Holder>::attributeHeight() const {
  return lockedRead(&Holder::height_);
}

// Placed after the definitions, as only members defined by then are emitted.
template class FrameForwarding<Timeline>;
template class FrameForwarding<VisualMixer>;

}  // namespace Orvanta
