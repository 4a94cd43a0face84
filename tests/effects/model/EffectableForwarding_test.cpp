/*
 * Tests the forwarding piece that gives an owner a list of effects, by way of a small holder that
 * records what is done to it. When an effect enters or leaves the list, the piece calls the
 * holder's effectTaken or effectReleased, then its reportChange, which logs the report and hands
 * it on to the holder's own Subject. The tests read the log for the order of those calls, and an
 * UpdateCounter for what an observer gets to see. Two holder types differ only in their lock rule,
 * and the difference shows once the project they were given weakly is gone.
 */
#include "orvanta/effects/model/EffectableForwarding.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/EffectableForwardingImpl.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/XMLOptions.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeEffect;
using testing::FakeProject;
using testing::UpdateCounter;

// The smallest holder of an effect list built on the forwarding piece with the lock rule
// `kReads`. It logs how it wires the effects it takes in and lets go of, and each report of a
// change, in order; its reports go through its own subject.
template <EffectableReads kReads>
class EffectsHolder : public SubProject,
                      public EffectableForwarding<EffectsHolder<kReads>, kReads>,
                      public Subject,
                      public std::enable_shared_from_this<EffectsHolder<kReads>> {
 public:
  explicit EffectsHolder(std::weak_ptr<ThreadSafe const> project)
      : SubProject(std::move(project)) {}
  // The log is left out of the initializer list, so a copy starts with an empty one. The bases are
  // built before the log exists, and a virtual call made while they are being built would not
  // reach the overrides below.
  EffectsHolder(EffectsHolder const& other)
      : SubProject(other),
        EffectableForwarding<EffectsHolder<kReads>, kReads>(other),
        Subject(other),
        std::enable_shared_from_this<EffectsHolder<kReads>>(other) {}

  // Hides the Subject function of the same name and adds the holder itself as the sender.
  // weak_from_this gives a usable pointer only when a shared_ptr owns the holder, which is why the
  // tests that change a holder create it with make_shared.
  void reportChange() const {
    log.emplace_back("report", nullptr);
    Subject::reportChange(this->weak_from_this());
  }

  void generateMetaDataMap() const override {}
  MetaDataMap* metaDataPtr() const override { return nullptr; }
  void xmlName(XMLOptions& options) const override { options.outStream() << "Holder"; }
  void xmlAttributes(XMLOptions& /*options*/) const override {}
  void xmlBody(XMLOptions& /*options*/, int /*indentation*/) const override {}

  // What happened, with the effect concerned (none for a report).
  mutable std::vector<std::pair<std::string, Effect const*>> log;

 private:
  // Logs the address only, so the tests compare entries by identity and the effect must still be
  // alive if an entry is followed.
  void effectTaken(Effect& effect) override { log.emplace_back("taken", &effect); }
  void effectReleased(Effect& effect) override { log.emplace_back("released", &effect); }
};

// As a media and a mixer hold theirs, and as a track does (its const effectAtIndex unlocked).
using MediaRuleEffectsHolder = EffectsHolder<EffectableReads::kAll>;
using TrackRuleEffectsHolder = EffectsHolder<EffectableReads::kCountAndList>;

using Log = std::vector<std::pair<std::string, Effect const*>>;

class EffectableForwardingTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeEffect> effect(std::string const& name) {
    return std::make_shared<FakeEffect>(name, project);
  }

  // Declared first because the members below are initialized in order and use it: the holder and
  // the three effects are all built from this project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<MediaRuleEffectsHolder> holder =
      std::make_shared<MediaRuleEffectsHolder>(project);
  std::shared_ptr<FakeEffect> glow = effect("Glow");
  std::shared_ptr<FakeEffect> blur = effect("Blur");
  std::shared_ptr<FakeEffect> tint = effect("Tint");
};

// Goes through allEffects, which takes the lock under both rules, so it can only be used while the
// project is alive.
std::vector<std::string> namesOf(Effectable const& list) {
  std::vector<std::string> names;
  for (auto const& effect : list.allEffects()) {
    names.push_back(effect->name());
  }
  return names;
}

// The log has "taken" before "report" and "released" before "report", so by the time a change is
// announced the effect has already been wired or let go.
TEST_F(EffectableForwardingTest, ChangesWireTheEffectThenReportOnce) {
  EXPECT_EQ(holder->addEffect(glow), 0);
  EXPECT_EQ(holder->log, (Log{{"taken", glow.get()}, {"report", nullptr}}));
  EXPECT_EQ(holder->addEffect(blur), 1);
  // Inserting at 1 pushes Blur back and gives Glow, Tint, Blur; swapping 0 and 2 then gives Blur,
  // Tint, Glow.
  holder->insertEffect(tint, 1);
  holder->swapEffectOrder(0, 2);
  EXPECT_EQ(namesOf(*holder), (std::vector<std::string>{"Blur", "Tint", "Glow"}));
  EXPECT_EQ(holder->numEffects(), 3);
  EXPECT_EQ(std::as_const(*holder).effectAtIndex(1), tint);
  EXPECT_EQ(holder->effectAtIndex(2), glow);

  holder->log.clear();
  // Removing index 1 takes Tint and closes the gap, so Glow moves from 2 to 1. That is the index
  // the removal by pointer then returns.
  EXPECT_EQ(holder->removeEffect(1), std::make_pair(std::shared_ptr<Effect>(tint), 1));
  EXPECT_EQ(holder->removeEffect(glow), std::make_pair(std::shared_ptr<Effect>(glow), 1));
  EXPECT_EQ(holder->log, (Log{{"released", tint.get()},
                              {"report", nullptr},
                              {"released", glow.get()},
                              {"report", nullptr}}));
  EXPECT_EQ(namesOf(*holder), (std::vector<std::string>{"Blur"}));
}

TEST_F(EffectableForwardingTest, ARefusedChangeWiresNothingAndReportsNothing) {
  holder->addEffect(glow);
  holder->log.clear();
  using NullOrMissing = ValueException<std::shared_ptr<Effect const>>;
  EXPECT_THROW(holder->addEffect(nullptr), NullOrMissing);
  EXPECT_THROW(holder->insertEffect(nullptr, 0), NullOrMissing);
  // With one effect in the list, an insert may go to 0 or 1, so 2 is the first index refused.
  // Swapping and removing need an existing entry, so for them 1 is already too far.
  EXPECT_THROW(holder->insertEffect(blur, 2), IndexException);
  EXPECT_THROW(holder->swapEffectOrder(0, 1), IndexException);
  EXPECT_THROW(holder->removeEffect(1), IndexException);
  EXPECT_THROW(holder->removeEffect(std::shared_ptr<Effect const>()), NullOrMissing);
  EXPECT_THROW(holder->removeEffect(std::shared_ptr<Effect const>(blur)), NullOrMissing);
  // An empty log shows that a refusal comes before any hook or report, so no effect is left wired
  // without being in the list.
  EXPECT_TRUE(holder->log.empty());
  EXPECT_EQ(namesOf(*holder), (std::vector<std::string>{"Glow"}));
}

TEST_F(EffectableForwardingTest, ReportsFollowTheHoldersNotificationRules) {
  UpdateCounter counter;
  holder->attach(&counter);
  holder->addEffect(glow);
  EXPECT_EQ(counter.count(), 1);
  {
    // While the collection lives, the two changes are held back and the count stays at 1. When it
    // ends they arrive as a single update, which makes 2.
    UpdateCollector::Collection const collection;
    holder->addEffect(blur);
    holder->swapEffectOrder(0, 1);
    EXPECT_EQ(counter.count(), 1);
  }
  EXPECT_EQ(counter.count(), 2);
  {
    // Unlike the collection above, this guard drops the report rather than delaying it: the effect
    // is removed, yet the count is still 2 after the guard has ended.
    auto const quiet = holder->disableNotifies();
    holder->removeEffect(0);
  }
  EXPECT_EQ(counter.count(), 2);
  // The counter is a local while the holder belongs to the fixture and outlives it, so it has to
  // be detached before the test returns.
  holder->detach(&counter);
}

struct EffectsReadCase {
  char const* read;
  std::function<void(Effectable const&)> run;
  bool lockedForMedia;
  bool lockedForTrack;
};

// A read that takes the lock fails once the project is gone; one that does not answers.
TEST_F(EffectableForwardingTest, ReadsLockAsTheHoldersRuleSays) {
  auto const track = std::make_shared<TrackRuleEffectsHolder>(project);
  holder->addEffect(glow);
  track->addEffect(glow);
  // Drops the fixture's owning pointer. The holders were given weak pointers, so a read that locks
  // now throws, and that makes the locking visible without a second thread.
  project.reset();

  // The reads take a const Effectable, which selects the const overload of effectAtIndex. That is
  // the only row where the two rules part.
  std::vector<EffectsReadCase> const reads = {
      {"effectAtIndex const", [](Effectable const& on) { on.effectAtIndex(0); }, true, false},
      {"numEffects", [](Effectable const& on) { on.numEffects(); }, true, true},
      {"allEffects", [](Effectable const& on) { on.allEffects(); }, true, true},
  };
  using Dangling = DanglingWeakPtrException<ThreadSafe const>;
  for (EffectsReadCase const& c : reads) {
    if (c.lockedForMedia) {
      EXPECT_THROW(c.run(*holder), Dangling) << c.read;
    } else {
      EXPECT_NO_THROW(c.run(*holder)) << c.read;
    }
    if (c.lockedForTrack) {
      EXPECT_THROW(c.run(*track), Dangling) << c.read;
    } else {
      EXPECT_NO_THROW(c.run(*track)) << c.read;
    }
  }

  // Neither the modifiable effectAtIndex nor the changes lock.
  EXPECT_EQ(holder->effectAtIndex(0), glow);
  EXPECT_NO_THROW(holder->addEffect(blur));
  EXPECT_NO_THROW(holder->swapEffectOrder(0, 1));
  EXPECT_NO_THROW(holder->removeEffect(0));
}

TEST_F(EffectableForwardingTest, ACopyHoldsClonesOfTheEffectsInOrder) {
  holder->addEffect(glow);
  holder->addEffect(blur);
  // This copy lives on the stack, with no shared_ptr owning it. That is enough here because it is
  // only read, never changed.
  MediaRuleEffectsHolder const copy(*holder);
  EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"Glow", "Blur"}));
  // The names match but the pointers differ, so the copy holds its own effects and does not share
  // those of the source.
  EXPECT_NE(copy.effectAtIndex(0), glow);
  EXPECT_NE(copy.effectAtIndex(1), blur);
  EXPECT_TRUE(copy.log.empty());
}

}  // namespace
}  // namespace Orvanta
