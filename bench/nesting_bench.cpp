// Writing and letting go of deep nesting, at several depths up to the limits:
//   - a chain of groups, each on a track of the mixer of the one above;
//   - a chain of vector nodes, each the only child of the one above.
// Each line of the document is indented one blank per level, so a chain's document grows with
// the square of its depth; the writer's cost is its bytes. Each benchmark reports the time per
// byte written, and `ns_per_byte_vs_first`, that figure at each depth against the shallowest:
// about 1 at every depth when writing is linear in what it writes (no per-level walks or
// indentation strings built again for each line). The release of a chain is timed per level.
// Adding a child to a chain of vector nodes listed several times in the one above is timed per
// entry of the lists: at most the figure of a plain chain for any number of listings when the
// nesting checks and the count of a tree's entries visit each node once (each further listing of
// a node costs less than the node); a walk along every path would double its time with each
// level at two listings.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "Growth.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/vector/VectorNode.h"

namespace {

using Orvanta::GenericTrack;
using Orvanta::Group;
using Orvanta::OrvTime;
using Orvanta::Range;
using Orvanta::refcount_ptr;
using Orvanta::VectorNode;

class Project : public Orvanta::ThreadSafe {
 public:
  Orvanta::ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable Orvanta::ReadWriteMutex mutex_;
};

std::shared_ptr<Group> groupChain(std::shared_ptr<Project> const& project, int levels) {
  auto const outermost = Group::create(Range<OrvTime>(0, 100), project);
  Group* innermost = outermost.get();
  for (int level = 1; level < levels; ++level) {
    auto const inner = Group::create(Range<OrvTime>(0, 100), project);
    innermost->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 0);
    innermost = inner.get();
  }
  return outermost;
}

refcount_ptr<VectorNode> nodeChain(std::shared_ptr<Project> const& project, int levels) {
  refcount_ptr<VectorNode> root(VectorNode::create(project, "g", std::string("root")));
  VectorNode* deepest = root.get();
  for (int level = 1; level < levels; ++level) {
    deepest = VectorNode::create(project, "g", deepest);
    deepest->addValue<double>(project, "x", level);
  }
  return root;
}

// Writes `element` again and again into one stream (its buffer kept) and reports the time per
// byte.
template <typename Element>
void writeAgain(benchmark::State& state, char const* family, Element const& element) {
  std::ostringstream out;
  element.toXML(out);
  auto const bytes = static_cast<double>(out.tellp());
  double seconds = 0;
  for (auto _ : state) {
    out.seekp(0);
    auto const start = std::chrono::steady_clock::now();
    element.toXML(out);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(out.tellp());
  }
  auto const iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * iterations));
  state.counters["bytes"] = bytes;
  bench::reportGrowth(state, family, "ns_per_byte", seconds * 1e9 / (bytes * iterations));
}

void BM_WriteNestedGroups(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  writeAgain(state, "groups", *groupChain(project, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WriteNestedGroups)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(Orvanta::kMaxGroupNesting)
    ->Unit(benchmark::kMillisecond);

void BM_WriteNestedVectorNodes(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  writeAgain(state, "vector nodes", *nodeChain(project, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WriteNestedVectorNodes)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(Orvanta::kMaxVectorNodeNesting)
    ->Unit(benchmark::kMicrosecond);

// Letting go of a chain of groups, per level.
void BM_ReleaseNestedGroups(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  auto const levels = static_cast<int>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<Group> chain = groupChain(project, levels);
    state.ResumeTiming();
    auto const start = std::chrono::steady_clock::now();
    chain.reset();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  bench::reportGrowth(state, "release groups", "ns_per_level",
                      seconds * 1e9 / (levels * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_ReleaseNestedGroups)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(Orvanta::kMaxGroupNesting)
    ->Unit(benchmark::kMicrosecond);

// The most levels at the foot of a chain of `levels` nodes that may be listed `listings` times
// in the one above, the others once, while the tree, a root above it and a leaf below its
// deepest node stay within the bound on a tree's entries.
int listedLevels(int levels, int listings) {
  int listed = 0;
  for (; listed < levels - 1; ++listed) {
    // The chains from the root to the deepest node, with one more listed level.
    long long chains = 1;
    long long entries = levels - listed - 1;
    for (int level = 0; level <= listed; ++level) {
      chains *= listings;
      entries += chains;
    }
    if (entries + chains > Orvanta::kMaxVectorNodeTreeSize) {
      break;
    }
  }
  return listed;
}

// Adds a root above a chain one level short of the limit, whose lowest nodes are listed
// `state.range(0)` times in the one above (as many of them as the bound on a tree's entries
// allows: all 30 at one listing, 18 at two, 9 at four, 6 at eight), the others once, and takes
// it out again; then a leaf below. Per entry of the chain's lists.
void BM_AddAroundListedVectorNodes(benchmark::State& state) {
  auto const project = std::make_shared<Project>();
  auto const listings = static_cast<int>(state.range(0));
  int const levels = Orvanta::kMaxVectorNodeNesting - 1;
  int const listed = listedLevels(levels, listings);
  refcount_ptr<VectorNode> const root(VectorNode::create(project, "g", std::string("root")));
  refcount_ptr<VectorNode> deepest = root;
  for (int level = 1; level < levels; ++level) {
    refcount_ptr<VectorNode> const below(VectorNode::create(project, "g", std::string()));
    int const times = level >= levels - listed ? listings : 1;
    for (int listing = 0; listing < times; ++listing) {
      deepest->addChild(below.get());
    }
    deepest = below;
  }
  refcount_ptr<VectorNode> const top(VectorNode::create(project, "g", std::string("top")));
  refcount_ptr<VectorNode> const leaf(VectorNode::create(project, "g", std::string("leaf")));
  double seconds = 0;
  for (auto _ : state) {
    auto const start = std::chrono::steady_clock::now();
    top->addChild(root.get());
    top->removeChild(root.get());
    deepest->addChild(leaf.get());
    deepest->removeChild(leaf.get());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double const entries = static_cast<double>(listings) * listed + (levels - 1 - listed);
  bench::reportGrowth(state, "listed vector nodes", "ns_per_entry",
                      seconds * 1e9 / (entries * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_AddAroundListedVectorNodes)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
