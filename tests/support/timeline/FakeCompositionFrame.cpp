#include "support/timeline/FakeCompositionFrame.h"

namespace Orvanta::testing {

FakeCompositionFrame::FakeCompositionFrame(std::weak_ptr<ThreadSafe const> project, float width,
                                           float height)
    : width_(std::make_shared<Attribute<float>>(width, project)),
      height_(std::make_shared<Attribute<float>>(height, project)) {}

std::shared_ptr<Attribute<float> const> FakeCompositionFrame::attributeWidth() const {
  return width_;
}

std::shared_ptr<Attribute<float> const> FakeCompositionFrame::attributeHeight() const {
  return height_;
}

}  // namespace Orvanta::testing
