#include "orvanta/timeline/TrackMediaTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <latch>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"

namespace Orvanta::media_tree_test {
namespace {

using testing::FailingAllocations;
using testing::FakeClip;
using testing::FakeProject;
using Tree = TrackMediaTree;

constexpr OrvTime kMin = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kMax = std::numeric_limits<OrvTime>::max();

// An entry as the tree walks it: start, end and media.
using Held = std::tuple<OrvTime, OrvTime, Media const*>;

std::vector<Held> walkForward(Tree const& tree) {
  std::vector<Held> held;
  for (auto entry = tree.begin(); entry != tree.end(); ++entry) {
    held.emplace_back(entry->first, entry.rangeEnd(), entry->second.get());
  }
  return held;
}

std::vector<Held> walkBackward(Tree const& tree) {
  std::vector<Held> held;
  for (auto entry = tree.rbegin(); entry != tree.rend(); ++entry) {
    held.emplace_back(entry->first, std::prev(entry.base()).rangeEnd(), entry->second.get());
  }
  std::reverse(held.begin(), held.end());
  return held;
}

// The start of the entry at `position`, none at the end.
std::optional<OrvTime> startAt(Tree const& tree, Tree::const_iterator position) {
  if (position == tree.end()) {
    return std::nullopt;
  }
  return position->first;
}

// Media to enter: distinct objects, none of them on a track.
class MediaPool {
 public:
  explicit MediaPool(int count) {
    for (int i = 0; i < count; ++i) {
      media_.push_back(FakeClip::create(project_));
    }
  }
  std::shared_ptr<Media> const& operator[](std::size_t i) const {
    return media_[i % media_.size()];
  }

 private:
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  std::vector<std::shared_ptr<Media>> media_;
};

// The same entries in a std::map, answering each lookup by plain scans and steps, the way a
// track has always answered it. No entry lasts longer than `longest`, so a scan for what may
// collide with a range starts that much before it.
class Model {
 public:
  explicit Model(OrvTime longest) : longest_(longest) {}

  struct Value {
    OrvTime end;
    Media const* media;
  };
  using Map = std::map<OrvTime, Value>;
  using Answer = std::pair<std::optional<OrvTime>, std::optional<OrvTime>>;

  Map const& map() const { return map_; }

  std::vector<Held> held() const {
    std::vector<Held> held;
    for (auto const& [start, value] : map_) {
      held.emplace_back(start, value.end, value.media);
    }
    return held;
  }

  // Whether `range` may be entered, the entry starting at `skipped` not counting.
  bool admits(Range<OrvTime> const& range, std::optional<OrvTime> skipped) const {
    OrvTime end = 0;
    if (__builtin_add_overflow(range.start, range.duration, &end)) {
      return false;
    }
    return std::none_of(scanFrom(range.start), map_.end(), [&](auto const& entry) {
      return entry.first != skipped &&
             (entry.first == range.start || rangeOf(entry).intersects(range));
    });
  }
  void insert(Range<OrvTime> const& range, Media const* media) {
    map_.emplace(range.start, Value{range.end(), media});
  }
  void erase(OrvTime start) { map_.erase(start); }
  void reposition(OrvTime start, Range<OrvTime> const& range) {
    Media const* const media = map_.at(start).media;
    map_.erase(start);
    insert(range, media);
  }

  // Each media with the range `range` collides with, and with `withStart` the one at its
  // start, in start order.
  std::vector<OrvTime> colliding(Range<OrvTime> const& range, bool withStart) const {
    std::vector<OrvTime> starts;
    OrvTime const last = std::max(range.start, range.end());
    for (auto entry = scanFrom(range.start); entry != map_.end() && entry->first <= last; ++entry) {
      if ((withStart && entry->first == range.start) || rangeOf(*entry).intersects(range)) {
        starts.push_back(entry->first);
      }
    }
    return starts;
  }

  // The media at `t`: the media that holds `t`, or the one that starts at `t` with the one
  // before it when that ends at `t`, stepping back over media of duration 0.
  Answer atTime(OrvTime t) const {
    if (map_.empty()) {
      return {};
    }
    auto media = map_.upper_bound(t);
    if (media != map_.begin()) {
      media = skipEmptyBefore(std::prev(media), t);
    }
    switch (rangeOf(*media).positionOf(t)) {
      case RangePosition::Inside:
        return {media->first, media->first};
      case RangePosition::AtStart:
        if (media != map_.begin()) {
          auto const previous = skipEmptyBefore(std::prev(media), t);
          if (previous->second.end == t) {
            return {previous->first, media->first};
          }
        }
        return {std::nullopt, media->first};
      case RangePosition::AtEnd: {
        auto const next = std::next(media);
        if (next != map_.end() && next->first == t) {
          return {media->first, next->first};
        }
        return {media->first, std::nullopt};
      }
      case RangePosition::Outside:
        break;
    }
    return {};
  }

  // The greatest end of a media of positive duration, or the last media's end when that lies
  // further; 0 without media.
  OrvTime furthestEnd() const {
    if (map_.empty()) {
      return 0;
    }
    OrvTime furthest = map_.rbegin()->second.end;
    for (auto const& [start, value] : map_) {
      if (value.end > start) {
        furthest = std::max(furthest, value.end);
      }
    }
    return furthest;
  }

  // The media before `t`, media of duration 0 passed over, when it ends at `t`.
  std::optional<OrvTime> endingAt(OrvTime t) const {
    auto const position = map_.lower_bound(t);
    if (position == map_.begin()) {
      return std::nullopt;
    }
    auto const previous = skipEmptyBefore(std::prev(position), t);
    if (previous->second.end != t) {
      return std::nullopt;
    }
    return previous->first;
  }

 private:
  static Range<OrvTime> rangeOf(Map::value_type const& entry) {
    return Range<OrvTime>(entry.first, entry.second.end - entry.first);
  }
  // The first entry that may reach `start`.
  Map::const_iterator scanFrom(OrvTime start) const {
    return map_.lower_bound(start < kMin + longest_ ? kMin : start - longest_);
  }
  Map::const_iterator skipEmptyBefore(Map::const_iterator position, OrvTime t) const {
    while (position != map_.begin() && position->first < t &&
           position->second.end <= position->first) {
      --position;
    }
    return position;
  }

  OrvTime longest_;
  Map map_;
};

// Every lookup of `tree` at `t` and around a range from `t` against `model`.
void expectLookupsAgree(Tree const& tree, Model const& model, OrvTime t, OrvTime duration) {
  auto const [first, second] = tree.atTime(t);
  EXPECT_EQ(Model::Answer(startAt(tree, first), startAt(tree, second)), model.atTime(t))
      << "at " << t;
  EXPECT_EQ(startAt(tree, tree.endingAt(t)), model.endingAt(t)) << "ending at " << t;
  auto const found = model.map().find(t);
  EXPECT_EQ(startAt(tree, tree.find(t)),
            found == model.map().end() ? std::nullopt : std::optional<OrvTime>(t));
  auto const lower = model.map().lower_bound(t);
  EXPECT_EQ(startAt(tree, tree.lower_bound(t)),
            lower == model.map().end() ? std::nullopt : std::optional<OrvTime>(lower->first));
  auto const upper = model.map().upper_bound(t);
  EXPECT_EQ(startAt(tree, tree.upper_bound(t)),
            upper == model.map().end() ? std::nullopt : std::optional<OrvTime>(upper->first));
  Range<OrvTime> const range(t, duration);
  for (bool const withStart : {false, true}) {
    std::vector<OrvTime> colliding;
    for (auto entry = tree.firstColliding(range, withStart); entry != tree.end();
         entry = tree.nextColliding(entry, range, withStart)) {
      colliding.push_back(entry->first);
    }
    EXPECT_EQ(colliding, model.colliding(range, withStart))
        << "colliding with " << range << (withStart ? " and its start" : "");
  }
}

void expectSameEntries(Tree const& tree, Model const& model) {
  std::vector<Held> const held = model.held();
  EXPECT_EQ(tree.size(), held.size());
  EXPECT_EQ(walkForward(tree), held);
  EXPECT_EQ(walkBackward(tree), held);
  EXPECT_EQ(tree.furthestEnd(), model.furthestEnd());
}

// ---- A small track read at each time

// A on [0, 10) with Z1 of duration 0 at 4 inside it; B on [10, 20) touching A; Z2 of duration 0
// alone at 25; C on [30, 40); Z3 of duration 0 at 40, where C ends; D on [50, 60).
class SmallTree : public ::testing::Test {
 protected:
  SmallTree() {
    for (auto const& [start, duration] : std::vector<std::pair<OrvTime, OrvTime>>{
             {0, 10}, {4, 0}, {10, 10}, {25, 0}, {30, 10}, {40, 0}, {50, 10}}) {
      EXPECT_TRUE(tree.insert(Range<OrvTime>(start, duration), pool[tree.size()]).second);
    }
  }

  MediaPool pool{7};
  Tree tree;
};

TEST_F(SmallTree, AnswersTheMediaAtEachTimeAsATrackDefinesIt) {
  using Answer = Model::Answer;
  std::optional<OrvTime> const none;
  struct Case {
    OrvTime t;
    Answer expected;
  };
  for (Case const& each : std::vector<Case>{
           {kMin, {none, none}},
           {-1, {none, none}},
           {0, {none, 0}},      // A starts
           {2, {0, 0}},         // inside A
           {4, {none, 4}},      // Z1 starts inside A: A does not end there
           {5, {0, 0}},         // Z1 does not hide A
           {10, {0, 10}},       // the cut from A to B
           {15, {10, 10}},      // inside B
           {20, {10, none}},    // B ends, a gap follows
           {22, {none, none}},  // the gap
           {25, {none, 25}},    // Z2 alone
           {26, {none, none}},
           {30, {none, 30}},  // C starts after a gap
           {40, {30, 40}},    // C ends where Z3 starts
           {45, {none, none}},
           {50, {none, 50}},
           {60, {50, none}},  // after the last
           {kMax, {none, none}},
       }) {
    auto const [first, second] = tree.atTime(each.t);
    EXPECT_EQ(Answer(startAt(tree, first), startAt(tree, second)), each.expected) << each.t;
  }
}

TEST_F(SmallTree, FindsWhatCollidesWithARangeAndWhatEndsWhereAnotherStarts) {
  struct Case {
    Range<OrvTime> range;
    bool withStart;
    std::vector<OrvTime> expected;
  };
  for (Case const& each : std::vector<Case>{
           {{5, 10}, false, {0, 10}},  // across the cut; Z1 lies inside and collides with nothing
           {{4, 0}, false, {}},        // an empty range collides with nothing ...
           {{4, 0}, true, {4}},        // ... but finds what starts where it starts
           {{10, 0}, true, {10}},
           {{20, 10}, false, {}},  // touches B and C, holds Z2
           {{20, 10}, true, {}},
           {{25, 10}, true, {25, 30}},           // Z2 by its start, C by its range
           {{-5, 100}, false, {0, 10, 30, 50}},  // media of duration 0 never collide
           {{kMin, 1}, false, {}},
           {{kMax - 5, 10}, false, {}},  // its end wraps: it collides with nothing
           {{35, 20}, true, {30, 50}},
       }) {
    std::vector<OrvTime> colliding;
    for (auto entry = tree.firstColliding(each.range, each.withStart); entry != tree.end();
         entry = tree.nextColliding(entry, each.range, each.withStart)) {
      colliding.push_back(entry->first);
    }
    EXPECT_EQ(colliding, each.expected) << each.range << " " << each.withStart;
  }

  struct Ending {
    OrvTime t;
    std::optional<OrvTime> expected;
  };
  for (Ending const& each : std::vector<Ending>{{0, std::nullopt},
                                                {4, std::nullopt},
                                                {10, 0},  // Z1 in between is passed over
                                                {20, 10},
                                                {25, std::nullopt},
                                                {40, 30},
                                                {60, 50},
                                                {kMax, std::nullopt}}) {
    EXPECT_EQ(startAt(tree, tree.endingAt(each.t)), each.expected) << each.t;
  }
}

TEST_F(SmallTree, RefusesTakenStartsCollisionsAndEndsPastTheLargestTime) {
  std::vector<Held> const before = walkForward(tree);
  struct Case {
    Range<OrvTime> range;
    std::optional<OrvTime> blocking;  // the entry handed back: the one at that start
  };
  for (Case const& each : std::vector<Case>{
           {{10, 5}, 10},                  // B's start
           {{25, 0}, 25},                  // Z2's start, even at duration 0
           {{5, 2}, std::nullopt},         // inside A
           {{19, 2}, std::nullopt},        // over B's end
           {{21, 10}, std::nullopt},       // over C's start
           {{kMax - 5, 6}, std::nullopt},  // its end is past the largest time
       }) {
    auto const [position, inserted] = tree.insert(each.range, pool[0]);
    EXPECT_FALSE(inserted) << each.range;
    EXPECT_EQ(startAt(tree, position), each.blocking) << each.range;
  }
  EXPECT_EQ(walkForward(tree), before);

  // Touching, of duration 0 inside another, and ending at the largest time are all allowed.
  for (Range<OrvTime> const& range : {Range<OrvTime>(20, 5), Range<OrvTime>(7, 0),
                                      Range<OrvTime>(kMax - 5, 5), Range<OrvTime>(kMin, 10)}) {
    EXPECT_TRUE(tree.insert(range, pool[1]).second) << range;
  }

  // A reposition refused the same way leaves the entry where it was; its own range does not
  // count against it.
  auto const b = tree.find(10);
  for (Range<OrvTime> const& range : {Range<OrvTime>(30, 10), Range<OrvTime>(0, 5),
                                      Range<OrvTime>(26, 5), Range<OrvTime>(kMax - 1, 2)}) {
    auto const [position, moved] = tree.reposition(b, range);
    EXPECT_FALSE(moved) << range;
    EXPECT_EQ(position, b);
  }
  EXPECT_TRUE(tree.reposition(b, Range<OrvTime>(12, 8)).second);
  EXPECT_EQ(tree.find(12)->second, pool[2]);
  EXPECT_EQ(tree.find(12).range(), Range<OrvTime>(12, 8));
  EXPECT_FALSE(tree.reposition(tree.find(12), Range<OrvTime>(10, 15)).second);  // over [20, 25)
  EXPECT_TRUE(tree.reposition(tree.find(12), Range<OrvTime>(10, 10)).second);
  EXPECT_EQ(tree.find(10).range(), Range<OrvTime>(10, 10));
}

TEST_F(SmallTree, WalksBothWaysAndReadsLikeAMap) {
  std::vector<OrvTime> starts;
  for (auto const& [start, media] : tree) {
    starts.push_back(start);
    EXPECT_NE(media, nullptr);
  }
  EXPECT_EQ(starts, (std::vector<OrvTime>{0, 4, 10, 25, 30, 40, 50}));
  EXPECT_EQ(std::distance(tree.begin(), tree.end()), 7);
  EXPECT_EQ(tree.rbegin()->first, 50);
  EXPECT_EQ(std::prev(tree.end())->first, 50);
  EXPECT_EQ(std::prev(tree.end()).range(), Range<OrvTime>(50, 10));
  auto position = tree.begin();
  EXPECT_EQ((position++)->first, 0);
  EXPECT_EQ((++position)->first, 10);
  EXPECT_EQ((position--)->first, 10);
  EXPECT_EQ((--position)->first, 0);
  EXPECT_EQ(tree.at(25), pool[3]);
  EXPECT_THROW(static_cast<void>(tree.at(26)), std::out_of_range);
  EXPECT_EQ(tree.count(25), 1U);
  EXPECT_FALSE(tree.contains(26));

  // The furthest end: D's; then a media of duration 0 after every other one; then, with D gone,
  // C's, however many media of duration 0 lie inside or after the longer ones.
  EXPECT_EQ(tree.furthestEnd(), 60);
  ASSERT_TRUE(tree.insert(Range<OrvTime>(55, 0), pool[0]).second);
  EXPECT_EQ(tree.furthestEnd(), 60);
  ASSERT_TRUE(tree.insert(Range<OrvTime>(70, 0), pool[1]).second);
  EXPECT_EQ(tree.furthestEnd(), 70);
  EXPECT_EQ(tree.erase(70), 1U);
  EXPECT_EQ(tree.erase(55), 1U);
  EXPECT_EQ(Tree().furthestEnd(), 0);

  // Erasing answers the entry after; erasing by start answers how many went.
  auto const after = tree.erase(tree.find(25));
  EXPECT_EQ(after->first, 30);
  EXPECT_EQ(tree.erase(25), 0U);
  EXPECT_EQ(tree.erase(50), 1U);
  auto const afterLast = tree.erase(std::prev(tree.end()));
  EXPECT_EQ(afterLast, tree.end());
  EXPECT_EQ(walkForward(tree), (std::vector<Held>{{0, 10, pool[0].get()},
                                                  {4, 4, pool[1].get()},
                                                  {10, 20, pool[2].get()},
                                                  {30, 40, pool[4].get()}}));
}

TEST_F(SmallTree, CopiesMovesAndClears) {
  std::vector<Held> const held = walkForward(tree);
  Tree copy(tree);
  EXPECT_EQ(walkForward(copy), held);
  copy.erase(0);
  EXPECT_EQ(walkForward(tree), held);

  Tree moved(std::move(copy));
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a tree moved from is empty
  EXPECT_EQ(copy.begin(), copy.end());
  EXPECT_EQ(moved.size(), held.size() - 1);

  moved = tree;
  EXPECT_EQ(walkForward(moved), held);
  swap(moved, copy);
  EXPECT_EQ(walkForward(copy), held);
  EXPECT_TRUE(moved.empty());

  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.atTime(5).first, copy.end());
  EXPECT_TRUE(copy.insert(Range<OrvTime>(5, 5), pool[0]).second);
  EXPECT_EQ(walkForward(copy), (std::vector<Held>{{5, 10, pool[0].get()}}));
}

// ---- Against the model

// Random changes, each checked against the model, with the lookups around random times.
struct RandomRun {
  std::string name;
  unsigned seed;
  OrvTime from;  // the times entries start at
  OrvTime span;
  OrvTime longest;   // the longest duration
  int percentEmpty;  // of the durations drawn, how many are 0
  int size;          // the size it grows to before it shrinks
};

class RandomChanges : public ::testing::TestWithParam<RandomRun> {};

TEST_P(RandomChanges, MatchTheModel) {
  RandomRun const& run = GetParam();
  std::mt19937_64 random(run.seed);
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  auto time = [&] {
    return run.from + std::uniform_int_distribution<OrvTime>(0, run.span)(random);
  };
  auto duration = [&] {
    return chance(run.percentEmpty)
               ? 0
               : std::uniform_int_distribution<OrvTime>(1, run.longest)(random);
  };
  // An entry picked at random, or the end when there is none.
  auto someEntry = [&](Tree const& tree) {
    auto entry = tree.lower_bound(time());
    return entry == tree.end() && !tree.empty() ? tree.begin() : entry;
  };
  MediaPool const pool(61);
  Tree tree;
  Model model(run.longest);
  int changes = 0;
  for (bool const growing : {true, false}) {
    while (growing ? static_cast<int>(tree.size()) < run.size : !tree.empty()) {
      int const kind = std::uniform_int_distribution<int>(0, 99)(random);
      if (kind < (growing ? 60 : 25)) {
        Range<OrvTime> const range(time(), duration());
        auto const& media = pool[static_cast<std::size_t>(changes)];
        bool const admitted = model.admits(range, std::nullopt);
        auto const [position, inserted] = tree.insert(range, media);
        ASSERT_EQ(inserted, admitted) << range;
        if (inserted) {
          model.insert(range, media.get());
          EXPECT_EQ(position->first, range.start);
          EXPECT_EQ(position->second, media);
        }
      } else if (kind < 75) {
        auto const entry = someEntry(tree);
        if (entry == tree.end()) {
          continue;
        }
        OrvTime const start = entry->first;
        auto const next = std::next(entry);
        std::optional<OrvTime> const after =
            next == tree.end() ? std::nullopt : startAt(tree, next);
        Tree::const_iterator answered;
        {
          FailingAllocations const noMemory(0);
          answered = tree.erase(entry);
        }
        model.erase(start);
        EXPECT_EQ(startAt(tree, answered), after);
      } else {
        auto const entry = someEntry(tree);
        if (entry == tree.end()) {
          continue;
        }
        Range<OrvTime> const old = entry.range();
        Range<OrvTime> range = old;
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
          case 0:
            range.start += std::uniform_int_distribution<OrvTime>(-3, 3)(random);
            break;
          case 1:
            range.duration = duration();
            break;
          case 2:
            range.start += std::uniform_int_distribution<OrvTime>(-3, 3)(random);
            range.duration = duration();
            break;
          default:
            range = Range<OrvTime>(time(), duration());
            break;
        }
        bool const admitted = model.admits(range, old.start);
        std::pair<Tree::const_iterator, bool> answered;
        {
          FailingAllocations const noMemory(0);
          answered = tree.reposition(entry, range);
        }
        ASSERT_EQ(answered.second, admitted) << old << " to " << range;
        if (admitted) {
          model.reposition(old.start, range);
          EXPECT_EQ(answered.first->first, range.start);
          EXPECT_EQ(answered.first.range(), range);
        } else {
          EXPECT_EQ(answered.first, entry);
        }
      }
      ++changes;
      expectLookupsAgree(tree, model, time(), duration());
      if (changes % 256 == 0 || tree.size() < 3) {
        expectSameEntries(tree, model);
        for (OrvTime const t : {run.from, run.from + run.span, kMin, kMax}) {
          expectLookupsAgree(tree, model, t, duration());
        }
      }
      if (::testing::Test::HasFailure()) {
        return;
      }
    }
  }
  expectSameEntries(tree, model);
}

INSTANTIATE_TEST_SUITE_P(
    TrackMediaTree, RandomChanges,
    ::testing::Values(
        // Few entries, packed: touching, media of duration 0 among them, a root leaf growing.
        RandomRun{"Packed", 1, 0, 200, 6, 25, 90},
        // Enough for three levels.
        RandomRun{"ThreeLevels", 2, -20000, 40000, 12, 25, 4000},
        // Whole leaves of media of duration 0, many of them inside long media.
        RandomRun{"MostlyEmpty", 3, 0, 20000, 300, 92, 4000},
        // Both ends of the 64-bit range.
        RandomRun{"Lowest", 4, kMin, 3000, 40, 25, 500},
        RandomRun{"Highest", 5, kMax - 3000, 3000, 40, 25, 500}),
    [](::testing::TestParamInfo<RandomRun> const& info) { return info.param.name; });

// Media placed one after another leave every leaf full; moving media far across them then
// spends the nodes kept for splitting, and the moves after that pass entries along the leaves.
// None allocates.
TEST(TrackMediaTree, MovesAcrossFullLeavesWithoutAllocating) {
  MediaPool const pool(13);
  Tree tree;
  Model model(5);
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i) {
    Range<OrvTime> const range(i * 10, 5);
    ASSERT_TRUE(tree.insert(range, pool[static_cast<std::size_t>(i)]).second);
    model.insert(range, pool[static_cast<std::size_t>(i)].get());
  }
  std::mt19937_64 random(5);
  std::uniform_int_distribution<OrvTime> slot(0, kCount - 1);
  for (int move = 0; move < 300; ++move) {
    // Into the free half of a slot, far from where it was, either way.
    auto const entry = tree.lower_bound(slot(random) * 10);
    Range<OrvTime> const old = entry.range();
    Range<OrvTime> range(slot(random) * 10 + 5, 5);
    if (!model.admits(range, old.start)) {
      continue;
    }
    {
      FailingAllocations const noMemory(0);
      ASSERT_TRUE(tree.reposition(entry, range).second);
    }
    model.reposition(old.start, range);
    expectLookupsAgree(tree, model, range.start, 20);
  }
  expectSameEntries(tree, model);
  for (OrvTime t = 0; t < kCount * 10; t += 997) {
    expectLookupsAgree(tree, model, t, 30);
  }
}

// A tree grown at its end, one past a whole number of full parents (its last node at each level
// then has no sibling of its own), taken apart from the back, from the front or from the middle:
// nodes merge with their siblings or refill from them at every level, and the root comes down.
TEST(TrackMediaTree, ShrinksFromEitherEndAndTheMiddle) {
  MediaPool const pool(17);
  constexpr int kCount = 2 * 64 * 64 + 1;
  enum class From { back, front, middle };
  for (From const from : {From::back, From::front, From::middle}) {
    SCOPED_TRACE(static_cast<int>(from));
    Tree tree;
    Model model(5);
    for (int i = 0; i < kCount; ++i) {
      Range<OrvTime> const range(i * 10, 5);
      ASSERT_TRUE(tree.insert(range, pool[static_cast<std::size_t>(i)]).second);
      model.insert(range, pool[static_cast<std::size_t>(i)].get());
    }
    while (!tree.empty()) {
      auto const entry = from == From::back    ? std::prev(tree.end())
                         : from == From::front ? tree.begin()
                                               : tree.lower_bound((kCount / 2) * 10);
      auto const taken = entry == tree.end() ? std::prev(tree.end()) : entry;
      OrvTime const start = taken->first;
      {
        FailingAllocations const noMemory(0);
        tree.erase(taken);
      }
      model.erase(start);
      if (tree.size() % 331 == 0) {
        expectSameEntries(tree, model);
        expectLookupsAgree(tree, model, start, 30);
      }
      if (::testing::Test::HasFailure()) {
        return;
      }
    }
    EXPECT_EQ(tree.begin(), tree.end());
    EXPECT_TRUE(tree.insert(Range<OrvTime>(0, 5), pool[0]).second);
  }
}

// ---- Failing allocations

// Trees of media every 10 for 5, grown to each size, with the start of an insertion that
// needs new nodes there (a larger root leaf, a split of a leaf, of its parents and a new root).
struct Growth {
  std::string name;
  int size;
  OrvTime start;
};

class FailingInsertion : public ::testing::TestWithParam<Growth> {};

TEST_P(FailingInsertion, LeavesTheTreeAsItWas) {
  Growth const& growth = GetParam();
  MediaPool const pool(7);
  Tree before;
  for (int i = 0; i < growth.size; ++i) {
    ASSERT_TRUE(before.insert(Range<OrvTime>(i * 10, 5), pool[static_cast<std::size_t>(i)]).second);
  }
  std::vector<Held> const held = walkForward(before);
  for (int allowed = 0;; ++allowed) {
    Tree tree(before);
    bool refused = false;
    {
      FailingAllocations const failing(allowed);
      try {
        tree.insert(Range<OrvTime>(growth.start, 5), pool[6]);
      } catch (std::bad_alloc const&) {
        refused = true;
      }
      if (!refused) {
        EXPECT_EQ(failing.refused(), 0);
      }
    }
    if (!refused) {
      EXPECT_EQ(tree.size(), held.size() + 1);
      EXPECT_EQ(tree.find(growth.start)->second, pool[6]);
      break;
    }
    EXPECT_EQ(walkForward(tree), held) << allowed;
    EXPECT_EQ(walkBackward(tree), held) << allowed;
    EXPECT_EQ(tree.find(growth.start), tree.end());
    // And the tree still works: the same insertion goes through with memory.
    ASSERT_TRUE(tree.insert(Range<OrvTime>(growth.start, 5), pool[6]).second);
    EXPECT_EQ(tree.size(), held.size() + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(TrackMediaTree, FailingInsertion,
                         ::testing::Values(Growth{"First", 0, 5},
                                           Growth{"RootLeafOfOneGrows", 1, 15},
                                           Growth{"RootLeafOfEightGrows", 8, 25},
                                           Growth{"RootLeafOfThirtyTwoGrows", 32, 105},
                                           Growth{"FullRootLeafSplits", 64, 105},
                                           Growth{"LeafAndFullRootSplit", 64 * 64, 20005},
                                           Growth{"LeafAndParentSplit", 64 * 64 + 1, 20005}),
                         [](::testing::TestParamInfo<Growth> const& info) {
                           return info.param.name;
                         });

TEST(TrackMediaTree, ACopyThatCannotAllocateLeavesTheTargetAsItWas) {
  MediaPool const pool(5);
  Tree source;
  Tree target;
  for (int i = 0; i < 500; ++i) {
    source.insert(Range<OrvTime>(i * 10, 5), pool[static_cast<std::size_t>(i)]);
  }
  target.insert(Range<OrvTime>(3, 4), pool[4]);
  std::vector<Held> const held = walkForward(target);
  for (int allowed = 0;; ++allowed) {
    bool refused = false;
    {
      FailingAllocations const failing(allowed);
      try {
        target = source;
      } catch (std::bad_alloc const&) {
        refused = true;
      }
    }
    if (!refused) {
      break;
    }
    EXPECT_EQ(walkForward(target), held) << allowed;
  }
  EXPECT_EQ(walkForward(target), walkForward(source));
}

// ---- Threads

// Readers on several threads at once, each walking and looking up the same tree: a read
// changes nothing the others read (the thread sanitizer reports any such change).
TEST(TrackMediaTree, ManyThreadsReadAtOnce) {
  MediaPool const pool(11);
  Tree tree;
  for (int i = 0; i < 5000; ++i) {
    tree.insert(Range<OrvTime>(i * 10, i % 7 == 0 ? 0 : 5), pool[static_cast<std::size_t>(i)]);
  }
  Tree const& shared = tree;
  constexpr int kReaders = 4;
  std::latch start(kReaders);
  std::vector<std::size_t> found(kReaders);
  std::vector<std::thread> readers;
  for (int reader = 0; reader < kReaders; ++reader) {
    readers.emplace_back([&, reader] {
      start.arrive_and_wait();
      std::size_t count = 0;
      for (OrvTime t = reader; t < 50000; t += 7) {
        count += shared.atTime(t).second != shared.end() ? 1 : 0;
        count += shared.firstColliding(Range<OrvTime>(t, 12), true) != shared.end() ? 1 : 0;
      }
      count += static_cast<std::size_t>(std::distance(shared.begin(), shared.end()));
      found[static_cast<std::size_t>(reader)] = count;
    });
  }
  for (std::thread& reader : readers) {
    reader.join();
  }
  for (std::size_t const count : found) {
    EXPECT_GT(count, 5000U);
  }
}

}  // namespace
}  // namespace Orvanta::media_tree_test
