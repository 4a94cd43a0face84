/*
 * Checks the command that does nothing: a history records, undoes and redoes it like any other,
 * while the handler receives no call. The rest covers its clone and its written form.
 */
#include "orvanta/history/NullCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/history/CommandHistory.h"
#include "orvanta/model/ProjectWriter.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::RecordingCommandHandler;
using testing::writeXml;

TEST(NullCmd, CanBeUndoneAndRedoneAnyNumberOfTimesWithoutTouchingTheModel) {
  ProjectWriter::Claim const writer;
  RecordingCommandHandler handler;
  auto history = CommandHistory::create(&handler);
  auto nothing = NullCmd::create();
  EXPECT_TRUE(history->execute(nothing));
  for (int round = 0; round < 3; ++round) {
    history->undo();
    history->redo();
  }
  EXPECT_EQ(history->undoCommands(), std::vector<std::shared_ptr<Command const>>{nothing});
  // Undo and redo each count as a transaction: 1 execute + 3 rounds of 2 = 7.
  EXPECT_EQ(history->transactionNumber(), 7u);
  EXPECT_TRUE(handler.calls().empty());
}

TEST(NullCmd, ACloneIsANewUnnamedNullCmd) {
  auto named = NullCmd::create();
  named->setName("Nothing");
  // The name is not carried over, unlike a StepCommand's clone, which keeps it.
  std::unique_ptr<NullCmd> copy(named->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(copy->description(), "");
}

TEST(NullCmd, IsWrittenWithoutAttributesOrBody) {
  EXPECT_EQ(writeXml(*NullCmd::create()), "<NullCmd id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
