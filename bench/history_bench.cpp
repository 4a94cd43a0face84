// 10,000 mixed editing commands (moves, trims, stretches, additions, removals) through the
// project on a track of 1,000, 10,000 and 100,000 media, then undo all and redo all. The
// benchmark stops with an error unless undo all gives the document from before the commands
// and redo all the one after them, byte for byte.
//
// This program counts the bytes it holds on the heap (it replaces the global allocation
// functions), so it reports what the undo list costs: bytes/entry, the heap bytes gained while
// the commands ran over the commands recorded (goal: at 100,000 media at most 1.5x the figure
// at 1,000). Counters: execute_ns, undo_ns, redo_ns per command; *_vs_first, each figure over
// its value at 1,000 media.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Growth.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/StretchCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/VisualTrack.h"

namespace {

std::atomic<long long> heapBytes{0};

void* counted(void* block) {
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  heapBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
  return block;
}

void* alignedBlock(std::size_t size, std::align_val_t alignment) {
  auto const align = static_cast<std::size_t>(alignment);
  return counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

void release(void* block) noexcept {
  if (block != nullptr) {
    heapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
    std::free(block);
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size) {
  return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return alignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return alignedBlock(size, alignment);
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return operator new(size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return operator new[](size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept {
  release(block);
}
void operator delete[](void* block) noexcept {
  release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  release(block);
}
void operator delete(void* block, std::nothrow_t const&) noexcept {
  release(block);
}
void operator delete[](void* block, std::nothrow_t const&) noexcept {
  release(block);
}

namespace {

using namespace Orvanta;

constexpr OrvTime kDuration = 10;
constexpr OrvTime kSpacing = 20;
constexpr int kCommands = 10000;

std::string documentOf(InternalProject const& project) {
  std::ostringstream out;
  project.toXML(out);
  return std::move(out).str();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MixedCommandsUndoRedo(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  auto const project = InternalProject::create(UnsignedRational(30));
  auto const box = [&] {
    return std::make_shared<TextBox>("Title", kDuration, 200.0F, 100.0F, project);
  };
  std::shared_ptr<Track const> track;
  std::vector<std::shared_ptr<Media const>> media;
  {
    // Set up through the project's own edits, under its write lock, leaving no undo entry.
    ProjectWriter::Lock const writing(*project->mutex());
    project->newVisualMixer(640, 480);
    track = project->newVisualTrack(-1);
    for (int i = 0; i < count; ++i) {
      auto placed = box();
      project->addMedia(track, placed, i * kSpacing);
      media.push_back(std::move(placed));
    }
  }

  // The commands, drawn before anything is counted; the boxes to add are made beforehand too.
  std::mt19937_64 random(11);
  auto const below = [&](int bound) {
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
  };
  std::vector<std::shared_ptr<Command>> commands;
  OrvTime end = count * kSpacing;
  for (int i = 0; i < kCommands; ++i) {
    auto const& target = media[below(count)];
    switch (below(6)) {
      case 0:
        commands.push_back(MoveCmd::create(track, target, below(2) == 0 ? 5 : -5));
        break;
      case 1:
        commands.push_back(TrimStartCmd::create(track, target, 1 + below(3)));
        break;
      case 2:
        commands.push_back(TrimEndCmd::create(track, target, 1 + below(3)));
        break;
      case 3:
        commands.push_back(StretchCmd::create(target, below(2) == 0 ? 0.5 : 1.5));
        break;
      case 4:
        commands.push_back(AddMediaCmd::create(track, box(), end));
        end += kSpacing;
        break;
      default:
        commands.push_back(RemoveMediaCmd<Media>::create(track, target));
        break;
    }
  }

  for (auto _ : state) {
    std::string const before = documentOf(*project);
    long long const heapBefore = heapBytes.load();
    auto start = std::chrono::steady_clock::now();
    int recorded = 0;
    for (auto const& command : commands) {
      try {
        recorded += project->execute(command) ? 1 : 0;
      } catch (std::exception const&) {
        // A refused command (a collision, a media already removed) is not recorded.
      }
    }
    double const executeSeconds = secondsSince(start);
    long long const heapAfter = heapBytes.load();
    std::string const after = documentOf(*project);

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < recorded; ++i) {
      project->undo();
    }
    double const undoSeconds = secondsSince(start);
    if (documentOf(*project) != before) {
      state.SkipWithError("undo all did not give the document from before");
      return;
    }
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < recorded; ++i) {
      project->redo();
    }
    double const redoSeconds = secondsSince(start);
    if (documentOf(*project) != after) {
      state.SkipWithError("redo all did not give the document from after");
      return;
    }
    state.SetIterationTime(executeSeconds + undoSeconds + redoSeconds);

    state.counters["recorded"] = recorded;
    state.counters["bytes/entry"] = static_cast<double>(heapAfter - heapBefore) / recorded;
    state.counters["execute_ns"] = executeSeconds / recorded * 1e9;
    state.counters["undo_ns"] = undoSeconds / recorded * 1e9;
    state.counters["redo_ns"] = redoSeconds / recorded * 1e9;
  }
  for (char const* figure : {"bytes/entry", "execute_ns", "undo_ns", "redo_ns"}) {
    bench::reportGrowth(state, "mixed commands", figure, state.counters[figure].value);
  }
}
BENCHMARK(BM_MixedCommandsUndoRedo)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
