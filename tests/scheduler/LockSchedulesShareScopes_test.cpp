#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// Share scopes (`ProjectReadLock::ShareScope`): the shared reads made inside one are the scope's
// own read, which lasts as long as any of them or the scope does, on whichever thread the last
// of them ends.
namespace Orvanta::testing {
namespace {

// T makes a shared read of P inside its share scope of P and hands it to H; the scope ends
// first, and H releases the read while W waits for it.
TEST(LockSchedulesShareScopes, AScopesSharedReadHandedToAnotherThreadWhileAWriterWaits) {
  Scene scene("a share scope's shared read handed to another thread while a writer waits", {"P"});
  scene.thread("T", [](SceneRun& run) {
    Reading const scope(run, "P", Reading::kShareScope);
    run.hand("shared", std::make_shared<Reading>(run, "P", Reading::kShared));
    run.raise("handed");
  });
  scene.thread("H", [](SceneRun& run) {
    run.await("handed");
    std::shared_ptr<Reading> shared = run.take<Reading>("shared");
    run.awaitWriterWaiting("W", "P");
    shared.reset();
  });
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

// T's scope of Q is made inside its scope of P, and a shared read of P inside both is P's
// scope's read. Each scope holds its own project while a writer waits on it; P's scope ends
// first, and the shared read still holds P until it ends.
TEST(LockSchedulesShareScopes, NestedScopesOfTwoProjectsEndingOutOfOrder) {
  Scene scene("nested share scopes of two projects ending out of order", {"P", "Q"});
  scene.thread("T", [](SceneRun& run) {
    std::optional<Reading> outer(std::in_place, run, "P", Reading::kShareScope);
    Reading const inner(run, "Q", Reading::kShareScope);
    Reading const shared(run, "P", Reading::kShared);
    run.awaitWriterWaiting("WQ", "Q");
    run.awaitWriterWaiting("WP", "P");
    outer.reset();
    run.awaitWriterWaiting("WP", "P");
  });
  for (char const* writer : {"WP", "WQ"}) {
    scene.thread(writer, [project = std::string(writer + 1)](SceneRun& run) {
      Writing const write(run, project);
    });
  }
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

}  // namespace
}  // namespace Orvanta::testing
