/*
 * Checks what `clone` yields for commands that get it from CommandBase: the dynamic class of the
 * copy, the static type of the returned pointer, and which fields come along. Small command
 * classes cover a fresh copy, a blank copy and a further derived class with its own `clone`. The
 * test sets a name, and on the first command also a run, before copying, so that state wrongly
 * carried over would show. Each `clone` returns a raw pointer that the caller owns, which is why
 * every result goes straight into a unique_ptr.
 */
#include "orvanta/history/CommandBase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/history/Command.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/history/SimpleCommand.h"
#include "orvanta/history/detail/Recorded.h"
#include "orvanta/model/ProjectWriter.h"
#include "support/commands/RecordingCommandHandler.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::RecordingCommandHandler;
using testing::writeXml;

// A family base that narrows `clone`, with a field every kind's copy carries (the step) and a
// record of its runs that no copy carries.
class Stepping : public SimpleCommand {
 public:
  explicit Stepping(int step) : step_(step) {}

  // Pure again with a narrower return type, so a copy made through this base can be used as a
  // Stepping without a cast.
  [[nodiscard]] Stepping* clone() const override = 0;

  int step() const { return step_; }
  int runs() const { return *runs_; }

 protected:
  void perform(CommandHandler& /*handler*/) ORVANTA_UNDER_WRITE_LOCK override { ++*runs_; }
  void reverse(CommandHandler& /*handler*/) ORVANTA_UNDER_WRITE_LOCK override { --*runs_; }

 private:
  int step_;
  // The wrapper starts anew when a command is copied, so a copy of a command that ran once counts
  // 0 runs.
  detail::Recorded<int> runs_;
};

// A kind whose copy is fresh: the step, but not the name.
class Forward : public CommandBase<Forward, Stepping, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "Forward";
  using CommandBase::CommandBase;
};

// A kind whose copy is blank, from a private copy constructor.
class Blank : public CommandBase<Blank> {
 public:
  static constexpr char kXmlName[] = "Blank";
  explicit Blank(std::string text) : text_(std::move(text)) {}
  std::string const& text() const { return text_; }

 protected:
  void perform(CommandHandler& /*handler*/) ORVANTA_UNDER_WRITE_LOCK override {}
  void reverse(CommandHandler& /*handler*/) ORVANTA_UNDER_WRITE_LOCK override {}

 private:
  // The copy constructor below is private, so the code in the base that makes the copy needs this
  // friendship to reach it.
  friend Copier;
  // Ignores its source and delegates to the ordinary constructor with an empty text, so nothing of
  // the original gets into the copy.
  Blank(Blank const& /*other*/) : Blank(std::string()) {}

  std::string text_;
};

// A class derived from a concrete command that copies otherwise: its own `clone` wins by both
// ways of calling it.
class Labelled : public Forward {
 public:
  Labelled() : Forward(7) {}
  [[nodiscard]] Labelled* clone() const override {
    // Builds a new object instead of copying this one, then names it, so the tests can tell that
    // this override ran.
    auto* copy = new Labelled;
    copy->setName("labelled copy");
    return copy;
  }
};

// Checked at compile time: the pointer type follows the static type the call is made through, down
// to plain Command* at the root.
static_assert(std::is_same_v<decltype(std::declval<Forward const&>().clone()), Forward*>);
static_assert(std::is_same_v<decltype(std::declval<Stepping const&>().clone()), Stepping*>);
static_assert(std::is_same_v<decltype(std::declval<Blank const&>().clone()), Blank*>);
static_assert(std::is_same_v<decltype(std::declval<Command const&>().clone()), Command*>);

TEST(CommandBase, ACloneIsMadeByTheCopyConstructorOfTheCommandsOwnClass) {
  // `perform` is declared to run under the write lock; the claim is taken before the first command
  // executes and lasts to the end of the test.
  ProjectWriter::Claim const writer;
  auto forward = Forward::create(3);
  forward->setName("step");
  RecordingCommandHandler handler;
  ASSERT_TRUE(forward->execute(&handler));

  // The same command is copied through its own class, the root and the family base; all three must
  // give a Forward.
  std::unique_ptr<Forward> const typed(forward->clone());
  std::unique_ptr<Command> const virtualCopy(static_cast<Command const&>(*forward).clone());
  std::unique_ptr<Stepping> const familyCopy(static_cast<Stepping const&>(*forward).clone());
  std::initializer_list<Command const*> const copies{typed.get(), virtualCopy.get(),
                                                     familyCopy.get()};
  for (Command const* copy : copies) {
    auto const* asForward = dynamic_cast<Forward const*>(copy);
    ASSERT_NE(asForward, nullptr);
    EXPECT_NE(asForward, forward.get());
    EXPECT_EQ(asForward->step(), 3);
    EXPECT_EQ(asForward->runs(), 0);
    EXPECT_EQ(asForward->name(), "");
    EXPECT_EQ(writeXml(*asForward), "<Forward id=\"1\"  />\n");
  }

  auto blank = Blank::create("kept");
  blank->setName("named");
  std::unique_ptr<Blank> const blankCopy(blank->clone());
  EXPECT_EQ(blankCopy->text(), "");
  EXPECT_EQ(blankCopy->name(), "");
  EXPECT_EQ(writeXml(*blankCopy), "<Blank id=\"1\"  />\n");

  Labelled const labelled;
  std::unique_ptr<Labelled> const own(labelled.clone());
  std::unique_ptr<Forward> const throughTheKind(static_cast<Forward const&>(labelled).clone());
  EXPECT_EQ(own->name(), "labelled copy");
  // Called through a Forward reference, `clone` must still reach the override in Labelled, or the
  // copy would lose its derived part.
  ASSERT_NE(dynamic_cast<Labelled const*>(throughTheKind.get()), nullptr);
  EXPECT_EQ(throughTheKind->name(), "labelled copy");
}

}  // namespace
}  // namespace Orvanta
