/*
 * These tests pin how a pair of commands runs as one step: both halves are done in order, undone
 * in reverse, and a half-done pair is restored when one half throws. Step commands send numbered
 * moves to a recording handler, and each test of a run compares the handler's call log, and in the
 * failure tests its net position, with what should remain. A handler can be told to refuse a given
 * move with a chosen exception, which is how failures are placed at an exact point. The remaining
 * tests cover naming, merging, cloning, the written XML and pairs with a null half.
 */
#include "orvanta/history/CommandPair.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/model/ProjectWriter.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/commands/StepCommand.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::RecordingCommandHandler;
using testing::StepCommand;
using testing::writeXml;
using Calls = std::vector<std::string>;

// GoogleTest builds a fresh fixture for each test, so names, answers and merges made in one test
// do not reach another. Inside a test the same pair serves every loop pass.
class CommandPairTest : public ::testing::Test {
 protected:
  RecordingCommandHandler handler;
  // The number is the step sent to the handler: performing this command logs "move 1" and
  // reversing it logs "move -1".
  std::shared_ptr<StepCommand> a = StepCommand::create(1, "a");
  std::shared_ptr<StepCommand> b = StepCommand::create(2, "b");
  // Must stay declared after a and b, because members are initialised in declaration order and the
  // pair is built from both.
  std::shared_ptr<CommandPair> pair = CommandPair::create(a, b);
};

TEST_F(CommandPairTest, PerformsInOrderAndReversesInReverseOrder) {
  ProjectWriter::Claim const writer;
  EXPECT_TRUE(pair->execute(&handler));
  EXPECT_TRUE(pair->unexecute(&handler));
  EXPECT_TRUE(pair->reexecute(&handler));
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move -2", "move -1", "move 1", "move 2"}));
  // Execute and reexecute each count as an execution while unexecute does not, so three runs of
  // the pair give 2.
  EXPECT_EQ(a->executions(), 2);
  EXPECT_EQ(b->executions(), 2);
}

// Whatever the second half throws, the first half is reversed and the exception passes on
// as it was thrown; when reversing the first half fails, the second is performed again.
TEST_F(CommandPairTest, AFailingHalfReversesTheOtherWhateverItThrows) {
  enum class Run { execute, reexecute, unexecute };
  struct Case {
    char const* what;
    Run run;
    char const* refused;
    // The moves that went through; a refused move leaves no entry, so "move 2" is absent from the
    // execute case.
    Calls calls;
  };
  for (Case const& c : {
           Case{"execute", Run::execute, "move 2", {"move 1", "move -1"}},
           Case{"reexecute", Run::reexecute, "move 2", {"move 1", "move -1"}},
           Case{"unexecute", Run::unexecute, "move -1", {"move -2", "move 2"}},
       }) {
    for (int error = 0; error < 3; ++error) {
      SCOPED_TRACE(std::string(c.what) + ", error " + std::to_string(error));
      // A new handler for every pass, so the log and position start empty although the pair is
      // reused.
      RecordingCommandHandler refusing;
      if (error == 0) {
        refusing.refuse(c.refused, TypeException("refused"));
      } else if (error == 1) {
        refusing.refuse(c.refused, std::runtime_error("refused"));
      } else {
        refusing.refuse(c.refused, std::bad_alloc());
      }
      // The claim lives inside the lambda, so it ends with the run, also when the run throws.
      auto run = [&] {
        ProjectWriter::Claim const writer;
        switch (c.run) {
          case Run::execute:
            return pair->execute(&refusing);
          case Run::reexecute:
            return pair->reexecute(&refusing);
          case Run::unexecute:
            return pair->unexecute(&refusing);
        }
        return false;
      };
      // EXPECT_THROW takes its type at compile time, so each error needs its own branch.
      if (error == 0) {
        EXPECT_THROW(run(), TypeException);
      } else if (error == 1) {
        EXPECT_THROW(run(), std::runtime_error);
      } else {
        EXPECT_THROW(run(), std::bad_alloc);
      }
      EXPECT_EQ(refusing.calls(), c.calls);
      // The completed moves cancel out: 1 - 1 for execute and reexecute, -2 + 2 for unexecute.
      EXPECT_EQ(refusing.position(), 0);
    }
  }
}

// When taking back the half already done fails too, the pair is left half done and says so
// with the fatal error, whatever either failure was.
TEST_F(CommandPairTest, AReversalThatFailsTooIsFatal) {
  struct Case {
    char const* what;
    // std::function can hold a member function pointer, taking the object as first argument, so
    // the table can name the methods directly.
    std::function<bool(CommandPair&, CommandHandler*)> run;
    char const* failing;
    char const* reversal;
    Calls calls;
    OrvTime position;
  };
  for (Case const& c : {
           Case{"execute", &CommandPair::execute, "move 2", "move -1", {"move 1"}, 1},
           Case{"reexecute", &CommandPair::reexecute, "move 2", "move -1", {"move 1"}, 1},
           Case{"unexecute", &CommandPair::unexecute, "move -1", "move 2", {"move -2"}, -2},
       }) {
    SCOPED_TRACE(c.what);
    RecordingCommandHandler refusing;
    // The two refusals throw different types, and neither is the type that comes out.
    refusing.refuse(c.failing, std::bad_alloc());
    refusing.refuse(c.reversal, TypeException("refused"));
    EXPECT_EQ(exactRefusal<OrvantaFatalException>([&] { c.run(*pair, &refusing); }),
              "OrvantaFatalException: Error occurred restoring command state after exception "
              "thrown during project execution");
    EXPECT_EQ(refusing.calls(), c.calls);
    // The half that could not be taken back still counts: 1 after "move 1", or -2 after "move -2".
    EXPECT_EQ(refusing.position(), c.position);
  }
}

TEST_F(CommandPairTest, AFailingFirstStopsThePairAndAFalseFirstDoesNot) {
  ProjectWriter::Claim const writer;
  handler.refuse("move 1", OrvantaException("refused"));
  EXPECT_THROW(pair->execute(&handler), OrvantaException);
  // The first half was refused, so there is nothing to reverse and the second is never tried.
  EXPECT_EQ(handler.calls(), Calls{});

  // Lifts the refusal so that the same handler can take the move on the next run.
  handler.accept("move 1");
  // A false answer is not a failure: both halves answer false, yet both run and the pair answers
  // true.
  a->setAnswer(false);
  b->setAnswer(false);
  EXPECT_TRUE(pair->execute(&handler));
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2"}));
}

TEST_F(CommandPairTest, TheNameIsItsOwnElseTheFirstsElseTheSeconds) {
  struct Case {
    char const* own;
    char const* first;
    char const* second;
    char const* name;
  };
  for (Case const& c : {Case{"", "", "second", "second"}, Case{"", "first", "second", "first"},
                        Case{"own", "first", "second", "own"}, Case{"", "", "", ""}}) {
    // All three names are set in every case, since the commands carry over from the previous one;
    // an empty name counts as unset.
    pair->setName(c.own);
    a->setName(c.first);
    b->setName(c.second);
    EXPECT_EQ(pair->name(), c.name) << c.own << '|' << c.first << '|' << c.second;
  }
}

TEST_F(CommandPairTest, CombineAbsorbsLaterCommandsIntoTheSecondElement) {
  ProjectWriter::Claim const writer;
  auto c = StepCommand::create(3);
  auto d = StepCommand::create(4);
  // Combine returns the same pair, now holding (a (b c)) because b was wrapped with c in a new
  // inner pair.
  EXPECT_EQ(pair->combine(c), pair);
  auto inner = std::dynamic_pointer_cast<CommandPair>(pair->second());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(pair->first(), a);
  EXPECT_EQ(inner->first(), b);
  EXPECT_EQ(inner->second(), c);

  // The inner pair absorbs the next one in place: (a (b (c d))).
  EXPECT_EQ(pair->combine(d), pair);
  // Same inner object as before, so the second merge went down into it instead of wrapping it
  // again.
  EXPECT_EQ(pair->second(), inner);
  auto innermost = std::dynamic_pointer_cast<CommandPair>(inner->second());
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(innermost->first(), c);
  EXPECT_EQ(innermost->second(), d);

  // Nesting does not change the order: the moves run 1 to 4 and are undone from 4 back to 1.
  pair->execute(&handler);
  pair->unexecute(&handler);
  EXPECT_EQ(handler.calls(), (Calls{"move 1", "move 2", "move 3", "move 4", "move -4", "move -3",
                                    "move -2", "move -1"}));
}

TEST_F(CommandPairTest, ACloneCopiesTheNameAndSharesBothCommands) {
  pair->setName("pair");
  std::shared_ptr<CommandPair> copy(pair->clone());
  EXPECT_NE(copy, pair);
  EXPECT_EQ(copy->name(), "pair");
  // Compares pointers, so the copy holds the very same command objects, not equal ones.
  EXPECT_EQ(copy->first(), a);
  EXPECT_EQ(copy->second(), b);
}

TEST_F(CommandPairTest, ANestedPairIsWrittenTwoLevelsDeeperEachTime) {
  auto outer = CommandPair::create(a, CommandPair::create(b, NullCmd::create()));
  // Ids follow the order of writing, outer before inner: the outer pair is 1, a is 2, the inner
  // pair 3, b 4 and the null command 5. The text is compared exactly, blanks included.
  EXPECT_EQ(writeXml(*outer),
            "<CommandPair id=\"1\"  >\n"
            " <Command1>\n"
            "  <StepCommand id=\"2\" step=\"1\" />\n"
            " </Command1>\n"
            " <Command2>\n"
            "  <CommandPair id=\"3\"  >\n"
            "   <Command1>\n"
            "    <StepCommand id=\"4\" step=\"2\" />\n"
            "   </Command1>\n"
            "   <Command2>\n"
            "    <NullCmd id=\"5\"  />\n"
            "   </Command2>\n"
            "  </CommandPair>\n"
            " </Command2>\n"
            "</CommandPair>\n");
  EXPECT_EQ(outer->description(), "");
}

TEST_F(CommandPairTest, APairMissingACommandRefusesToRunOrMergeBeforeAnyChange) {
  // Each half is left out in turn; with only the second missing, a late check would already have
  // let "move 1" through.
  for (auto const& incomplete :
       {CommandPair::create(a, nullptr), CommandPair::create(nullptr, b)}) {
    for (auto const& use :
         std::vector<std::function<void()>>{[&] {
                                              ProjectWriter::Claim const writer;
                                              incomplete->execute(&handler);
                                            },
                                            [&] {
                                              ProjectWriter::Claim const writer;
                                              incomplete->unexecute(&handler);
                                            },
                                            [&] {
                                              ProjectWriter::Claim const writer;
                                              incomplete->reexecute(&handler);
                                            },
                                            [&] { incomplete->combine(StepCommand::create(3)); }}) {
      try {
        use();
        // Reached only if nothing was thrown; it records a failure without leaving the loop, so
        // the other uses are still tried.
        ADD_FAILURE() << "not refused";
      } catch (OrvantaException const& e) {
        EXPECT_STREQ(e.what(), "attempting to use a null command");
      }
    }
  }
  // One check after all eight attempts: none of them sent a move to the handler.
  EXPECT_EQ(handler.calls(), Calls{});

  auto incomplete = CommandPair::create(nullptr, b);
  // A null first half is passed over when the name is looked up, so the second's name is used.
  EXPECT_EQ(incomplete->name(), "b");
  // The missing half still gets its Command1 element, left empty, and takes no id, so b is 2.
  EXPECT_EQ(writeXml(*incomplete),
            "<CommandPair id=\"1\"  >\n"
            " <Command1>\n"
            " </Command1>\n"
            " <Command2>\n"
            "  <StepCommand id=\"2\" step=\"2\" />\n"
            " </Command2>\n"
            "</CommandPair>\n");
}

}  // namespace
}  // namespace Orvanta
