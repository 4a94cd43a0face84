#pragma once

#include <memory>

#include "orvanta/effects/functions/CompositionFrame.h"
#include "orvanta/model/Attribute.h"

namespace Orvanta::testing {

// A composition frame of a given width and height, standing in for the timeline:
//
//   auto frame = std::make_shared<FakeCompositionFrame>(project, 640, 480);
class FakeCompositionFrame : public CompositionFrame {
 public:
  FakeCompositionFrame(std::weak_ptr<ThreadSafe const> project, float width, float height);

  std::shared_ptr<Attribute<float> const> attributeWidth() const override;
  std::shared_ptr<Attribute<float> const> attributeHeight() const override;

 private:
  std::shared_ptr<Attribute<float>> width_;
  std::shared_ptr<Attribute<float>> height_;
};

}  // namespace Orvanta::testing
