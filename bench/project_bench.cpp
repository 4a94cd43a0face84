// The project model as a timeline grows to 1,000, 10,000 and 100,000 media on one track, each
// figure beside a plain standard-library playlist doing the same work in the same run: a
// vector of (start, duration) clips kept sorted, searched by binary search, with an undo list
// of its own.
//   - add: media appended through the project's `execute` (goal: at most 2 µs a command at
//     100,000, and at most twice the cost at 1,000);
//   - the media at a time (goal: at most 200 ns at 100,000, at most 3x the cost at 1,000);
//   - a move of a media in the middle of the track, its undo and its redo (goal: at most 3x
//     the cost at 1,000);
//   - a ripple insert of space in the middle of the track and its undo, per media moved (the
//     cost grows with the media moved, not with the track: about the same per media at every
//     size);
//   - the typed view of the track (its media as visual media, as a host walks them) read after
//     each edit: its first entry, and a walk of 1,000 entries, beside the same reads of the
//     track's own store (goal: the same cost, at 100,000 media as at 1,000);
//   - the whole project's document at 10,000 and 100,000 media (goal: at most 3x a raw
//     ostream writing the same bytes, line by line, and a cost per media that does not grow);
//   - 1, 2, 4 and 8 threads reading one media's track range at once, beside the same threads
//     taking the read-lock guard from the project's weak pointer and reading a plain range
//     (what an accessor costs beyond its guard; the ratio should stay near 1 at every count).
// Counters: ns/op and baseline_ns/op, ratio (project / playlist), and ns/op_vs_first (the cost
// per operation over the cost at the smallest size).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "Comparison.h"
#include "Growth.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/InsertSpaceCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/VisualTrack.h"

namespace {

using Orvanta::AddMediaCmd;
using Orvanta::InternalProject;
using Orvanta::Media;
using Orvanta::MoveCmd;
using Orvanta::OrvTime;
using Orvanta::TextBox;
using Orvanta::Track;

// Media last 10 frames, one every 20: each has room to move by 5 either way.
constexpr OrvTime kDuration = 10;
constexpr OrvTime kSpacing = 20;
// Operations timed in one iteration.
constexpr int kBatch = 1000;

// A project at 30 frames a second with one visual track of `count` text boxes, placed through
// the project's handler (so the undo list starts empty).
struct TrackScene {
  explicit TrackScene(int count)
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

  // Undoes the newest `count` commands and empties the redo list they went to, so that the
  // next timed command does not pay for dropping them.
  void takeBack(int count) const {
    for (int i = 0; i < count; ++i) {
      project->undo();
    }
    project->execute(Orvanta::NullCmd::create());
    project->undo();
  }

  std::shared_ptr<InternalProject> project;
  std::shared_ptr<Track> track;

 private:
  std::vector<std::shared_ptr<Media const>> media_;
};

// The peer: clips sorted by start that never overlap, and an undo list.
class Playlist {
 public:
  struct Clip {
    OrvTime start;
    OrvTime duration;
    OrvTime end() const { return start + duration; }
  };

  explicit Playlist(int count) {
    for (int i = 0; i < count; ++i) {
      clips_.push_back({i * kSpacing, kDuration});
    }
  }

  bool add(Clip clip) {
    auto const at = std::lower_bound(clips_.begin(), clips_.end(), clip.start, startsBefore);
    if ((at != clips_.end() && at->start < clip.end()) ||
        (at != clips_.begin() && std::prev(at)->end() > clip.start)) {
      return false;
    }
    auto const index = static_cast<std::size_t>(at - clips_.begin());
    clips_.insert(at, clip);
    record({Step::Add, index, 0, clip});
    return true;
  }

  Clip const* at(OrvTime time) const {
    auto const after = std::upper_bound(clips_.begin(), clips_.end(), time,
                                        [](OrvTime t, Clip const& clip) { return t < clip.start; });
    if (after == clips_.begin() || std::prev(after)->end() <= time) {
      return nullptr;
    }
    return &*std::prev(after);
  }

  bool move(OrvTime start, OrvTime offset) {
    auto const clip = std::lower_bound(clips_.begin(), clips_.end(), start, startsBefore);
    if (clip == clips_.end() || clip->start != start) {
      return false;
    }
    auto const index = static_cast<std::size_t>(clip - clips_.begin());
    if (!fits(index, clip->start + offset)) {
      return false;
    }
    clip->start += offset;
    record({Step::Move, index, offset, *clip});
    return true;
  }

  // Moves every clip that starts at or after `location` by `amount`: a ripple, which opens
  // space (or, by the opposite amount, closes it again).
  void shift(OrvTime location, OrvTime amount) {
    for (auto clip = std::lower_bound(clips_.begin(), clips_.end(), location, startsBefore);
         clip != clips_.end(); ++clip) {
      clip->start += amount;
    }
  }

  void undo() {
    Step const step = undo_.back();
    undo_.pop_back();
    if (step.kind == Step::Add) {
      clips_.erase(clips_.begin() + static_cast<std::ptrdiff_t>(step.index));
    } else {
      clips_[step.index].start -= step.offset;
    }
    redo_.push_back(step);
  }

  void redo() {
    Step const step = redo_.back();
    redo_.pop_back();
    if (step.kind == Step::Add) {
      clips_.insert(clips_.begin() + static_cast<std::ptrdiff_t>(step.index), step.clip);
    } else {
      clips_[step.index].start += step.offset;
    }
    undo_.push_back(step);
  }

  void takeBack(int count) {
    for (int i = 0; i < count; ++i) {
      undo();
    }
    redo_.clear();
  }

 private:
  struct Step {
    enum Kind { Add, Move } kind;
    std::size_t index;
    OrvTime offset;
    Clip clip;
  };

  static bool startsBefore(Clip const& clip, OrvTime start) { return clip.start < start; }

  bool fits(std::size_t index, OrvTime start) const {
    OrvTime const end = start + clips_[index].duration;
    return (index == 0 || clips_[index - 1].end() <= start) &&
           (index + 1 == clips_.size() || clips_[index + 1].start >= end);
  }

  void record(Step const& step) {
    undo_.push_back(step);
    redo_.clear();
  }

  std::vector<Clip> clips_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
};

void reportGrowth(benchmark::State& state, std::string const& family) {
  auto const perOperation = state.counters.find("ns/op");
  if (perOperation != state.counters.end()) {
    bench::reportGrowth(state, family, "ns/op", perOperation->second.value);
  }
}

// ---- Adding media at the end of the track through `execute`

void BM_AddMedia(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  TrackScene const timeline(count);
  Playlist playlist(count);
  std::vector<std::shared_ptr<TextBox>> boxes;
  for (int i = 0; i < kBatch; ++i) {
    boxes.push_back(timeline.box());
  }
  OrvTime const end = timeline.end();
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          timeline.project->execute(
              AddMediaCmd::create(timeline.track, boxes[i], end + i * kSpacing));
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          benchmark::DoNotOptimize(playlist.add({end + i * kSpacing, kDuration}));
        }
      },
      [&] {
        timeline.takeBack(kBatch);
        playlist.takeBack(kBatch);
      });
  if (timeline.track->numMedias() != count) {
    state.SkipWithError("the undone additions left media on the track");
  }
  reportGrowth(state, "add media");
}
BENCHMARK(BM_AddMedia)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- The media at a time

void BM_MediaAtTime(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  TrackScene const timeline(count);
  Playlist const playlist(count);
  std::shared_ptr<Track const> const track = timeline.track;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<OrvTime> anywhere(0, timeline.end() - 1);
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
          benchmark::DoNotOptimize(playlist.at(time));
        }
      });
  reportGrowth(state, "media at time");
}
BENCHMARK(BM_MediaAtTime)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- A move in the middle of the track, its undo and its redo

void BM_MoveUndoRedo(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  TrackScene const timeline(count);
  Playlist playlist(count);
  auto const& middle = timeline.media(count / 2);
  OrvTime const middleStart = (count / 2) * kSpacing;
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          timeline.project->execute(MoveCmd::create(timeline.track, middle, i % 2 == 0 ? 5 : -5));
          timeline.project->undo();
          timeline.project->redo();
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          playlist.move(i % 2 == 0 ? middleStart : middleStart + 5, i % 2 == 0 ? 5 : -5);
          playlist.undo();
          playlist.redo();
        }
      },
      [&] {
        timeline.takeBack(kBatch);
        playlist.takeBack(kBatch);
      });
  if (middle->trackRange().start != middleStart) {
    state.SkipWithError("the moves did not undo to the first place");
  }
  reportGrowth(state, "move, undo, redo");
}
BENCHMARK(BM_MoveUndoRedo)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- A ripple insert in the middle of the track, and its undo

void BM_RippleInsert(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  TrackScene const timeline(count);
  Playlist playlist(count);
  OrvTime const middle = (count / 2) * kSpacing;
  int const moved = count - count / 2;
  constexpr int kInserts = 4;
  bench::compare(
      state, static_cast<double>(kInserts) * moved, 0,
      [&] {
        for (int i = 0; i < kInserts; ++i) {
          auto const insert = Orvanta::InsertSpaceCmd::create(middle, kSpacing);
          insert->addTrack(timeline.track);
          timeline.project->execute(insert);
          timeline.project->undo();
        }
      },
      [&] {
        for (int i = 0; i < kInserts; ++i) {
          playlist.shift(middle, kSpacing);
          playlist.shift(middle + kSpacing, -kSpacing);
        }
      },
      // The undone inserts wait on the redo list: drop them untimed.
      [&] { timeline.takeBack(0); });
  if (timeline.media(count / 2)->trackRange().start != middle) {
    state.SkipWithError("the undone inserts did not bring the media back");
  }
  reportGrowth(state, "ripple insert, undo (per media moved)");
}
BENCHMARK(BM_RippleInsert)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- The track's typed view (its media as visual media) read after an edit

// Each of a batch of edits (a move of the middle media by 5 frames, back and forth) is followed
// by a read through the const iterators a host walks with: the typed view's first entry and a
// walk of `walked` entries from the first, beside the same reads of the track's store. The
// edits cost the same on both sides, so ns/op minus baseline_ns/op is what the typed read adds
// (goal: the ratio near 1 at every size, and a cost that does not grow with the track).
void typedReadsAfterEdits(benchmark::State& state, int walked) {
  int const count = static_cast<int>(state.range(0));
  TrackScene const timeline(count);
  auto const& track = static_cast<Orvanta::VisualTrack const&>(*timeline.track);
  auto const& middle = timeline.media(count / 2);
  constexpr int kEdits = 64;
  auto const edit = [&](int i) { timeline.track->move(middle, i % 2 == 0 ? 5 : -5, false); };
  bench::compare(
      state, kEdits, 0,
      [&] {
        for (int i = 0; i < kEdits; ++i) {
          edit(i);
          auto entry = track.visualMediaBegin();
          benchmark::DoNotOptimize(entry->second.get());
          auto const end = track.visualMediaEnd();
          for (int step = 0; step < walked && entry != end; ++step, ++entry) {
            benchmark::DoNotOptimize(entry->second.get());
          }
        }
      },
      [&] {
        for (int i = 0; i < kEdits; ++i) {
          edit(i);
          auto entry = track.mediaBegin();
          benchmark::DoNotOptimize(entry->second.get());
          auto const end = track.mediaEnd();
          for (int step = 0; step < walked && entry != end; ++step, ++entry) {
            benchmark::DoNotOptimize(entry->second.get());
          }
        }
      });
}

void BM_TypedFirstReadAfterEdit(benchmark::State& state) {
  typedReadsAfterEdits(state, 0);
  reportGrowth(state, "typed first read after an edit");
}
BENCHMARK(BM_TypedFirstReadAfterEdit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same with a walk of 1,000 entries after each edit.
void BM_TypedWalkAfterEdit(benchmark::State& state) {
  typedReadsAfterEdits(state, 1000);
  reportGrowth(state, "typed walk after an edit");
}
BENCHMARK(BM_TypedWalkAfterEdit)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- The whole project's document

void BM_ProjectXml(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  TrackScene const timeline(count);
  std::ostringstream first;
  timeline.project->toXML(first);
  std::string const text = std::move(first).str();
  std::vector<std::string> lines;
  std::istringstream split(text);
  for (std::string line; std::getline(split, line);) {
    lines.push_back(line);
  }
  auto const rewrite = [](std::ostringstream& out, auto const& write) {
    out.seekp(0);
    write(out);
    benchmark::DoNotOptimize(out.tellp());
  };
  auto const writeProject = [&](std::ostream& out) { timeline.project->toXML(out); };
  auto const writeLines = [&](std::ostream& out) {
    for (std::string const& line : lines) {
      out << line << '\n';
    }
  };
  std::ostringstream projectOut;
  std::ostringstream linesOut;
  rewrite(projectOut, writeProject);
  rewrite(linesOut, writeLines);
  if (projectOut.str() != text || linesOut.str() != text) {
    state.SkipWithError("the two writers wrote different bytes");
    return;
  }
  bench::compare(
      state, count, static_cast<double>(text.size()), [&] { rewrite(projectOut, writeProject); },
      [&] { rewrite(linesOut, writeLines); });
  state.counters["bytes/media"] = static_cast<double>(text.size()) / count;
  reportGrowth(state, "project document");
}
BENCHMARK(BM_ProjectXml)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Several threads reading one media

// One text box on a track of a project, read by every thread of the benchmarks below.
struct ReadScene {
  TrackScene scene{1};
  std::weak_ptr<Orvanta::ThreadSafe const> handle = scene.project;
  Orvanta::Range<OrvTime> range = scene.media(0)->trackRange();
};

ReadScene const& readScene() {
  static ReadScene const* const scene = new ReadScene();
  return *scene;
}

// Baseline: the guard from the project's weak pointer around a read of a plain range.
void BM_Threads_GuardedRange(benchmark::State& state) {
  ReadScene const& objects = readScene();
  bench::Stopwatch const watch;
  for (auto _ : state) {
    Orvanta::ProjectReadLock const lock(objects.handle);
    benchmark::DoNotOptimize(objects.range);
  }
  bench::recordBaseline(state, "media read", watch);
}

// A media accessor: the media finds its project and takes the guard itself.
void BM_Threads_MediaTrackRange(benchmark::State& state) {
  std::shared_ptr<Media const> const& media = readScene().scene.media(0);
  bench::Stopwatch const watch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(media->trackRange());
  }
  bench::reportAgainst(state, "media read", watch);
}

BENCHMARK(BM_Threads_GuardedRange)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_Threads_MediaTrackRange)->ThreadRange(1, 8)->UseRealTime();

}  // namespace
