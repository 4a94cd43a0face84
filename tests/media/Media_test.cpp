/*
 * Checks how media behave under shared ownership: when they can hand out pointers to themselves,
 * and what cloning does with ownership and with the decorator set on the original.
 */
#include "orvanta/media/Media.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/model/CloneDecorator.h"
#include "orvanta/model/sharedClone.h"
#include "support/media/TestMedia.h"

namespace Orvanta {
namespace {

using testing::TestMedia;

// Remembers the last clone it was told of.
class RememberingDecorator : public CloneDecorator<Media> {
 public:
  void decorateClone(Media const& original, std::shared_ptr<Media> const& copy) const override {
    lastOriginal = &original;
    lastCopy = copy;
  }

  // Mutable because decorateClone is const. The original is kept as a bare address, for comparison
  // only, while lastCopy shares ownership of the clone.
  mutable Media const* lastOriginal = nullptr;
  mutable std::shared_ptr<Media> lastCopy;
};

TEST(Media, HandsOutSharedPointersToItselfOnceOwned) {
  TestMedia unowned;
  // No shared pointer owns a media on the stack, so there is nothing to share and the call throws.
  EXPECT_THROW(static_cast<Media&>(unowned).shared_from_this(), std::bad_weak_ptr);

  auto const media = std::make_shared<TestMedia>();
  std::shared_ptr<Media> const asMedia = media;
  EXPECT_EQ(asMedia->shared_from_this(), asMedia);
}

TEST(Media, ASharedCloneIsOwnedAndToldToTheDecorator) {
  auto const media = std::make_shared<TestMedia>();
  auto const decorator = std::make_shared<RememberingDecorator>();
  media->setCloneDecorator(decorator);

  std::shared_ptr<Media> const copy = sharedClone<Media>(*media);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, media);
  EXPECT_EQ(copy->shared_from_this(), copy);
  EXPECT_EQ(copy->trackRange(), media->trackRange());
  EXPECT_EQ(decorator->lastOriginal, media.get());
  EXPECT_EQ(decorator->lastCopy, copy);
  // The decorator stays with the original, so cloning the copy would not notify it.
  EXPECT_EQ(copy->cloneDecorator(), nullptr);
}

}  // namespace
}  // namespace Orvanta
