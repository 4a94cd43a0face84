#include "orvanta/model/ObservableForwarding.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/UpdateCollector.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::UpdateCounter;

// A holder in miniature: its observers are the piece's, and change() ends with its report.
class Holder : public ObservableForwarding, public std::enable_shared_from_this<Holder> {
 public:
  Holder() = default;
  Holder(Holder const& other)
      : Observable(other), ObservableForwarding(other), std::enable_shared_from_this<Holder>() {}

  void change() const { reportChange(weak_from_this()); }
  Subject::NotifyDisabler mute() { return disableNotifies(); }
};

// A holder that passes its news on elsewhere, as an implementation another object owns does.
class Redirected : public Holder {
 public:
  void notify() const override { ++told; }
  mutable int told = 0;
};

TEST(ObservableForwarding, ObserversAttachToTheHoldersSubject) {
  auto const holder = std::make_shared<Holder>();
  UpdateCounter delayed;
  UpdateCounter immediate;
  holder->attach(&delayed);
  holder->attachWithoutNotifyDelay(&immediate);
  {
    NotifyDelay delay;
    holder->notify();
    EXPECT_EQ(immediate.count(), 1);
    EXPECT_EQ(delayed.count(), 0);
  }
  EXPECT_EQ(delayed.count(), 1);
  holder->detach(&delayed);
  holder->detach(&immediate);
  holder->notify();
  EXPECT_EQ(delayed.count(), 1);
  EXPECT_EQ(immediate.count(), 1);
}

TEST(ObservableForwarding, AChangeIsReportedAndNotifyTellsAtOnce) {
  auto const holder = std::make_shared<Holder>();
  UpdateCounter counter;
  holder->attach(&counter);
  holder->change();
  EXPECT_EQ(counter.count(), 1);
  {
    UpdateCollector::Collection batch;
    holder->change();
    holder->change();
    EXPECT_EQ(counter.count(), 1);
    holder->notify();  // the telling itself is never collected
    EXPECT_EQ(counter.count(), 2);
  }
  EXPECT_EQ(counter.count(), 3);
  {
    auto const quiet = holder->mute();
    holder->change();
    holder->notify();
  }
  EXPECT_EQ(counter.count(), 3);
  holder->detach(&counter);
}

TEST(ObservableForwarding, TheReportEndsWithTheHoldersOwnNotify) {
  auto const holder = std::make_shared<Redirected>();
  UpdateCounter counter;
  holder->attach(&counter);
  holder->change();
  EXPECT_EQ(holder->told, 1);
  {
    UpdateCollector::Collection batch;
    holder->change();
    EXPECT_EQ(holder->told, 1);
  }
  EXPECT_EQ(holder->told, 2);
  {
    auto const quiet = holder->mute();
    holder->change();
  }
  EXPECT_EQ(holder->told, 2);
  EXPECT_EQ(counter.count(), 0);
  holder->detach(&counter);
}

// The subject is made with the first observer; a mute taken before that must hold after it,
// and one taken after it must drop what the subject had queued in a delay.
TEST(ObservableForwarding, AMuteHoldsWhetherTheSubjectIsMadeBeforeOrAfterIt) {
  auto const redirected = std::make_shared<Redirected>();
  {
    auto const quiet = redirected->mute();
    UpdateCollector::Collection batch;
    redirected->change();
  }
  EXPECT_EQ(redirected->told, 0);

  auto const holder = std::make_shared<Holder>();
  UpdateCounter counter;
  {
    auto const quiet = holder->mute();
    holder->attach(&counter);
    holder->change();
    holder->notify();
  }
  EXPECT_EQ(counter.count(), 0);
  {
    std::optional<Subject::NotifyDisabler> quiet;
    {
      NotifyDelay delay;
      holder->notify();
      quiet.emplace(holder->mute());
      Subject::NotifyDisabler const copied = *quiet;  // counts as the mute itself
    }
  }
  EXPECT_EQ(counter.count(), 0);
  holder->change();
  EXPECT_EQ(counter.count(), 1);
  holder->detach(&counter);
}

TEST(ObservableForwarding, ACopyStartsWithoutObserversAndUnmuted) {
  auto const holder = std::make_shared<Holder>();
  UpdateCounter counter;
  holder->attach(&counter);
  auto const quiet = holder->mute();
  auto const copy = std::make_shared<Holder>(*holder);
  copy->change();
  EXPECT_EQ(counter.count(), 0);
  UpdateCounter ofCopy;
  copy->attach(&ofCopy);
  copy->change();
  EXPECT_EQ(ofCopy.count(), 1);
  copy->detach(&ofCopy);
  holder->detach(&counter);
}

}  // namespace
}  // namespace Orvanta
