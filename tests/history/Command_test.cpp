/*
 * Checks a command on its own, with no history around it: the text form of an address, redo by
 * executing again, grouping into a CommandPair, and the refusal when no shared pointer owns the
 * command. StepCommand reports each step to the handler as "move n", so the expected lists show
 * order and sign. The test that executes holds a ProjectWriter::Claim throughout; the grouping
 * tests execute nothing and take none.
 */
#include "orvanta/history/Command.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/history/CommandPair.h"
#include "orvanta/model/ProjectWriter.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/commands/StepCommand.h"

namespace Orvanta {
namespace {

using testing::RecordingCommandHandler;
using testing::StepCommand;
using Calls = std::vector<std::string>;

TEST(Command, PointerTextIsTheAddressInSixteenUpperCaseDigits) {
  struct Case {
    std::uintptr_t address;
    char const* text;
  };
  for (Case const& c : {Case{0, "0000000000000000"}, Case{0xABC, "0000000000000ABC"},
                        Case{0xFEDCBA9876543210u, "FEDCBA9876543210"},
                        Case{0x00007F3A5C0010F0u, "00007F3A5C0010F0"}}) {
    EXPECT_EQ(Command::pointerText(reinterpret_cast<void const*>(c.address)), c.text);
  }
  int object = 0;
  // Sixteen digits and the terminating null.
  char expected[17];
  std::snprintf(expected, sizeof expected, "%016" PRIXPTR,
                reinterpret_cast<std::uintptr_t>(&object));
  EXPECT_EQ(Command::pointerText(&object), expected);
}

TEST(Command, DefaultReexecuteRepeatsExecuteWithItsStateAndAnswer) {
  ProjectWriter::Claim const writer;
  RecordingCommandHandler handler;
  auto step = StepCommand::create(3);
  EXPECT_TRUE(step->execute(&handler));
  EXPECT_TRUE(step->unexecute(&handler));
  EXPECT_TRUE(step->reexecute(&handler));
  EXPECT_EQ(handler.calls(), (Calls{"move 3", "move -3", "move 3"}));
  EXPECT_EQ(step->executions(), 2);

  // A false answer is passed on, yet the command still ran: the count goes from 2 to 3.
  step->setAnswer(false);
  EXPECT_FALSE(step->reexecute(&handler));
  EXPECT_EQ(step->executions(), 3);
}

TEST(Command, CombineGroupsThisAndTheLaterCommandIntoANewPair) {
  auto first = StepCommand::create(1);
  auto second = StepCommand::create(2);
  std::shared_ptr<Command> merged = first->combine(second);
  auto pair = std::dynamic_pointer_cast<CommandPair>(merged);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->first(), first);
  EXPECT_EQ(pair->second(), second);

  // The static form keeps argument order, not age, and builds a new pair on each call.
  auto grouped = std::dynamic_pointer_cast<CommandPair>(Command::groupCommands(second, first));
  ASSERT_NE(grouped, nullptr);
  EXPECT_NE(grouped, pair);
  EXPECT_EQ(grouped->first(), second);
  EXPECT_EQ(grouped->second(), first);
}

TEST(Command, ACommandNoSharedPointerOwnsCannotHandItselfOut) {
  StepCommand unowned(1);
  EXPECT_THROW(unowned.combine(StepCommand::create(2)), std::bad_weak_ptr);

  // A copy starts with an empty self-reference, whoever owns the original.
  auto owned = StepCommand::create(1, "label");
  // Held by a unique_ptr on purpose: a shared_ptr would fill in the self-reference and combine
  // would no longer throw.
  std::unique_ptr<StepCommand> copy(owned->clone());
  EXPECT_EQ(copy->name(), "label");
  EXPECT_THROW(copy->combine(owned), std::bad_weak_ptr);
}

}  // namespace
}  // namespace Orvanta
