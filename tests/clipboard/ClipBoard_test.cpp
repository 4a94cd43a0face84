/*
 * Tests the clipboard's list of clippings, its XML form, its refusal of metadata and its behaviour
 * once the project has gone.
 */
#include "orvanta/clipboard/ClipBoard.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FakeProject;
using testing::writeXml;

class ClipBoardTest : public ::testing::Test {
 protected:
  std::shared_ptr<Clipping> clipping() { return Clipping::create(project); }

  // Declared before the board because members are initialised in order and the board is created
  // from the project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<ClipBoard> board = ClipBoard::create(project);
};

TEST_F(ClipBoardTest, ListsAClippingAsOftenAsAddedAndRemovesEveryEntryOfIt) {
  auto const kept = clipping();
  auto const twice = clipping();
  board->addClipping(twice);
  board->addClipping(kept);
  board->addClipping(twice);
  // Counts entries, not distinct clippings: two for one clipping and one for the other.
  EXPECT_EQ(board->size(), 3u);
  // Only the board and this test hold the clipping listed twice.
  EXPECT_EQ(twice.use_count(), 3);

  // A single call drops both entries, so the use count falls from 3 (the test's pointer plus two
  // entries) to 1.
  board->removeClipping(twice);
  EXPECT_EQ(board->size(), 1u);
  EXPECT_EQ(twice.use_count(), 1);
  // Removing a clipping that is no longer listed, or never was, leaves the list unchanged and
  // throws nothing.
  board->removeClipping(twice);
  board->removeClipping(clipping());
  EXPECT_EQ(board->size(), 1u);
  board->removeClipping(kept);
  EXPECT_EQ(board->size(), 0u);
}

TEST_F(ClipBoardTest, IsWrittenAsAnEmptyElementWhateverItHolds) {
  EXPECT_EQ(writeXml(*board), "<ClipBoard id=\"1\"  />\n");
  board->addClipping(clipping());
  board->addClipping(clipping());
  EXPECT_EQ(writeXml(*board), "<ClipBoard id=\"1\"  />\n");
}

TEST_F(ClipBoardTest, KeepsNoMetadata) {
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { board->addMetaData("k", "v"); }),
            "Subproject doesn't have meta data");
  EXPECT_TRUE(board->metaData().empty());
}

TEST_F(ClipBoardTest, RefusesToWorkOnceItsProjectIsGone) {
  // The fixture's pointer is the last owner, which shows that the board does not keep its project
  // alive.
  project.reset();
  EXPECT_EQ(exactRefusal<DanglingWeakPtrException<ThreadSafe const>>([&] { board->size(); }),
            "attempting to use an object whose project is gone");
  // The null argument makes no difference: the missing project is what gets reported.
  EXPECT_EQ(exactRefusal<DanglingWeakPtrException<ThreadSafe const>>(
                [&] { board->addClipping(nullptr); }),
            "attempting to use an object whose project is gone");
}

}  // namespace
}  // namespace Orvanta
