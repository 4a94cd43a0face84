/*
 * Runs a small holder whose edge modification calls are forwarded to a set of its own, and checks
 * what the forwarding adds: one change report per accepted change, and a project read lock on some
 * of the reads. The holder template takes the lock rule as a parameter, so the same calls can be
 * run under both rules. Reports are counted by an attached observer. Locking is made visible by
 * destroying the project, after which a read that needs the lock throws.
 */
#include "orvanta/effects/edges/EdgeModifiableForwarding.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModifiableForwardingImpl.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/FakeTimedParametric.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::UpdateCounter;

// The smallest holder of edge modifications built on the forwarding piece with the lock rule
// `kReads`: a model object lasting `duration` whose parameter time is its parametric time, and
// whose changes report through its own subject.
template <EdgeModifiableReads kReads>
class EdgeHolder : public SubProject,
                   public testing::FakeTimedParametric,
                   public EdgeModifiableForwarding<EdgeHolder<kReads>, kReads>,
                   public Subject,
                   public std::enable_shared_from_this<EdgeHolder<kReads>> {
 public:
  // The holder hands itself to the forwarding base twice, as both objects that base asks for.
  // FakeTimedParametric stands earlier in the base list, so that part is already constructed when
  // the pointers are passed.
  EdgeHolder(std::weak_ptr<ThreadSafe const> project, OrvTime duration)
      : SubProject(project),
        FakeTimedParametric(project, duration),
        EdgeModifiableForwarding<EdgeHolder<kReads>, kReads>(this, this) {}

  // Passes a weak reference to the holder along with the report. `weak_from_this` is empty unless
  // a shared_ptr owns the object, so the tests create holders with `std::make_shared`. The
  // `this->` is needed because the base depends on the template parameter.
  void reportChange() const { Subject::reportChange(this->weak_from_this()); }

  void generateMetaDataMap() const override {}
  // The holder carries no metadata. This and the neighbouring overrides exist only to make the
  // class concrete.
  MetaDataMap* metaDataPtr() const override { return nullptr; }
  void xmlName(XMLOptions& options) const override { options.outStream() << "Holder"; }
  void xmlAttributes(XMLOptions& /*options*/) const override {}
  void xmlBody(XMLOptions& /*options*/, int /*indentation*/) const override {}
  unsigned int xmlIdent(XMLOptions& options) const override { return XMLable::xmlIdent(options); }
};

// As a media and a group hold theirs, and as an effect does.
using MediaRuleEdgeHolder = EdgeHolder<EdgeModifiableReads::kLengthsAndLists>;
using EffectRuleEdgeHolder = EdgeHolder<EdgeModifiableReads::kNone>;

class EdgeModifiableForwardingTest : public ::testing::Test {
 protected:
  std::shared_ptr<LeftParameter<double>> parameter(std::string const& name) {
    return std::make_shared<LeftParameter<double>>(project, name, nullptr);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // The duration of 50 is short enough that two lengths of 30 do not fit together.
  std::shared_ptr<MediaRuleEdgeHolder> holder = std::make_shared<MediaRuleEdgeHolder>(project, 50);
  std::shared_ptr<LeftParameter<double>> opacity = parameter("opacity");
};

TEST_F(EdgeModifiableForwardingTest, AnswersAsItsOwnSetDoes) {
  holder->setLeftEdgeModificationLength("fade", 30);
  holder->setRightEdgeModificationLength("fade", 30);
  holder->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  holder->addRightEdgeModification("slide", EdgeModification(opacity, FadeOutFunc()));

  // Both edges of "fade" together exceed the duration 50: each gets half.
  EXPECT_EQ(holder->leftEdgeModificationLength("fade"), SafeRational(25));
  // 30 + 30 exceeds 50 and both are above half, so the forwarded read returns the clamped 25 and
  // not the 30 that was set.
  EXPECT_EQ(holder->rightEdgeModificationLength("fade"), SafeRational(25));
  EXPECT_EQ(holder->rightEdgeModificationLength("none"), SafeRational(0));
  ASSERT_EQ(holder->leftEdgeModifications("fade").size(), 1u);
  EXPECT_EQ(holder->leftEdgeModifications("fade")[0].parameter(), opacity);
  EXPECT_TRUE(holder->rightEdgeModifications("fade").empty());
  EXPECT_EQ(*holder->edgeModGroupNames(), (std::vector<std::string>{"fade", "slide"}));

  // The removed modification must come back through the forwarding call, not just disappear from
  // the list.
  EXPECT_EQ(holder->removeRightEdgeModification("slide", opacity).parameter(), opacity);
  EXPECT_TRUE(holder->rightEdgeModifications("slide").empty());
  EXPECT_EQ(holder->removeLeftEdgeModification("fade", opacity).parameter(), opacity);
  EXPECT_TRUE(holder->leftEdgeModifications("fade").empty());
}

// Each change takes the interface type, so the calls go through EdgeModifiable as they would for a
// caller that does not know the holder.
struct ChangeCase {
  char const* change;
  std::function<void(EdgeModifiable&, std::shared_ptr<Parameter<double> const> const&)> run;
};

TEST_F(EdgeModifiableForwardingTest, EachChangeReportsOnce) {
  UpdateCounter counter;
  holder->attachWithoutNotifyDelay(&counter);
  using P = std::shared_ptr<Parameter<double> const>;
  // The order matters: both removals need the modifications that the two additions before them put
  // into group "g".
  std::vector<ChangeCase> const changes = {
      {"setLeftEdgeModificationLength",
       [](EdgeModifiable& on, P const&) { on.setLeftEdgeModificationLength("g", 5); }},
      {"setRightEdgeModificationLength",
       [](EdgeModifiable& on, P const&) { on.setRightEdgeModificationLength("g", 5); }},
      {"addLeftEdgeModification",
       [](EdgeModifiable& on, P const& p) {
         on.addLeftEdgeModification("g", EdgeModification(p, FadeInFunc()));
       }},
      {"addRightEdgeModification",
       [](EdgeModifiable& on, P const& p) {
         on.addRightEdgeModification("g", EdgeModification(p, FadeOutFunc()));
       }},
      {"removeLeftEdgeModification",
       [](EdgeModifiable& on, P const& p) { on.removeLeftEdgeModification("g", p); }},
      {"removeRightEdgeModification",
       [](EdgeModifiable& on, P const& p) { on.removeRightEdgeModification("g", p); }},
  };
  int expected = 0;
  for (ChangeCase const& c : changes) {
    c.run(*holder, opacity);
    // The expected count grows by one per step, so a change that reports twice fails just as one
    // that stays silent does, and `c.change` names the culprit.
    EXPECT_EQ(counter.count(), ++expected) << c.change;
  }

  // Reads report nothing.
  holder->leftEdgeModificationLength("g");
  holder->rightEdgeModifications("g");
  holder->edgeModGroupNames();
  // The count has not moved since the last change, so neither the two lookups nor the list of
  // names reported anything.
  EXPECT_EQ(counter.count(), expected);
  holder->detach(&counter);
}

TEST_F(EdgeModifiableForwardingTest, ARefusedChangeThrowsAndReportsNothing) {
  // Added before the counter is attached, so its report is not counted and the expected total
  // stays 0.
  holder->addLeftEdgeModification("g", EdgeModification(opacity, FadeInFunc()));
  UpdateCounter counter;
  holder->attachWithoutNotifyDelay(&counter);

  struct Refusal {
    std::function<void()> run;
    char const* message;
  };
  // In turn: a duplicate parameter, a null parameter, a group without a right edge entry, and a
  // group that does not exist.
  for (Refusal const& r : std::vector<Refusal>{
           {[&] { holder->addLeftEdgeModification("g", EdgeModification(opacity, FadeInFunc())); },
            "trying to add an edge mod for a parameter already with a mod"},
           {[&] { holder->addRightEdgeModification("g", EdgeModification()); },
            "trying to add an edge mod with a null parameter "},
           {[&] { holder->removeRightEdgeModification("g", opacity); },
            "trying to remove non existant right edge mod"},
           {[&] { holder->removeLeftEdgeModification("h", opacity); },
            "trying to remove non existant left edge mod"},
       }) {
    try {
      r.run();
      // Records a failure without leaving the loop, so the remaining refusals are still tried.
      ADD_FAILURE() << "accepted: " << r.message;
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
  // The report must follow a successful change. If it were sent first, a refused call would
  // already have been counted.
  EXPECT_EQ(counter.count(), 0);
  EXPECT_EQ(holder->leftEdgeModifications("g").size(), 1u);
  holder->detach(&counter);
}

TEST_F(EdgeModifiableForwardingTest, ReportsFollowTheHoldersNotificationRules) {
  UpdateCounter counter;
  holder->attach(&counter);
  {
    // While the collection is alive, reports are held back. The two changes inside it reach the
    // counter as a single report when the scope ends.
    UpdateCollector::Collection const collection;
    holder->setLeftEdgeModificationLength("g", 5);
    holder->addLeftEdgeModification("g", EdgeModification(opacity, FadeInFunc()));
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_EQ(counter.count(), 1);
  {
    // Keeping the returned object alive silences the holder. The removal made meanwhile is not
    // reported later either, so the count stays at 1.
    auto const quiet = holder->disableNotifies();
    holder->removeLeftEdgeModification("g", opacity);
  }
  EXPECT_EQ(counter.count(), 1);
  holder->detach(&counter);
}

struct EdgeReadCase {
  char const* read;
  std::function<void(EdgeModifiable const&)> run;
  // Tells whether the read throws under the media's rule once the project is gone. Under the
  // effect's rule no read in the table does.
  bool locked;  // under the media's rule
};

// A read that takes the lock fails once the project is gone; one that does not answers.
TEST_F(EdgeModifiableForwardingTest, ReadsLockAsTheHoldersRuleSays) {
  auto const effectRule = std::make_shared<EffectRuleEdgeHolder>(project, 50);
  for (EdgeModifiable* on : {static_cast<EdgeModifiable*>(holder.get()),
                             static_cast<EdgeModifiable*>(effectRule.get())}) {
    // Both holders are filled while the project still exists, so the reads below have something to
    // return.
    on->setLeftEdgeModificationLength("g", 10);
    on->addLeftEdgeModification("g", EdgeModification(opacity, FadeInFunc()));
  }
  // Drops the fixture's reference. The locked reads can throw only if this was the last owner, so
  // the holders must not keep the project alive.
  project.reset();

  std::vector<EdgeReadCase> const reads = {
      {"leftEdgeModificationLength",
       [](EdgeModifiable const& on) { on.leftEdgeModificationLength("g"); }, true},
      {"rightEdgeModificationLength",
       [](EdgeModifiable const& on) { on.rightEdgeModificationLength("g"); }, true},
      {"leftEdgeModifications", [](EdgeModifiable const& on) { on.leftEdgeModifications("g"); },
       true},
      {"rightEdgeModifications", [](EdgeModifiable const& on) { on.rightEdgeModifications("g"); },
       true},
      {"edgeModGroupNames", [](EdgeModifiable const& on) { on.edgeModGroupNames(); }, false},
  };
  using Dangling = DanglingWeakPtrException<ThreadSafe const>;
  for (EdgeReadCase const& c : reads) {
    // The list of names is the one read that works without the project under both rules; the
    // lengths and the lists depend on the rule.
    if (c.locked) {
      EXPECT_THROW(c.run(*holder), Dangling) << c.read;
    } else {
      EXPECT_NO_THROW(c.run(*holder)) << c.read;
    }
    EXPECT_NO_THROW(c.run(*effectRule)) << c.read;
  }

  // Changes never lock.
  EXPECT_NO_THROW(holder->removeLeftEdgeModification("g", opacity));
  // Runs on the holder with the locking rule and with the project already gone, so a change that
  // took the lock would throw here.
  EXPECT_NO_THROW(holder->addRightEdgeModification("g", EdgeModification(opacity, FadeInFunc())));
}

}  // namespace
}  // namespace Orvanta
