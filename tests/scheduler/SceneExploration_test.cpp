#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "InChild.h"
#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// A scene's exploration as a developer meets it: its last line says whether a run failed or the
// exploration took too long, and the schedule of a failed run runs again alone, in the calling
// process, from the key it printed.
namespace Orvanta::testing {
namespace {

// How long a test's child process may run: more than an exploration's own limit.
constexpr std::chrono::seconds kSceneChildLimit{300};

// R fails its check where it reads after W has written.
Scene aReaderThatMustReadFirst() {
  Scene scene("a reader that must read first", {"P"});
  scene.thread("W", [](SceneRun& run) {
    { Writing const write(run, "P"); }
    run.raise("W wrote");
  });
  scene.thread("R", [](SceneRun& run) {
    run.check(!run.raised("W wrote"), "R reads before W writes");
    Reading const read(run, "P");
  });
  return scene;
}

Scene aWriterAndAReader() {
  Scene scene("a writer and a reader", {"P"});
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
  scene.thread("R", [](SceneRun& run) { Reading const read(run, "P"); });
  return scene;
}

// A thread that never takes a step: no run ends.
Scene aThreadThatNeverEnds() {
  Scene scene("a thread that never ends", {"P"});
  scene.thread("T", [](SceneRun&) {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  return scene;
}

std::string lastLine(std::string const& text) {
  std::size_t const end = text.size() - (text.ends_with('\n') ? 1 : 0);
  std::size_t const begin = text.rfind('\n', end - 1);
  return text.substr(begin == std::string::npos ? 0 : begin + 1);
}

// The first failed run's report: from its first line to its key's.
std::string firstFailure(std::string const& text) {
  std::size_t const begin = text.find("schedule failed: ");
  std::size_t const key = text.find("ORVANTA_SCHEDULE=", begin);
  if (begin == std::string::npos || key == std::string::npos) {
    return {};
  }
  return text.substr(begin, text.find('\n', key) + 1 - begin);
}

TEST(SceneExploration, ItsLastLineSaysWhetherARunFailedOrTheExplorationTookTooLong) {
  struct Case {
    Scene scene;
    std::chrono::seconds limit;
    std::string last;
  };
  std::vector<Case> const cases{
      {aReaderThatMustReadFirst(), std::chrono::seconds(240),
       "scene \"a reader that must read first\": a run failed\n"},
      {aThreadThatNeverEnds(), std::chrono::seconds(0),
       "scene \"a thread that never ends\": the exploration took over 0 s\n"},
  };
  for (Case const& test : cases) {
    Ended const ended = inChild(kSceneChildLimit, [&test] {
      EXPECT_FALSE(test.scene.explore({.bound = 1, .limit = test.limit}));
    });
    EXPECT_TRUE(ended.passed) << ended.output;
    EXPECT_EQ(lastLine(ended.output), test.last);
  }
}

TEST(SceneExploration, AScheduleRunsAgainAloneFromTheKeyInTheEnvironment) {
  Ended const explored = inChild(
      kSceneChildLimit, [] { EXPECT_FALSE(aReaderThatMustReadFirst().explore({.bound = 1})); });
  std::string const failure = firstFailure(explored.output);
  ASSERT_FALSE(failure.empty()) << explored.output;
  std::string const key = failure.substr(failure.find("ORVANTA_SCHEDULE=") + 17);
  Ended const replayed = inChild(kSceneChildLimit, [&key] {
    setenv("ORVANTA_SCHEDULE", key.substr(0, key.size() - 1).c_str(), 1);
    static_cast<void>(aReaderThatMustReadFirst().explore({.bound = 1}));
  });
  EXPECT_FALSE(replayed.passed);
  EXPECT_EQ(replayed.output, failure);

  // The scene's run that deviates nowhere (ten choices, each its first option) passes; of a
  // test's scenes, only the one whose mark the key carries runs it.
  Ended const passing = inChild(kSceneChildLimit, [] {
    setenv("ORVANTA_SCHEDULE", "f1.023859:10", 1);
    EXPECT_TRUE(aWriterAndAReader().explore({.bound = 1}));
    EXPECT_FALSE(aReaderThatMustReadFirst().explore({.bound = 1}));
    setenv("ORVANTA_SCHEDULE", "x1.023859:10", 1);
    EXPECT_FALSE(aWriterAndAReader().explore({.bound = 1}));
  });
  EXPECT_TRUE(passing.passed) << passing.output;
  EXPECT_EQ(passing.output,
            "scene \"a writer and a reader\", readers counting with plain stores: the schedule "
            "ORVANTA_SCHEDULE=f1.023859:10 ran without failing\n"
            "scene \"a reader that must read first\" explores no schedule "
            "ORVANTA_SCHEDULE=f1.023859:10 names\n"
            "scene \"a writer and a reader\" explores no schedule ORVANTA_SCHEDULE=x1.023859:10 "
            "names\n");
}

// A key that does not fit the scene is refused, quoted whole as the environment gives it, with
// the letter that names the way readers count; what the key says of itself (its bound here) is
// checked before any run, so that the scene whose first run fails refuses it too.
TEST(SceneExploration, AKeyThatDoesNotFitTheSceneIsRefusedQuotedWhole) {
  struct Case {
    char const* what;
    std::function<Scene()> scene;
    std::string key;
    std::string refusal;
  };
  std::vector<Case> const cases{
      {"another bound's", aWriterAndAReader, "f2.023859:10",
       "schedule refused: the schedule \"f2.023859:10\" is no key of a schedule within 1 "
       "deviation\n"},
      {"cut short", aWriterAndAReader, "f1.023859:9",
       "schedule refused: the schedule \"f1.023859:9\" has 9 choices, and the scene's run more\n"},
      {"another bound's, where the first run fails", aReaderThatMustReadFirst, "f2.f434ee:3",
       "schedule refused: the schedule \"f2.f434ee:3\" is no key of a schedule within 1 "
       "deviation\n"},
  };
  for (Case const& test : cases) {
    Ended const ended = inChild(kSceneChildLimit, [&test] {
      setenv("ORVANTA_SCHEDULE", test.key.c_str(), 1);
      static_cast<void>(test.scene().explore({.bound = 1}));
    });
    EXPECT_FALSE(ended.passed) << test.what;
    EXPECT_EQ(ended.output, test.refusal) << test.what;
  }
}

}  // namespace
}  // namespace Orvanta::testing
