#include "orvanta/model/DecoratedCloneable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/model/sharedClone.h"

namespace Orvanta {
namespace {

// A media in miniature: cloned through its decorated part, owned with a weak self-reference,
// with a child that a completed copy points back at itself.
class Clip : public DecoratedCloneable<Clip>, public std::enable_shared_from_this<Clip> {
 public:
  explicit Clip(std::string name) : name(std::move(name)) {}

  DecoratedCloneable* clone() const override { return new Clip(*this); }
  void setupSharedClone(std::shared_ptr<Clip> const& copy) const override {
    copy->childParent = copy;
    DecoratedCloneable::setupSharedClone(copy);
  }

  std::string name;
  std::weak_ptr<Clip> childParent;
};

// Records what it is told.
class Recorder : public CloneDecorator<Clip> {
 public:
  void decorateClone(Clip const& original, std::shared_ptr<Clip> const& copy) const override {
    told.emplace_back(&original, copy.get());
  }
  mutable std::vector<std::pair<Clip const*, Clip const*>> told;
};

TEST(DecoratedCloneable, ASharedCloneIsOwnedCompletedAndReportedToTheDecorator) {
  auto const original = std::make_shared<Clip>("a");
  auto const recorder = std::make_shared<Recorder>();
  original->setCloneDecorator(recorder);

  std::shared_ptr<Clip> const copy = sharedClone(std::shared_ptr<Clip const>(original));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name, "a");
  EXPECT_EQ(copy->shared_from_this(), copy);
  EXPECT_EQ(copy->childParent.lock(), copy);
  EXPECT_EQ(recorder->told,
            (std::vector<std::pair<Clip const*, Clip const*>>{{original.get(), copy.get()}}));

  // The copy starts without decorator: cloning it tells nobody.
  EXPECT_EQ(copy->cloneDecorator(), nullptr);
  auto const second = sharedClone(*copy);
  EXPECT_EQ(second->childParent.lock(), second);
  EXPECT_EQ(recorder->told.size(), 1u);

  original->setCloneDecorator(nullptr);
  sharedClone(*original);
  EXPECT_EQ(recorder->told.size(), 1u);
  EXPECT_EQ(sharedClone(std::shared_ptr<Clip>()), nullptr);
}

}  // namespace
}  // namespace Orvanta
