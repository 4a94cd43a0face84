#include "orvanta/media/components/MediaMarkers.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using Dangling = DanglingWeakPtrException<ThreadSafe const>;

// The read rule is the holder's: once the project is gone, a holder that reads its toc and quiz
// under the project's read lock refuses, and one that reads them without keeps answering.
TEST(MediaMarkers, EachHolderReadsItsTocAndQuizUnderItsOwnRule) {
  auto project = std::make_shared<testing::FakeProject>();
  auto const effect = std::make_shared<MixerEffect>(50, project);
  auto const box = std::make_shared<TextBox>("text", 100, 320.0F, 40.0F, project);
  project.reset();

  EXPECT_THROW(std::as_const(*effect).toc(), Dangling);
  EXPECT_THROW(std::as_const(*effect).quiz(), Dangling);
  EXPECT_NE(effect->toc(), nullptr);
  EXPECT_NE(effect->quiz(), nullptr);
  EXPECT_NE(std::as_const(*effect).identAttribute(), nullptr);

  EXPECT_EQ(std::as_const(*box).toc(), box->toc());
  EXPECT_EQ(std::as_const(*box).quiz(), box->quiz());
  EXPECT_NE(std::as_const(*box).identAttribute(), nullptr);
}

}  // namespace
}  // namespace Orvanta
