// The read lock asks the kernel, once, for a process-wide fence (`membarrier`'s expedited
// command). Where the kernel has no such command, or a sandbox refuses the call, the lock must
// take its other way, readers counting themselves with read-modify-writes and writers fencing
// no one: never assume a fence the kernel will refuse, which would stop the process at the first
// writer. Each case runs in a child process, which a seccomp filter makes answer as such a kernel
// does; this program reads no lock before.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "membarrier_filter.h"
#include "orvanta/model/ProjectReadLock.h"
#include "support/project/FakeProject.h"
#include "support/threads/FinishesWithin.h"
#include "support/threads/WriterThread.h"

namespace Orvanta::testing {
namespace {

TEST(KernelFence, WhereTheKernelRefusesTheFenceReadersStillHoldWritersOut) {
  struct Case {
    std::string kernel;
    MembarrierRefusal refusal;
  };
  for (Case const& kernel : {
           Case{"a sandbox refusing membarrier", MembarrierRefusal::kEverything},
           Case{"a kernel that answers the query but lacks the expedited fence",
                MembarrierRefusal::kAllButTheQuery},
       }) {
    SCOPED_TRACE(kernel.kernel);
    auto const readAndWrite = [&] {
      ASSERT_TRUE(refuseMembarrier(kernel.refusal));
      auto const project = std::make_shared<FakeProject>();
      WriterThread writer(*project->mutex());
      {
        ProjectReadLock const read(project);
        writer.start();
        EXPECT_TRUE(writer.isWaiting()) << "the writer got in beside a read";
      }
      EXPECT_TRUE(writer.hasWritten());
    };
    EXPECT_TRUE(finishesWithin(std::chrono::seconds(20), readAndWrite));
  }
}

}  // namespace
}  // namespace Orvanta::testing
