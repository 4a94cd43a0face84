// The editing commands that handle many media, and single edits on a long track, at 1,000,
// 10,000 and 100,000 media on one generic track (text boxes 10 long, one every 20), each run
// through the project's `execute`, `undo` and `redo`:
//   - grouping every media of the track (`GroupCmd`), ungrouping that group (`UnGroupCmd`),
//     removing a range that holds every media (`RemoveRangeMediaCmd`) and removing every media
//     as a selection (`RemoveSelectMediaCmd`): the cost per media of the execute and of the undo
//     (goal: at 100,000 at most 2x the cost at 1,000);
//   - a ripple of every media (`RippleMoveCmd` of the first one, `InsertSpaceCmd` at the start),
//     pasting a clipping of every media (`PutClippingCmd`) and placing an asset of every media
//     as one group (`AddProjectAssetToTrackAsGroupCmd`), each past the last media, execute and
//     undo, per media moved or placed (about the same at every size);
//   - one `SplitCmd` and one `IntraMediaCutCmd` of the middle media, and one `AddMediaCmd` into a
//     gap at the front, in the middle and at the end, each with its undo (goal: at 100,000 at
//     most 2x the cost at 1,000, and an addition at the front at most 3x one at the end).
// Building the command (for `GroupCmd`, adding every media to it) is timed apart, as list_ns.
// Each command runs once untimed before it is timed.
// Baseline, timed in every iteration beside the commands: the track store's own part of a
// placement, with nothing a track checks or tells. 200 text boxes enter a store
// (`TrackMediaTree`) that holds the scene's media, past the last one, each given its start
// through the parentless editor and the track as its time-converter parent, as a placement
// does, and leave it again, under the project's write lock. Placing a media, or putting one
// back, costs a small multiple of it, which moves with what a placement adds to the store's own
// work (the checks, the guards, the observers) and not with the machine's speed.
// Counters: execute_ns, undo_ns and redo_ns per media (or per command), each over its value at
// 1,000 (*_vs_first); baseline_ns, one media into the store and out again, and each figure over
// it (*_ratio). Each run checks that the undo gave back every media. Times are the thread's
// processor time, not the wall clock's, so that a machine shared with other work slows the
// figures less.

#include <benchmark/benchmark.h>
#include <time.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Growth.h"
#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h"
#include "orvanta/commands/clipboard/PutClippingCmd.h"
#include "orvanta/commands/structure/GroupCmd.h"
#include "orvanta/commands/structure/UnGroupCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/InsertSpaceCmd.h"
#include "orvanta/commands/timing/IntraMediaCutCmd.h"
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"
#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"
#include "orvanta/commands/timing/RippleMoveCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackMediaTree.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace {

using Orvanta::Command;
using Orvanta::InternalProject;
using Orvanta::Media;
using Orvanta::OrvTime;
using Orvanta::Range;
using Orvanta::TextBox;
using Orvanta::Track;

constexpr OrvTime kDuration = 10;
constexpr OrvTime kSpacing = 20;
// Single edits timed in one iteration.
constexpr int kBatch = 200;

// The processor time the calling thread has used.
struct Clock {
  using time_point = double;
  static time_point now() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
  }
};

double secondsSince(Clock::time_point start) {
  return Clock::now() - start;
}

// A project at 30 frames a second with a mixer "main" of one generic track of `count` text
// boxes, placed through the project's handler.
struct Scene {
  // On the visual mixer's one visual track instead, when `visual`.
  explicit Scene(int count, bool visual = false)
      : project(InternalProject::create(Orvanta::UnsignedRational(30))),
        mixer(visual ? std::shared_ptr<Orvanta::Mixer>(project->newVisualMixer(640.0F, 480.0F))
                     : project->newMixer("main")),
        track(visual ? std::shared_ptr<Track>(project->newVisualTrack(0))
                     : project->newTrack(mixer, -1)) {
    for (int i = 0; i < count; ++i) {
      auto media = box();
      project->addMedia(track, media, i * kSpacing);
      store_.insert(media->trackRange(), media);
      media_.push_back(std::move(media));
    }
    for (auto& media : baseline_) {
      media = box();
    }
  }

  std::shared_ptr<TextBox> box() const {
    return std::make_shared<TextBox>("Title", kDuration, 200.0F, 100.0F, project);
  }

  std::vector<std::shared_ptr<Media const>> const& media() const { return media_; }
  std::shared_ptr<Media const> const& middle() const { return media_[media_.size() / 2]; }
  OrvTime end() const { return static_cast<OrvTime>(media_.size()) * kSpacing; }

  // Empties the redo list, so that the next timed command does not pay for dropping what it
  // holds.
  void dropRedo() const {
    project->execute(Orvanta::NullCmd::create());
    project->undo();
  }

  // Times the baseline once: its boxes into the store past the scene's media, and out again.
  // Adds the processor seconds of both to `seconds`.
  void timeBaseline(double& seconds) {
    Orvanta::ProjectWriter::Lock const lock(*project->mutex());
    auto const start = Clock::now();
    OrvTime at = end();
    for (auto const& media : baseline_) {
      store_.insert(Range<OrvTime>(at, kDuration), media);
      Orvanta::ParentlessMediaEditor(media).setTrackStart(at);
      media->setTimeConverterParent(track.get());
      at += kSpacing;
    }
    at = end();
    for (auto const& media : baseline_) {
      store_.erase(at);
      media->setTimeConverterParent(nullptr);
      at += kSpacing;
    }
    seconds += secondsSince(start);
  }

  std::shared_ptr<InternalProject> project;
  std::shared_ptr<Orvanta::Mixer> mixer;
  std::shared_ptr<Track> track;

 private:
  std::vector<std::shared_ptr<Media const>> media_;
  // The baseline's store, which holds the scene's media as placed, and its own boxes.
  Orvanta::TrackMediaTree store_;
  std::vector<std::shared_ptr<Media>> baseline_ = std::vector<std::shared_ptr<Media>>(kBatch);
};

// Nanoseconds of one media into the baseline's store and out again, from `seconds` of
// `iterations` runs of it.
double baselineNanoseconds(double seconds, benchmark::IterationCount iterations) {
  return seconds * 1e9 / static_cast<double>(iterations) / kBatch;
}

// Reports `value` (nanoseconds per media or per command) as the counter `name`, its growth
// since the smallest size and its ratio to the baseline's `baseline` nanoseconds.
void report(benchmark::State& state, std::string const& family, std::string const& name,
            double value, double baseline) {
  state.counters[name + "_ns"] = value;
  state.counters[name + "_ratio"] = value / baseline;
  bench::reportGrowth(state, family, name + "_ns", value);
}

// Times `make` (building the command), its execute, its undo and its redo, per media, each
// iteration on the scene as it was, and the baseline; fails the benchmark when the undo did not
// give back `expected` media.
void timeWhole(benchmark::State& state, std::string const& family, Scene& scene,
               std::function<std::shared_ptr<Command>()> const& make,
               std::function<int()> const& heldAfterUndo, int expected) {
  // Once untimed first: the memory the first run takes from the system, page by page, is then
  // ready, as it is at the smaller sizes after their many runs.
  scene.project->execute(make());
  scene.project->undo();
  scene.dropRedo();
  double list = 0;
  double execute = 0;
  double undo = 0;
  double redo = 0;
  double baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    std::shared_ptr<Command> const command = make();
    list += secondsSince(start);
    start = Clock::now();
    if (!scene.project->execute(command)) {
      state.SkipWithError("the command was refused");
      return;
    }
    double const executed = secondsSince(start);
    start = Clock::now();
    scene.project->undo();
    double const undone = secondsSince(start);
    start = Clock::now();
    scene.project->redo();
    double const redone = secondsSince(start);
    scene.project->undo();
    state.SetIterationTime(executed + undone + redone);
    execute += executed;
    undo += undone;
    redo += redone;
    scene.dropRedo();
    scene.timeBaseline(baseline);
  }
  if (heldAfterUndo() != expected) {
    state.SkipWithError("the undo did not give back every media");
    return;
  }
  double const perMedia = 1e9 / static_cast<double>(state.iterations()) / state.range(0);
  double const base = baselineNanoseconds(baseline, state.iterations());
  state.counters["list_ns"] = list * perMedia;
  state.counters["baseline_ns"] = base;
  report(state, family, "execute", execute * perMedia, base);
  report(state, family, "undo", undo * perMedia, base);
  report(state, family, "redo", redo * perMedia, base);
}

// ---- Commands that handle every media of the track

void BM_Group(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  timeWhole(
      state, "group", scene,
      [&] {
        auto const command = Orvanta::GroupCmd::create(scene.mixer);
        for (auto const& media : scene.media()) {
          command->addMedia(media);
        }
        return command;
      },
      [&] { return scene.track->numMedias(); }, count);
}

void BM_UnGroup(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  auto const grouping = Orvanta::GroupCmd::create(scene.mixer);
  for (auto const& media : scene.media()) {
    grouping->addMedia(media);
  }
  scene.project->execute(grouping);
  std::shared_ptr<Orvanta::Group const> const group = grouping->group();
  timeWhole(
      state, "ungroup", scene,
      [&] {
        return Orvanta::UnGroupCmd::create(scene.mixer, group, Orvanta::UnGroupCmd::TrackFilter());
      },
      [&] { return group->mixer()->trackAtIndex(0)->numMedias() + scene.track->numMedias() - 1; },
      count);
}

void BM_RemoveRange(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  timeWhole(
      state, "remove range", scene,
      [&] {
        auto const command = Orvanta::RemoveRangeMediaCmd::create(scene.project->timeline(),
                                                                  Range<OrvTime>(0, scene.end()));
        command->addTrack(scene.track);
        return command;
      },
      [&] { return scene.track->numMedias(); }, count);
}

// Pasting a clipping of every media of a visual track past the last one (`PutClippingCmd`).
void BM_PutClipping(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count, true);
  auto const clipping = Orvanta::Clipping::create(
      scene.project->timeline(), Range<OrvTime>(0, scene.end()), {scene.track}, "", true);
  auto const clipTrack = std::dynamic_pointer_cast<Orvanta::AbstractVisualTrack const>(
      clipping->timeline()->visualMixer()->trackAtIndex(0));
  auto const destination =
      std::dynamic_pointer_cast<Orvanta::AbstractVisualTrack const>(scene.track);
  timeWhole(
      state, "put clipping", scene,
      [&] {
        auto const command = std::make_shared<Orvanta::PutClippingCmd>(clipping, scene.end());
        command->addTrackMap(clipTrack, destination);
        return command;
      },
      [&] { return scene.track->numMedias(); }, count);
}

// Placing an asset of every media, as one group past the last one
// (`AddProjectAssetToTrackAsGroupCmd`).
void BM_AssetAsGroup(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  auto const asset =
      Orvanta::ProjectAsset::create(scene.project, scene.project, scene.project->timeline(),
                                    Range<OrvTime>(0, scene.end()), {scene.track}, {});
  timeWhole(
      state, "asset as group", scene,
      [&] {
        return Orvanta::AddProjectAssetToTrackAsGroupCmd::create(asset, scene.track, scene.end(),
                                                                 scene.project->sourceBin());
      },
      [&] { return scene.track->numMedias(); }, count);
}

void BM_RemoveSelect(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  timeWhole(
      state, "remove selection", scene,
      [&] {
        return Orvanta::RemoveSelectMediaCmd::create(scene.project->timeline(), scene.media());
      },
      [&] { return scene.track->numMedias(); }, count);
}

void BM_RippleMove(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  timeWhole(
      state, "ripple move", scene,
      [&] { return Orvanta::RippleMoveCmd::create(scene.track, scene.media().front(), 5); },
      [&] { return scene.track->mediaAtTime(0).second == scene.media().front() ? count : -1; },
      count);
}

void BM_InsertSpace(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Scene scene(count);
  timeWhole(
      state, "insert space", scene,
      [&] {
        auto const command = Orvanta::InsertSpaceCmd::create(0, kSpacing);
        command->addTrack(scene.track);
        return command;
      },
      [&] { return scene.track->mediaAtTime(0).second == scene.media().front() ? count : -1; },
      count);
}

// ---- Single edits and their undo on a track of n

// Times `kBatch` commands made by `make`, each executed, undone and redone (then undone again,
// untimed), and the baseline; fails the benchmark when the track does not hold `count` media
// after.
void timeSingle(benchmark::State& state, std::string const& family, Scene& scene,
                std::function<std::shared_ptr<Command>()> const& make) {
  double execute = 0;
  double undo = 0;
  double redo = 0;
  double baseline = 0;
  std::vector<std::shared_ptr<Command>> commands(kBatch);
  // Once untimed first, as timeWhole does.
  scene.project->execute(make());
  scene.project->undo();
  scene.dropRedo();
  for (auto _ : state) {
    for (auto& command : commands) {
      command = make();
    }
    double executed = 0;
    double undone = 0;
    double redone = 0;
    for (auto const& command : commands) {
      auto start = Clock::now();
      scene.project->execute(command);
      executed += secondsSince(start);
      start = Clock::now();
      scene.project->undo();
      undone += secondsSince(start);
      start = Clock::now();
      scene.project->redo();
      redone += secondsSince(start);
      scene.project->undo();
    }
    state.SetIterationTime(executed + undone + redone);
    execute += executed;
    undo += undone;
    redo += redone;
    scene.dropRedo();
    scene.timeBaseline(baseline);
  }
  if (scene.track->numMedias() != static_cast<int>(scene.media().size())) {
    state.SkipWithError("the undo did not give back the track");
    return;
  }
  double const perCommand = 1e9 / static_cast<double>(state.iterations()) / kBatch;
  double const base = baselineNanoseconds(baseline, state.iterations());
  state.counters["baseline_ns"] = base;
  report(state, family, "execute", execute * perCommand, base);
  report(state, family, "undo", undo * perCommand, base);
  report(state, family, "redo", redo * perCommand, base);
}

void BM_Split(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  OrvTime const at = scene.middle()->trackRange().start + kDuration / 2;
  timeSingle(state, "split", scene, [&] { return Orvanta::SplitCmd::create(scene.track, at); });
}

void BM_IntraMediaCut(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Range<OrvTime> const cut(scene.middle()->trackRange().start + 3, 4);
  timeSingle(state, "intra-media cut", scene,
             [&] { return Orvanta::IntraMediaCutCmd::create(scene.track, cut); });
}

// An addition into the gap after the first media, the middle one or past the last.
template <int kWhere>
void BM_AddMedia(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  OrvTime const gaps[] = {kDuration, scene.middle()->trackRange().start + kDuration, scene.end()};
  char const* const names[] = {"add at the front", "add in the middle", "add at the end"};
  auto const media = scene.box();
  timeSingle(state, names[kWhere], scene,
             [&] { return Orvanta::AddMediaCmd::create(scene.track, media, gaps[kWhere]); });
}

// The sizes of the track, timed by hand.
void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Group)->Apply(sizes);
BENCHMARK(BM_UnGroup)->Apply(sizes);
BENCHMARK(BM_RemoveRange)->Apply(sizes);
BENCHMARK(BM_RemoveSelect)->Apply(sizes);
BENCHMARK(BM_RippleMove)->Apply(sizes);
BENCHMARK(BM_InsertSpace)->Apply(sizes);
BENCHMARK(BM_PutClipping)->Apply(sizes);
BENCHMARK(BM_AssetAsGroup)->Apply(sizes);
BENCHMARK(BM_Split)->Apply(sizes);
BENCHMARK(BM_IntraMediaCut)->Apply(sizes);
BENCHMARK(BM_AddMedia<0>)->Apply(sizes);
BENCHMARK(BM_AddMedia<1>)->Apply(sizes);
BENCHMARK(BM_AddMedia<2>)->Apply(sizes);

}  // namespace
