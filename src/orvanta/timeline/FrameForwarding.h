#pragma once

#include <memory>

#include "orvanta/effects/functions/CompositionFrame.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"

namespace Orvanta {

// The frame side of a holder of the composition frame's width and height (the timeline and its
// visual mixer, which share the two attributes), written once: each accessor answers the
// attribute itself, shared with the caller, the const forms under the project's read lock, the
// mutable forms without a lock. The const forms are the holder's `CompositionFrame`, as the
// edge functions that move a media across the frame read it.
//
// `Holder` derives from it and from `ProjectBound` (whose `projectMutex` is the project the
// reads lock), keeps the attributes as the members `width_` and `height_` (shared pointers,
// never null) and befriends this class:
//
//   class VisualMixer : ..., public FrameForwarding<VisualMixer>
//
// The holder's header declares its specialisation `extern`; FrameForwarding.cpp instantiates it.
template <typename Holder>
class ORVANTA_EXPORT FrameForwarding : public CompositionFrame {
 public:
  // The attributes themselves, without a lock.
  std::shared_ptr<Attribute<float>> attributeWidth();
  std::shared_ptr<Attribute<float>> attributeHeight();
  // The same under the project's read lock: the holder's `CompositionFrame`.
  std::shared_ptr<Attribute<float> const> attributeWidth() const override;
  std::shared_ptr<Attribute<float> const> attributeHeight() const override;

 protected:
  FrameForwarding() = default;
  FrameForwarding(FrameForwarding const&) = default;
  FrameForwarding& operator=(FrameForwarding const&) = delete;
  ~FrameForwarding() override = default;

 private:
  // The holder's `attribute`, read under the project's read lock.
  std::shared_ptr<Attribute<float> const> lockedRead(
      std::shared_ptr<Attribute<float>> Holder::*attribute) const;
};

}  // namespace Orvanta
