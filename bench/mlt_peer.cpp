// The project model beside a peer engine, the MLT framework's playlist, doing the same work in
// the same run on one track of 1,000 clips of 10 frames, one every 20 (in MLT: a blank of 10
// frames, then a cut of one colour producer). Built only where MLT is
// installed (Debian's libmlt++-dev); nothing else needs it.
//   - append: 1,000 clips at the end (the project through `AddMediaCmd`);
//   - the clip at a position (the project's media at a time);
//   - a move of the middle clip by 5 frames, its undo and its redo (in MLT: the blanks around
//     the clip resized, and resized back);
//   - the whole document, per clip (MLT's xml consumer into a string);
//   - heap bytes per clip (mallinfo2, so that MLT's own malloc counts): text boxes
//     beside cuts of one producer and beside clips of a producer each;
//   - at 100, 1,000 and 3,000 clips: a split of the middle clip (`SplitCmd`; MLT's `split_at`),
//     a ripple insert of 20 frames before it (`InsertSpaceCmd`; MLT's `insert_blank`; also at 10
//     clips) and the removal of the middle half of the track, its ends inside clips
//     (`RemoveRangeMediaCmd`; MLT's `remove_region`), each taken back untimed after each run (the
//     project by undo, MLT by the reverse edit or, for the removal, a playlist built afresh). The
//     project's insert and removal leave the gaps as they are, MLT's close them: the same clips
//     move or go.
// Counters as in project_bench: ns/op for the project, baseline_ns/op for MLT, ratio = project
// / MLT.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <mlt++/Mlt.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Comparison.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/InsertSpaceCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualTrack.h"

namespace {

using Orvanta::AddMediaCmd;
using Orvanta::InternalProject;
using Orvanta::Media;
using Orvanta::MoveCmd;
using Orvanta::OrvTime;
using Orvanta::TextBox;

constexpr OrvTime kDuration = 10;
constexpr OrvTime kSpacing = 20;
constexpr int kBatch = 1000;

// A project at 30 frames a second with one visual track of `count` text boxes.
struct ProjectScene {
  explicit ProjectScene(int count)
      : project(InternalProject::create(Orvanta::UnsignedRational(30))),
        track((project->newVisualMixer(640, 480), project->newVisualTrack(-1))) {
    for (int i = 0; i < count; ++i) {
      auto media = box();
      project->addMedia(track, media, i * kSpacing);
      media_.push_back(std::move(media));
    }
  }

  std::shared_ptr<TextBox> box() const {
    return std::make_shared<TextBox>("Title", kDuration, 200.0F, 100.0F, project);
  }
  std::shared_ptr<Media const> const& media(int index) const { return media_[index]; }
  OrvTime end() const { return static_cast<OrvTime>(media_.size()) * kSpacing; }

  // Undoes the newest `count` commands and empties the redo list.
  void takeBack(int count) const {
    for (int i = 0; i < count; ++i) {
      project->undo();
    }
    project->execute(Orvanta::NullCmd::create());
    project->undo();
  }

  std::shared_ptr<InternalProject> project;
  std::shared_ptr<Orvanta::Track> track;

 private:
  std::vector<std::shared_ptr<Media const>> media_;
};

Mlt::Profile& profile() {
  static Mlt::Profile* const made = [] {
    Mlt::Factory::init();
    return new Mlt::Profile();
  }();
  return *made;
}

// An MLT playlist of `count` clips: a blank of 10 frames, then 10 frames of `producer`.
// Clip i starts 10 frames later in it than media i in the project, after its blank.
struct MltScene {
  explicit MltScene(int count) : producer(profile(), "color", "red"), playlist(profile()) {
    for (int i = 0; i < count; ++i) {
      append();
    }
  }

  void append() {
    playlist.blank(static_cast<int>(kDuration) - 1);
    playlist.append(producer, 0, static_cast<int>(kDuration) - 1);
  }
  // Takes the newest `count` clips (and their blanks) off.
  void takeBack(int count) {
    for (int i = 0; i < 2 * count; ++i) {
      playlist.remove(playlist.count() - 1);
    }
  }
  // Moves the clip at `index` by `offset` frames: the blank before it grows, the one after
  // shrinks.
  void move(int index, int offset) {
    playlist.resize_clip(index - 1, 0, playlist.clip_length(index - 1) + offset - 1);
    playlist.resize_clip(index + 1, 0, playlist.clip_length(index + 1) - offset - 1);
  }

  // Takes back a split of the clip at `index`: its second half goes and its first half grows
  // back to the whole clip, so that the next split cuts `producer` again. (MLT's `join` ignores
  // its `merge` argument and puts the halves in a new playlist nested in this one: a split after
  // it would cut that playlist, and each split and join would nest one level deeper, until
  // closing the playlist, which recurses through every level, overflows the stack.)
  void unsplit(int index) {
    playlist.remove(index + 1);
    playlist.resize_clip(index, 0, static_cast<int>(kDuration) - 1);
  }
  // Whether the clip at `index` is a whole clip of `producer`.
  bool whole(int index) {
    std::unique_ptr<Mlt::Producer> const clip(playlist.get_clip(index));
    return clip != nullptr && clip->same_clip(producer) && playlist.clip_length(index) == kDuration;
  }

  Mlt::Producer producer;
  Mlt::Playlist playlist;
};

void BM_Append(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  MltScene mlt(count);
  std::vector<std::shared_ptr<TextBox>> boxes;
  for (int i = 0; i < kBatch; ++i) {
    boxes.push_back(scene.box());
  }
  OrvTime const end = scene.end();
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          scene.project->execute(AddMediaCmd::create(scene.track, boxes[i], end + i * kSpacing));
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          mlt.append();
        }
      },
      [&] {
        scene.takeBack(kBatch);
        mlt.takeBack(kBatch);
      });
}

void BM_ClipAtPosition(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  MltScene mlt(count);
  std::shared_ptr<Orvanta::Track const> const track = scene.track;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<OrvTime> anywhere(0, scene.end() - 1);
  std::vector<OrvTime> times(kBatch);
  for (OrvTime& time : times) {
    time = anywhere(random);
  }
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (OrvTime time : times) {
          benchmark::DoNotOptimize(track->mediaAtTime(time));
        }
      },
      [&] {
        for (OrvTime time : times) {
          int const index = mlt.playlist.get_clip_index_at(static_cast<int>(time));
          benchmark::DoNotOptimize(mlt.playlist.is_blank(index));
        }
      });
}

void BM_MoveUndoRedo(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  MltScene mlt(count);
  auto const& middle = scene.media(count / 2);
  int const middleClip = 2 * (count / 2) + 1;
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          scene.project->execute(MoveCmd::create(scene.track, middle, i % 2 == 0 ? 5 : -5));
          scene.project->undo();
          scene.project->redo();
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          int const offset = i % 2 == 0 ? 5 : -5;
          mlt.move(middleClip, offset);
          mlt.move(middleClip, -offset);
          mlt.move(middleClip, offset);
        }
      },
      [&] { scene.takeBack(kBatch); });
  if (middle->trackRange().start != (count / 2) * kSpacing ||
      mlt.playlist.clip_start(middleClip) != (count / 2) * kSpacing + kDuration) {
    state.SkipWithError("the moves did not come back to the first place");
  }
}

void BM_DocumentPerClip(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  MltScene mlt(count);
  std::size_t projectBytes = 0;
  std::size_t mltBytes = 0;
  bench::compare(
      state, count, 0,
      [&] {
        std::ostringstream out;
        scene.project->toXML(out);
        projectBytes = static_cast<std::size_t>(out.tellp());
      },
      [&] {
        Mlt::Consumer xml(profile(), "xml", "string");
        xml.set("no_meta", 1);
        xml.connect(mlt.playlist);
        xml.start();
        char const* const text = xml.get("string");
        mltBytes = text != nullptr ? std::string(text).size() : 0;
      });
  state.counters["bytes/clip"] = static_cast<double>(projectBytes) / count;
  state.counters["baseline_bytes/clip"] = static_cast<double>(mltBytes) / count;
}

// Heap bytes in use after `make` minus before, per clip.
template <typename Make>
double heapPerClip(int count, Make const& make) {
  std::size_t const before = mallinfo2().uordblks;
  auto const made = make(count);
  std::size_t const after = mallinfo2().uordblks;
  benchmark::DoNotOptimize(made.get());
  return (static_cast<double>(after) - static_cast<double>(before)) / count;
}

void BM_HeapPerClip(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    profile();
    state.counters["bytes/clip"] =
        heapPerClip(count, [](int n) { return std::make_unique<ProjectScene>(n); });
    state.counters["baseline_bytes/clip"] =
        heapPerClip(count, [](int n) { return std::make_unique<MltScene>(n); });
    state.counters["baseline_own_producers_bytes/clip"] = heapPerClip(count, [](int n) {
      auto playlist = std::make_unique<Mlt::Playlist>(profile());
      for (int i = 0; i < n; ++i) {
        Mlt::Producer producer(profile(), "color", "red");
        playlist->blank(static_cast<int>(kDuration) - 1);
        playlist->append(producer, 0, static_cast<int>(kDuration) - 1);
      }
      return playlist;
    });
  }
}

void BM_Split(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  MltScene mlt(count);
  OrvTime const at = scene.media(count / 2)->trackRange().start + kDuration / 2;
  int const middleClip = 2 * (count / 2) + 1;
  bench::compare(
      state, 1, 0, [&] { scene.project->execute(Orvanta::SplitCmd::create(scene.track, at)); },
      [&] { mlt.playlist.split_at(static_cast<int>(at + kDuration)); },
      [&] {
        scene.takeBack(1);
        mlt.unsplit(middleClip);
      });
  if (scene.track->numMedias() != count || mlt.playlist.count() != 2 * count ||
      !mlt.whole(middleClip)) {
    state.SkipWithError("the splits were not taken back");
  }
}

void BM_InsertBlank(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  MltScene mlt(count);
  OrvTime const at = scene.media(count / 2)->trackRange().start;
  int const middleClip = 2 * (count / 2) + 1;
  bench::compare(
      state, 1, 0,
      [&] {
        auto const command = Orvanta::InsertSpaceCmd::create(at, kSpacing);
        command->addTrack(scene.track);
        scene.project->execute(command);
      },
      [&] { mlt.playlist.insert_blank(middleClip, static_cast<int>(kSpacing) - 1); },
      [&] {
        scene.takeBack(1);
        mlt.playlist.remove(middleClip);
      });
  if (scene.media(count / 2)->trackRange().start != at ||
      mlt.playlist.clip_start(middleClip) != at + kDuration || mlt.playlist.count() != 2 * count) {
    state.SkipWithError("the inserts were not taken back");
  }
}

void BM_RemoveRegion(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ProjectScene const scene(count);
  auto mlt = std::make_unique<MltScene>(count);
  // From inside the clip a quarter in to inside the clip three quarters in.
  OrvTime const from = scene.media(count / 4)->trackRange().start + kDuration / 2;
  OrvTime const to = scene.media(3 * count / 4)->trackRange().start + kDuration / 2;
  bench::compare(
      state, 1, 0,
      [&] {
        auto const command = Orvanta::RemoveRangeMediaCmd::create(
            scene.project->timeline(), Orvanta::Range<OrvTime>(from, to - from));
        command->addTrack(scene.track);
        scene.project->execute(command);
      },
      [&] {
        mlt->playlist.remove_region(static_cast<int>(from + kDuration),
                                    static_cast<int>(to - from));
      },
      [&] {
        scene.takeBack(1);
        mlt = std::make_unique<MltScene>(count);
      });
  if (scene.track->numMedias() != count) {
    state.SkipWithError("the removals were not taken back");
  }
}

// MLT's playlist refreshes itself whole on every append: building one of 10,000 clips takes it
// more than a minute on the machines measured, so the comparison runs at 1,000 clips only.
BENCHMARK(BM_Append)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipAtPosition)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveUndoRedo)
    ->Arg(1000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentPerClip)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeapPerClip)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->Arg(100)->Arg(1000)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Goal: ahead of MLT at every size, 10 clips included (where a command's own making, snapshot
// and history entry weigh most).
BENCHMARK(BM_InsertBlank)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// Each run builds MLT's playlist again (see BM_Append): a few runs only.
BENCHMARK(BM_RemoveRegion)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
