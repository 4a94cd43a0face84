#include "orvanta/model/detail/ObserverRoster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/commands/FailingAllocations.h"

namespace Orvanta::detail {
namespace {

// An observer that logs its name when told and then runs what the test asks of it.
struct Named {
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> onTold;

  void tell() {
    log->push_back(name);
    if (onTold) {
      onTold();
    }
  }
};

TEST(ObserverRosterTest, TellsInAttachOrderAndOncePerEntry) {
  std::vector<std::string> log;
  Named a{"a", &log, {}};
  Named b{"b", &log, {}};
  ObserverRoster<Named> roster;
  EXPECT_TRUE(roster.empty());
  roster.attach(&a);
  roster.attach(&b);
  roster.attach(&a);
  roster.forEach([](Named& observer) { observer.tell(); });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

  roster.detach(&a);
  log.clear();
  roster.forEach([](Named& observer) { observer.tell(); });
  EXPECT_EQ(log, std::vector<std::string>{"b"});
}

// An observer detached during a pass (by itself or another) is not told from then on, one
// attached during a pass waits for the next, and a pass allocates nothing.
TEST(ObserverRosterTest, ChangesDuringAPassTakeEffectSafelyWithoutAllocating) {
  std::vector<std::string> log;
  log.reserve(16);
  ObserverRoster<Named> roster;
  Named late{"late", &log, {}};
  Named c{"c", &log, {}};
  Named b{"b", &log, [&] { roster.detach(&b); }};
  Named a{"a", &log, [&] { roster.detach(&c); }};
  roster.attach(&a);
  roster.attach(&b);
  roster.attach(&c);
  {
    testing::FailingAllocations none(0);
    roster.forEach([](Named& observer) { observer.tell(); });
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  a.onTold = [&] { roster.attach(&late); };
  log.clear();
  roster.forEach([](Named& observer) { observer.tell(); });
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  a.onTold = {};
  log.clear();
  roster.forEach([](Named& observer) { observer.tell(); });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "late"}));
}

// A pass inside a pass (an observer whose update causes another report) tells everyone again;
// the gaps a detach leaves close when the outermost pass ends.
TEST(ObserverRosterTest, NestedPassesAndClearing) {
  std::vector<std::string> log;
  ObserverRoster<Named> roster;
  bool nested = false;
  Named b{"b", &log, {}};
  Named a{"a", &log, [&] {
            if (!nested) {
              nested = true;
              roster.forEach([](Named& observer) { observer.tell(); });
              roster.detach(&b);
            }
          }};
  roster.attach(&a);
  roster.attach(&b);
  roster.forEach([](Named& observer) { observer.tell(); });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
  EXPECT_FALSE(roster.empty());

  a.onTold = [&] { roster.clear(); };
  roster.attach(&b);
  log.clear();
  roster.forEach([](Named& observer) { observer.tell(); });
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_TRUE(roster.empty());
}

}  // namespace
}  // namespace Orvanta::detail
