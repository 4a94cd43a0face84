/*
 * Checks a container whose kind, given at construction, decides whether the newest or the oldest
 * element comes out first.
 */
#include "orvanta/commands/StackOrQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/media/kinds/TextBox.h"
#include "support/commands/CommandScene.h"

namespace Orvanta {
namespace {

using Waiting = StackOrQueue<std::shared_ptr<Media const>>;

// Empties the container and returns the elements in the order they came out; top() is read before
// each pop().
std::vector<std::shared_ptr<Media const>> drained(Waiting& waiting) {
  std::vector<std::shared_ptr<Media const>> taken;
  for (; !waiting.empty(); waiting.pop()) {
    taken.push_back(waiting.top());
  }
  return taken;
}

TEST(StackOrQueueTest, TheKindChoosesLastInFirstOutOrFirstInFirstOut) {
  testing::CommandScene const scene;
  std::shared_ptr<Media const> const first = scene.box(10);
  std::shared_ptr<Media const> const second = scene.box(10);
  for (int const kind : {Waiting::kStack, Waiting::kQueue, 7}) {
    SCOPED_TRACE(kind);
    Waiting waiting(kind);
    waiting.push(first);
    waiting.push(second);
    EXPECT_EQ(waiting.size(), 2U);
    using List = std::vector<std::shared_ptr<Media const>>;
    // Only kQueue is expected to give first, second. The bare 7 goes with kStack and gives second,
    // first.
    List const expected = kind == Waiting::kQueue ? List{first, second} : List{second, first};
    EXPECT_EQ(drained(waiting), expected);
    // Popping nothing does nothing.
    waiting.pop();
    EXPECT_TRUE(waiting.empty());
  }
}

}  // namespace
}  // namespace Orvanta
