#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "ThreadEndScenes.h"
#include "Writing.h"

// The reduction leaves out only reorderings of schedules it runs: on small scenes of the project
// lock, small enough to explore every schedule within the bound, the reduced exploration reaches
// every behaviour (each thread's values read) that the full one reaches, on both ways readers
// count.
namespace Orvanta::testing {
namespace {

struct SmallScene {
  char const* name;
  std::function<void(Scene&)> threads;
  Scene::Exploration how;
};

TEST(LockSchedulesReduction, ReachesEveryBehaviourOfSmallScenes) {
  std::vector<SmallScene> const scenes{
      {"a writer and a reader",
       [](Scene& scene) {
         scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
         scene.thread("R", [](SceneRun& run) { Reading const read(run, "P"); });
       },
       {.bound = 2}},
      {"a writer and two readers",
       [](Scene& scene) {
         scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
         for (char const* reader : {"R1", "R2"}) {
           scene.thread(reader, [](SceneRun& run) { Reading const read(run, "P"); });
         }
       },
       {.bound = 2}},
      {"two writers",
       [](Scene& scene) {
         for (char const* writer : {"W1", "W2"}) {
           scene.thread(writer, [](SceneRun& run) { Writing const write(run, "P"); });
         }
       },
       {.bound = 2}},
      {"a reader held back while a writer writes, with wakes without a notification",
       [](Scene& scene) {
         scene.thread("W", [](SceneRun& run) {
           { Writing const write(run, "P"); }
           run.raise("W wrote");
         });
         scene.thread("R", [](SceneRun& run) {
           run.awaitThat(
               [&run] {
                 return run.properties().writes(run.thread("W"), 0) || run.raised("W wrote");
               },
               "W writing P, or done");
           Reading const read(run, "P");
         });
       },
       {.bound = 2, .spuriousWakeups = true}},
      {"a reader leaving as a writer asks to write",
       [](Scene& scene) {
         scene.thread("R", [](SceneRun& run) {
           Reading const read(run, "P");
           run.awaitThat(
               [&run] {
                 return run.properties().asksToWrite(run.thread("W"), 0) || run.raised("W wrote");
               },
               "W asking to write P, or done");
         });
         scene.thread("W", [](SceneRun& run) {
           { Writing const write(run, "P"); }
           run.raise("W wrote");
         });
       },
       {.bound = 2}},
      // Threads made anew in each run, which take new serials and records.
      {"two writers taking their serials at once",
       [](Scene& scene) {
         for (char const* writer : {"W1", "W2"}) {
           scene.thread(writer, [](SceneRun& run) { Writing const write(run, "P"); });
           scene.ownSystemThread(writer);
         }
       },
       {.bound = 2}},
      {"a thread ending with a thread-local guard while a writer waits",
       addThreadEndingWithAThreadLocalGuard,
       {.bound = 2}},
  };
  for (SmallScene const& small : scenes) {
    Scene scene(small.name, {"P"});
    small.threads(scene);
    EXPECT_TRUE(scene.reductionKeepsBehaviours(small.how)) << small.name;
  }
}

}  // namespace
}  // namespace Orvanta::testing
