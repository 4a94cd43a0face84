/*
 * Checks commands that can be executed but never reversed. Execute passes the handler to
 * performUpdate and returns its answer, while unexecute and reexecute throw a runtime_error with a
 * fixed message before any call reaches the handler. A history can still record an update, so the
 * tests also cover what it holds after such an undo fails, and that two updates combine into a
 * pair.
 */
#include "orvanta/history/UpdateCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/XMLOptions.h"
#include "support/commands/RecordingCommandHandler.h"

namespace Orvanta {
namespace {

using testing::RecordingCommandHandler;
using Calls = std::vector<std::string>;

// An update that trims through the handler and answers as told.
class TrimUpdate : public UpdateCommand {
 public:
  explicit TrimUpdate(bool answer) : answer_(answer) {}

  std::string description() const override { return {}; }
  [[nodiscard]] TrimUpdate* clone() const override { return new TrimUpdate(*this); }
  void xmlName(XMLOptions& options) const override { options.outStream() << "TrimUpdate"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions&, int) const override {}

 protected:
  // The trim comes before the answer, so an update that answers false has still called the
  // handler. The recorded call shows only the 5, which is why null pointers will do here.
  bool performUpdate(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override {
    handler->trimEnd(nullptr, nullptr, 5);
    return answer_;
  }

 private:
  bool answer_;
};

// Catches only runtime_error and its subclasses; other exceptions pass through to the test. The
// fallback text differs from both expected messages, so an action that does not throw fails the
// comparison.
std::string messageOf(std::function<void()> const& action) {
  try {
    action();
  } catch (std::runtime_error const& e) {
    return e.what();
  }
  return "nothing thrown";
}

TEST(UpdateCommand, ExecuteAnswersWhatTheUpdateAnswers) {
  ProjectWriter::Claim const writer;
  RecordingCommandHandler handler;
  EXPECT_TRUE(std::make_shared<TrimUpdate>(true)->execute(&handler));
  EXPECT_FALSE(std::make_shared<TrimUpdate>(false)->execute(&handler));
  EXPECT_EQ(handler.calls(), (Calls{"trimEnd 5", "trimEnd 5"}));
}

TEST(UpdateCommand, CannotBeUndoneOrRedone) {
  RecordingCommandHandler handler;
  auto update = std::make_shared<TrimUpdate>(true);
  EXPECT_EQ(messageOf([&]() ORVANTA_UNDER_WRITE_LOCK { update->unexecute(&handler); }),
            "unexecuting an update command");
  EXPECT_EQ(messageOf([&] {
              ProjectWriter::Claim const writer;
              update->reexecute(&handler);
            }),
            "reexecuting an update command");
  EXPECT_TRUE(handler.calls().empty());
}

TEST(UpdateCommand, AHistoryThatRecordedAnUpdateKeepsItWhenItsUndoFails) {
  ProjectWriter::Claim const writer;
  RecordingCommandHandler handler;
  auto history = CommandHistory::create(&handler);
  // The answer must be true for the history to record the update and reach transaction 1.
  history->execute(std::make_shared<TrimUpdate>(true));
  EXPECT_EQ(messageOf([&]() ORVANTA_UNDER_WRITE_LOCK { history->undo(); }),
            "unexecuting an update command");
  // The failed undo changes nothing: the update stays on the undo side, none moves to the redo
  // side, and the number stays at 1, where a successful undo would have raised it.
  EXPECT_EQ(history->numUndoCommands(), 1u);
  EXPECT_TRUE(history->redoCommands().empty());
  EXPECT_EQ(history->transactionNumber(), 1u);
}

TEST(UpdateCommand, TwoUpdatesMergeIntoAPair) {
  auto first = std::make_shared<TrimUpdate>(true);
  auto second = std::make_shared<TrimUpdate>(true);
  auto pair = std::dynamic_pointer_cast<CommandPair>(first->combine(second));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->first(), first);
  EXPECT_EQ(pair->second(), second);
}

}  // namespace
}  // namespace Orvanta
