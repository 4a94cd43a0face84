#include "orvanta/parameters/KeyFrameMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/Signal.h"

namespace Orvanta {
namespace {

using testing::refusedAt;
using testing::writeXml;

static_assert(KeyFrameMap<int>::kPlain && KeyFrameMap<float>::kPlain &&
              KeyFrameMap<double>::kPlain);
static_assert(!KeyFrameMap<std::string>::kPlain && !KeyFrameMap<Color>::kPlain &&
              !KeyFrameMap<std::shared_ptr<Interpolater<double>>>::kPlain);

class KeyFrameMapTest : public ::testing::Test {
 protected:
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
};

TEST_F(KeyFrameMapTest, APlainKeyFrameBecomesOneObjectWhenAskedFor) {
  KeyFrameMap<double> keyFrames;
  keyFrames.emplace(RationalTime(3, 2), 0.25, RationalTime(1, 2), project);
  auto const entry = keyFrames.find(RationalTime(3, 2));
  ASSERT_NE(entry, keyFrames.end());
  EXPECT_EQ(KeyFrameMap<double>::object(entry), nullptr);
  EXPECT_EQ(KeyFrameMap<double>::value(entry), 0.25);
  EXPECT_EQ(KeyFrameMap<double>::leadInLength(entry), RationalTime(1, 2));

  auto const keyFrame = keyFrames.keyFrame(entry, project);
  EXPECT_EQ(keyFrame->time(), RationalTime(3, 2));
  EXPECT_EQ(keyFrame->value(), 0.25);
  EXPECT_EQ(keyFrame->leadInLength(), RationalTime(1, 2));
  EXPECT_EQ(keyFrame->projectMutex().lock(), project);
  EXPECT_EQ(KeyFrameMap<double>::object(entry), keyFrame.get());
  EXPECT_EQ(keyFrames.keyFrame(entry, project), keyFrame);

  // From then on the object is the keyframe.
  keyFrame->setValue(0.75);
  keyFrame->setLeadInLength(RationalTime(1));
  EXPECT_EQ(KeyFrameMap<double>::value(entry), 0.75);
  EXPECT_EQ(KeyFrameMap<double>::leadInLength(entry), RationalTime(1));
  keyFrames.setValue(keyFrames.find(RationalTime(3, 2)), 0.5);
  EXPECT_EQ(keyFrame->value(), 0.5);
}

TEST_F(KeyFrameMapTest, OtherValuesAreObjectsFromTheStart) {
  KeyFrameMap<std::string> keyFrames;
  keyFrames.emplace(0, "text", 0, project);
  EXPECT_NE(KeyFrameMap<std::string>::object(keyFrames.begin()), nullptr);
  EXPECT_EQ(KeyFrameMap<std::string>::value(keyFrames.begin()), "text");
}

TEST_F(KeyFrameMapTest, APlainDoubleIsCheckedLikeAKeyFramesValue) {
  KeyFrameMap<double> keyFrames;
  EXPECT_THROW(keyFrames.emplace(0, std::numeric_limits<double>::quiet_NaN(), 0, project),
               OrvantaException);
  EXPECT_TRUE(keyFrames.empty());
  keyFrames.emplace(0, 1.0, 0, project);
  EXPECT_THROW(keyFrames.setValue(keyFrames.find(0), std::numeric_limits<double>::infinity()),
               OrvantaException);
  EXPECT_EQ(KeyFrameMap<double>::value(keyFrames.begin()), 1.0);
}

TEST_F(KeyFrameMapTest, ACopyHoldsKeyFramesOfItsOwn) {
  KeyFrameMap<int> keyFrames;
  keyFrames.emplace(0, 1, 0, project);
  keyFrames.emplace(10, 2, 3, project);
  auto const made = keyFrames.keyFrame(keyFrames.find(10), project);
  made->addMetaData("k", "v");

  KeyFrameMap<int> const copy(keyFrames);
  ASSERT_EQ(copy.size(), 2U);
  EXPECT_EQ(KeyFrameMap<int>::value(copy.find(0)), 1);
  auto const copied = copy.keyFrame(copy.find(10), project);
  EXPECT_NE(copied, made);
  EXPECT_EQ(copied->value(), 2);
  EXPECT_EQ(copied->leadInLength(), RationalTime(3));
  EXPECT_EQ(copied->metaDataValue("k"), "v");
  EXPECT_NE(copy.keyFrame(copy.find(0), project), keyFrames.keyFrame(keyFrames.find(0), project));
}

TEST_F(KeyFrameMapTest, AMovedKeyFrameKeepsItsObjectAndIsRetimed) {
  KeyFrameMap<int> keyFrames;
  keyFrames.emplace(0, 1, 0, project);
  keyFrames.emplace(10, 2, 4, project);
  keyFrames.emplace(20, 3, 3, project);
  auto const moving = keyFrames.keyFrame(keyFrames.find(10), project);
  keyFrames.move(10, 7);
  EXPECT_EQ(keyFrames.keyFrame(keyFrames.find(7), project), moving);
  EXPECT_EQ(moving->time(), RationalTime(7));
  keyFrames.move(20, 15);  // a plain keyframe
  EXPECT_EQ(KeyFrameMap<int>::value(keyFrames.find(15)), 3);
  EXPECT_TRUE(refusedAt([&] { keyFrames.move(15, 5); }, 5));    // in the lead-in of 7
  EXPECT_TRUE(refusedAt([&] { keyFrames.move(15, 2); }, 2));    // its lead-in reaches back past 0
  EXPECT_TRUE(refusedAt([&] { keyFrames.move(16, 30); }, 16));  // nothing at 16
  EXPECT_EQ(keyFrames.times(), (std::vector<RationalTime>{0, 7, 15}));
}

// Insertions and removals move the later keyframes: each keeps its object (stored whole, or
// made by a reader from plain data) or its plain data, also when the store outgrows its room.
TEST_F(KeyFrameMapTest, KeyFramesKeepWhatTheyHoldWhenOthersComeAndGo) {
  KeyFrameMap<double> keyFrames;
  keyFrames.emplace(100, std::make_shared<KeyFrame<double>>(project, 100, 1.0, 0));
  keyFrames.emplace(90, 2.0, 0, project);
  auto const stored = keyFrames.keyFrame(keyFrames.find(100), project);
  auto const made = keyFrames.keyFrame(keyFrames.find(90), project);
  keyFrames.emplace(95, 3.0, 1, project);
  for (int i = 0; i < 40; ++i) {
    keyFrames.emplace(i, 0.5 * i, 0, project);
  }
  keyFrames.take(keyFrames.find(0), project);
  keyFrames.move(95, 50);
  ASSERT_EQ(keyFrames.size(), 42U);
  EXPECT_EQ(keyFrames.keyFrame(keyFrames.find(100), project), stored);
  EXPECT_EQ(keyFrames.keyFrame(keyFrames.find(90), project), made);
  EXPECT_EQ(KeyFrameMap<double>::value(keyFrames.find(50)), 3.0);
  EXPECT_EQ(KeyFrameMap<double>::leadInLength(keyFrames.find(50)), RationalTime(1));
  EXPECT_EQ(KeyFrameMap<double>::value(keyFrames.find(39)), 19.5);
  EXPECT_EQ(keyFrames.firstTime(), RationalTime(1));
  EXPECT_EQ(keyFrames.previousTime(90), RationalTime(50));
  EXPECT_EQ(keyFrames.nextTime(90), RationalTime(100));

  KeyFrameMap<double> const copy(keyFrames);
  EXPECT_EQ(copy.times(), keyFrames.times());
  EXPECT_NE(copy.keyFrame(copy.find(100), project), stored);
  EXPECT_EQ(KeyFrameMap<double>::value(copy.find(100)), 1.0);
  EXPECT_EQ(KeyFrameMap<double>::value(copy.find(50)), 3.0);

  auto saved = keyFrames.snapshot();
  keyFrames.clear();
  keyFrames.emplace(7, 7.0, 0, project);
  keyFrames.restore(std::move(saved));
  ASSERT_EQ(keyFrames.size(), 42U);
  EXPECT_EQ(keyFrames.keyFrame(keyFrames.find(100), project), stored);
  EXPECT_EQ(KeyFrameMap<double>::value(keyFrames.find(1)), 0.5);
}

// A search of a store of many keyframes may start where the thread's previous search of it
// ended, which the thread's memory keeps (as a reader's lock hands it). Whatever was asked before,
// in whatever order, and whatever changed since (even the memory itself), it finds what a search
// from scratch finds.
TEST_F(KeyFrameMapTest, ASearchFindsTheSameWhateverWasAskedOrChangedBefore) {
  KeyFrameMap<double> keyFrames;
  std::set<RationalTime> times;  // what the store holds
  auto const add = [&](RationalTime time) {
    keyFrames.emplace(time, 1.0, 0, project);
    times.insert(time);
  };
  auto const take = [&](RationalTime time) {
    keyFrames.take(keyFrames.find(time), project);
    times.erase(time);
  };
  for (int i = 0; i < 40; ++i) {
    add(2 * i);
  }
  detail::SearchMemory memory;  // the thread's, kept across every search below
  auto const finds = [&](KeyFrameMap<double> const& store, RationalTime time) {
    auto const found = store.lowerBound(time);
    auto const [previous, next] = store.neighbours(time, &memory);
    auto const expected = times.lower_bound(time);
    bool const previousFound = expected == times.begin()
                                   ? previous == nullptr
                                   : previous != nullptr && previous->first == *std::prev(expected);
    return previousFound &&
           (expected == times.end()
                ? found == store.end() && next == nullptr
                : found != store.end() && found->first == *expected && next == &*found);
  };
  // In playback order by half units, backwards, then by jumps that stay, step on and leave.
  auto const askEverywhere = [&](KeyFrameMap<double> const& store) {
    for (RationalTime time(-1); time <= RationalTime(82); time += RationalTime(1, 2)) {
      EXPECT_TRUE(finds(store, time)) << "ascending at " << time;
    }
    for (RationalTime time(82); time >= RationalTime(-1); time -= RationalTime(1, 2)) {
      EXPECT_TRUE(finds(store, time)) << "descending at " << time;
    }
    for (int const time : {37, 37, 38, 39, 5, 79, 80, 81, -3, 40, 41, 43}) {
      EXPECT_TRUE(finds(store, time)) << "jumping to " << time;
    }
    // A memory of a position the store no longer has.
    memory.position = 1000;
    EXPECT_TRUE(finds(store, 39)) << "after a memory past the end";
  };
  struct Case {
    char const* change;
    RationalTime askedBefore;  // the search the change follows
    std::function<void()> make;
  };
  KeyFrameMap<double>::Snapshot saved;
  std::set<RationalTime> savedTimes;
  Case const cases[] = {
      {"none", 37, [] {}},
      {"a keyframe added in the span found", 37, [&] { add(RationalTime(75, 2)); }},
      {"the keyframe found taken out", 37, [&] { take(38); }},
      {"the keyframe found taken out, another added", 39,
       [&] {
         take(40);
         add(81);
       }},
      {"the keyframe found moved", 41,
       [&] {
         keyFrames.move(42, 49);
         times.erase(42);
         times.insert(49);
       }},
      {"every keyframe taken out", 20,
       [&] {
         saved = keyFrames.snapshot();
         savedTimes = times;
         keyFrames.clear();
         times.clear();
       }},
      {"others added", 20,
       [&] {
         for (int i = 0; i < 30; ++i) {
           add(3 * i + 1);
         }
       }},
      {"the keyframes put back", 20,
       [&] {
         keyFrames.restore(std::move(saved));
         times = savedTimes;
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.change);
    EXPECT_TRUE(finds(keyFrames, c.askedBefore));
    c.make();
    EXPECT_TRUE(finds(keyFrames, c.askedBefore)) << "asked again";
    askEverywhere(keyFrames);
  }

  // A copy is searched on its own, in turns with its original.
  KeyFrameMap<double> const copy(keyFrames);
  for (RationalTime time(-1); time <= RationalTime(82); time += RationalTime(1, 2)) {
    EXPECT_TRUE(finds(copy, time)) << time;
    EXPECT_TRUE(finds(keyFrames, time)) << time;
  }
}

// A store of many keyframes searched out of order again and again (as a scrubbing user reads)
// is searched through a flat index of its times once that pays: it finds what a search from
// scratch finds, and the keyframe before it, at times over the keyframes' denominator and over
// others, and again after each change, over one denominator, several, or several without a
// common one in 64 bits.
TEST_F(KeyFrameMapTest, ManySearchesOutOfOrderFindWhatASearchFromScratchFinds) {
  KeyFrameMap<double> keyFrames;
  std::set<RationalTime> times;  // what the store holds
  for (int i = 0; i < 1000; ++i) {
    keyFrames.emplace(2 * i, 1.0, 0, project);
    times.insert(2 * i);
  }
  std::mt19937 random(11);
  std::uniform_int_distribution<int> anywhere(-4, 2004);
  auto const askOutOfOrder = [&] {
    for (int i = 0; i < 3000; ++i) {
      RationalTime const time =
          i % 5 == 4 ? RationalTime(anywhere(random), 2) : RationalTime(anywhere(random));
      auto const found = keyFrames.lowerBound(time);
      auto const [previous, next] = keyFrames.neighbours(time);
      auto const expected = times.lower_bound(time);
      if (expected == times.end()) {
        ASSERT_EQ(found, keyFrames.end()) << time;
        ASSERT_EQ(next, nullptr) << time;
      } else {
        ASSERT_NE(found, keyFrames.end()) << time;
        ASSERT_EQ(found->first, *expected) << time;
        ASSERT_EQ(next, &*found) << time;
      }
      if (expected == times.begin()) {
        ASSERT_EQ(previous, nullptr) << time;
      } else {
        ASSERT_NE(previous, nullptr) << time;
        ASSERT_EQ(previous->first, *std::prev(expected)) << time;
      }
    }
  };
  askOutOfOrder();
  struct Change {
    char const* name;
    std::function<void()> make;
  };
  for (Change const& change : std::initializer_list<Change>{
           {"a keyframe moved",
            [&] {
              keyFrames.move(1000, 1001);
              times.erase(1000);
              times.insert(1001);
            }},
           {"a keyframe taken out",
            [&] {
              keyFrames.take(keyFrames.find(0), project);
              times.erase(0);
            }},
           {"a keyframe added over another denominator",
            [&] {
              keyFrames.emplace(RationalTime(7, 3), 1.0, 0, project);
              times.insert(RationalTime(7, 3));
            }},
           {"keyframes added without a common denominator", [&] {
              for (RationalTime const time :
                   {RationalTime(1, 4294967311), RationalTime(3, 4294967357)}) {
                keyFrames.emplace(time, 1.0, 0, project);
                times.insert(time);
              }
            }}}) {
    SCOPED_TRACE(change.name);
    change.make();
    askOutOfOrder();
  }
}

// Whatever the number of keyframes (one slot, an array halved or not, a full array, a tree whose
// index ends a level of blocks, starts one more or has several), whether their times share one
// denominator (the array's, then the index's short cut) and whether the index's numerators all fit
// in 32 bits (up to the largest that does, and across either end of that range), a search finds
// what a search from scratch finds and names the keyframe before, at times over the keyframes'
// denominator, over others and outside them; and again once the keyframes over another
// denominator are taken out.
TEST_F(KeyFrameMapTest, EverySizeIsSearchedAsFromScratch) {
  constexpr std::int64_t kMost32 = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kLeast32 = std::numeric_limits<std::int32_t>::min();
  struct Case {
    int count;
    bool mixed;              // every seventh keyframe over a denominator of 3
    std::int64_t first = 0;  // the first keyframe's time; the others follow 2 apart
  };
  for (Case const c :
       {Case{1, false}, Case{2, true}, Case{5, false}, Case{11, true}, Case{16, false},
        Case{16, true}, Case{17, false}, Case{255, false}, Case{256, true}, Case{257, false},
        Case{4097, false}, Case{257, false, kMost32 - 1 - 2 * 256},
        Case{257, false, kMost32 - 2 * 256}, Case{257, false, kMost32 - 100},
        Case{257, false, kLeast32}, Case{257, false, kLeast32 - 100}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.count << (c.mixed ? " mixed" : "") << " from " << c.first);
    KeyFrameMap<double> keyFrames;
    std::set<RationalTime> times;  // what the store holds
    for (int i = 0; i < c.count; ++i) {
      RationalTime const time =
          c.mixed && i % 7 == 1 ? RationalTime(6 * i + 1, 3) : RationalTime(c.first + 2 * i);
      keyFrames.emplace(time, 1.0, 0, project);
      times.insert(time);
    }
    detail::SearchMemory memory;
    auto const askEverywhere = [&] {
      // Twice: the second round searches through the tree's index, made meanwhile, and with the
      // thread's memory of its latest search.
      for (int round = 0; round < 2; ++round) {
        for (RationalTime time(c.first - 1); time <= RationalTime(c.first + 2 * c.count + 1);
             time += RationalTime(1, 2)) {
          for (RationalTime const asked : {time, time + RationalTime(1, 3)}) {
            auto const found = keyFrames.lowerBound(asked);
            auto const [previous, next] =
                keyFrames.neighbours(asked, round == 0 ? nullptr : &memory);
            auto const expected = times.lower_bound(asked);
            ASSERT_EQ(found == keyFrames.end() ? RationalTime(-99) : found->first,
                      expected == times.end() ? RationalTime(-99) : *expected)
                << asked;
            ASSERT_EQ(next, expected == times.end() ? nullptr : &*found) << asked;
            ASSERT_EQ(previous == nullptr ? RationalTime(-99) : previous->first,
                      expected == times.begin() ? RationalTime(-99) : *std::prev(expected))
                << asked;
          }
        }
      }
    };
    askEverywhere();
    for (RationalTime const time : std::set<RationalTime>(times)) {
      if (time.denominator() != 1) {
        keyFrames.take(keyFrames.find(time), project);
        times.erase(time);
      }
    }
    askEverywhere();
  }
}

// Stores made one after another, each where the one before may have been: none is searched
// from where a search of the one before ended.
TEST_F(KeyFrameMapTest, ANewStoreIsSearchedFromScratch) {
  for (int offset = 0; offset < 20; ++offset) {
    KeyFrameMap<int> keyFrames;
    for (int i = 0; i < 30; ++i) {
      keyFrames.emplace(3 * i + offset, i, 0, project);
    }
    for (int time = offset - 1; time <= 3 * 29 + offset; ++time) {
      auto const found = keyFrames.lowerBound(time);
      ASSERT_NE(found, keyFrames.end()) << time;
      EXPECT_EQ(found->first, RationalTime((time - offset + 2) / 3 * 3 + offset)) << time;
    }
  }
}

TEST_F(KeyFrameMapTest, PlainAndObjectKeyFramesAreWrittenAlike) {
  KeyFrameMap<double> keyFrames;
  keyFrames.emplace(0, 0.1, 0, project);
  keyFrames.emplace(RationalTime(1, 3), -2.5, RationalTime(1, 6), project);
  keyFrames.emplace(1, 1e21, 0, project);
  std::string const expected =
      "  <Keyframes>\n"
      "  <Keyframe id=\"1\"  time=\"0/1\" value=\"0.10000000000000001\" leadInLength=\"0/1\" />\n"
      "  <Keyframe id=\"2\"  time=\"1/3\" value=\"-2.5\" leadInLength=\"1/6\" />\n"
      "  <Keyframe id=\"3\"  time=\"1/1\" value=\"1e+21\" leadInLength=\"0/1\" />\n"
      "  </Keyframes>\n";
  auto const written = [&] {
    std::ostringstream out;
    XMLOptions options(out);
    keyFrames.writeXML(options, 2);
    return out.str();
  };
  EXPECT_EQ(written(), expected);
  keyFrames.keyFrame(keyFrames.find(RationalTime(1, 3)), project);
  EXPECT_EQ(written(), expected);
}

TEST_F(KeyFrameMapTest, APlainKeyFrameKeepsItsIdentifierWithinARun) {
  auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  parameter->setKeyFrame(0, 1, 0);
  std::ostringstream out;
  {
    XMLOptions options(out);
    parameter->toXML(options, 0, std::string());
    parameter->toXML(options, 0, std::string());
  }
  std::string const element =
      "<Parameter id=\"1\"  >\n"
      " <Keyframes>\n"
      " <Keyframe id=\"2\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" />\n"
      " </Keyframes>\n"
      "</Parameter>\n";
  EXPECT_EQ(out.str(), element + element);
}

// Readers under the read lock may ask for the same keyframe at the same moment: it is made
// once, and every reader gets that object.
TEST_F(KeyFrameMapTest, ConcurrentReadersMakeAKeyFrameOnce) {
  constexpr int kReaders = 8;
  auto const parameter = std::make_shared<LeftParameter<double>>(project, "level", nullptr);
  for (int i = 0; i < 64; ++i) {
    parameter->setKeyFrame(i, 0.5 * i, 0);
  }
  Parameter<double> const& reading = *parameter;
  testing::Signal go;
  std::vector<std::vector<KeyFrame<double> const*>> seen(kReaders);
  {
    std::vector<std::jthread> readers;
    for (int r = 0; r < kReaders; ++r) {
      readers.emplace_back([&, r] {
        ReadWriteMutex::ScopedReadLock lock(*project->mutex());
        EXPECT_TRUE(go.wait());
        for (int i = 0; i < 64; ++i) {
          seen[r].push_back(reading.keyFrameAtTime(i).get());
          EXPECT_EQ(reading.valueAtTime(i), 0.5 * i);
        }
      });
    }
    go.set();
  }
  for (int i = 0; i < 64; ++i) {
    auto const keyFrame = parameter->keyFrameAtTime(i);
    EXPECT_EQ(keyFrame->value(), 0.5 * i);
    for (auto const& keyFrames : seen) {
      EXPECT_EQ(keyFrames[static_cast<std::size_t>(i)], keyFrame.get()) << i;
    }
  }
}

}  // namespace
}  // namespace Orvanta
