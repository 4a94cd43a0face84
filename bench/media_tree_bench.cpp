// The store of a track's media (TrackMediaTree) beside a flat sorted index (the arrays of starts
// and ranges a track once kept, whose lookups read a few cache lines but whose insertions and
// removals shift the arrays) and a plain std::map, each holding the same media, one every 20
// time units and 10 long, at 1,000, 10,000 and 100,000 media:
//   - the media at a time, at random times (goal, through a track: at most 200 ns at 100,000
//     and at most 3x the cost at 1,000; the tree should stay close to the flat index);
//   - one insertion and its removal at the front, in the middle and at the end (goal: at the
//     front within 3x the cost at the end);
//   - the media colliding with a range 50 long at a random place (two or three of them).
// The tree and the flat index run alternately in one benchmark (ratio: tree / flat index, below 1
// faster); the std::map runs on its own. Counters: ns/op and baseline_ns/op (the flat index),
// ratio, and ns/op_vs_first (the cost at this size over the cost at 1,000).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Comparison.h"
#include "Growth.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/TrackMediaTree.h"

namespace {

using Orvanta::InternalProject;
using Orvanta::Media;
using Orvanta::OrvTime;
using Orvanta::Range;
using Orvanta::TrackMediaTree;

constexpr OrvTime kDuration = 10;
constexpr OrvTime kSpacing = 20;
constexpr int kBatch = 1000;

// A media placed at `start`: the flat index finds a media by its stored start.
std::shared_ptr<Media> textBox(std::shared_ptr<InternalProject> const& project, OrvTime start) {
  auto media = std::make_shared<Orvanta::TextBox>("Title", kDuration, 200.0F, 100.0F, project);
  Orvanta::ParentlessMediaEditor(media).setTrackStart(start);
  return media;
}

// Media with their ranges in start order, in flat arrays: the starts alone (what a search
// reads) and, at the same positions, each range with its media.
class FlatIndex {
 public:
  using Position = std::size_t;

  void insert(std::shared_ptr<Media> const& media, Range<OrvTime> const& range) {
    Position const at = lowerBound(range.start);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(at), range.start);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{range, media});
  }
  void erase(OrvTime start) {
    Position const at = lowerBound(start);
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(at));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  }

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  OrvTime start(Position position) const { return starts_[position]; }
  Range<OrvTime> const& range(Position position) const { return entries_[position].range; }
  Position upperBound(OrvTime t) const {
    return static_cast<Position>(std::upper_bound(starts_.begin(), starts_.end(), t) -
                                 starts_.begin());
  }
  Position lowerBound(OrvTime t) const {
    return static_cast<Position>(std::lower_bound(starts_.begin(), starts_.end(), t) -
                                 starts_.begin());
  }

 private:
  struct Entry {
    Range<OrvTime> range;
    std::shared_ptr<Media> media;
  };

  std::vector<OrvTime> starts_;
  std::vector<Entry> entries_;
};

// The lookups a track made on its flat index.
class FlatLookups {
 public:
  using Position = FlatIndex::Position;

  explicit FlatLookups(FlatIndex const& medias) : medias_(medias) {}

  std::pair<Position, Position> atTime(OrvTime t) const {
    Position const none = medias_.size();
    if (medias_.empty()) {
      return {none, none};
    }
    Position media = medias_.upperBound(t);
    if (media != 0) {
      media = skipEmptyBefore(media - 1, t);
    }
    Range<OrvTime> const& range = medias_.range(media);
    switch (range.positionOf(t)) {
      case Orvanta::RangePosition::Inside:
        return {media, media};
      case Orvanta::RangePosition::AtStart:
        if (media != 0) {
          Position const previous = skipEmptyBefore(media - 1, t);
          if (medias_.range(previous).end() == t) {
            return {previous, media};
          }
        }
        return {none, media};
      case Orvanta::RangePosition::AtEnd: {
        Position const next = media + 1;
        if (next != none && medias_.start(next) == t) {
          return {media, next};
        }
        return {media, none};
      }
      case Orvanta::RangePosition::Outside:
        break;
    }
    return {none, none};
  }

  template <typename Visit>
  void visitColliding(Range<OrvTime> const& range, Visit visit) const {
    OrvTime const end = std::max(range.start, range.end());
    Position candidate = medias_.upperBound(range.start);
    if (candidate != 0) {
      --candidate;
      while (candidate != 0 && medias_.range(candidate).duration <= 0) {
        --candidate;
      }
    }
    for (Position const last = medias_.upperBound(end); candidate < last; ++candidate) {
      if (medias_.range(candidate).intersects(range)) {
        visit(candidate);
      }
    }
  }

 private:
  Position skipEmptyBefore(Position position, OrvTime t) const {
    while (position != 0 && medias_.start(position) < t && medias_.range(position).duration <= 0) {
      --position;
    }
    return position;
  }

  FlatIndex const& medias_;
};

// The same media in the three stores; every entry but the ones a benchmark adds holds one
// shared media.
struct Stores {
  explicit Stores(int count) {
    std::shared_ptr<Media> const shared = textBox(project, 0);
    for (int i = 0; i < count; ++i) {
      Range<OrvTime> const range(i * kSpacing, kDuration);
      tree.insert(range, shared);
      index.insert(shared, range);
      map.emplace(range.start, MapEntry{range.end(), shared});
    }
  }

  struct MapEntry {
    OrvTime end;
    std::shared_ptr<Media> media;
  };

  std::shared_ptr<InternalProject> project = InternalProject::create(Orvanta::UnsignedRational(30));
  TrackMediaTree tree;
  FlatIndex index;
  std::map<OrvTime, MapEntry> map;
};

std::vector<OrvTime> randomTimes(int count) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<OrvTime> anywhere(0, count * kSpacing - 1);
  std::vector<OrvTime> times(kBatch);
  for (OrvTime& time : times) {
    time = anywhere(random);
  }
  return times;
}

// ---- The media at a time

void BM_TreeMediaAtTime(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Stores const stores(count);
  FlatLookups const flat(stores.index);
  std::vector<OrvTime> const times = randomTimes(count);
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (OrvTime const time : times) {
          benchmark::DoNotOptimize(stores.tree.atTime(time));
        }
      },
      [&] {
        for (OrvTime const time : times) {
          benchmark::DoNotOptimize(flat.atTime(time));
        }
      });
  bench::reportGrowth(state, "tree media at time", "ns/op", state.counters["ns/op"]);
}
BENCHMARK(BM_TreeMediaAtTime)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The map's answer: the media that holds `t` (the cut and media of duration 0 aside).
void BM_MapMediaAtTime(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Stores const stores(count);
  std::vector<OrvTime> const times = randomTimes(count);
  for (auto _ : state) {
    for (OrvTime const time : times) {
      auto after = stores.map.upper_bound(time);
      benchmark::DoNotOptimize(after != stores.map.begin() && std::prev(after)->second.end > time
                                   ? std::prev(after)
                                   : stores.map.end());
    }
  }
  state.counters["ns/op"] = benchmark::Counter(
      static_cast<double>(kBatch) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapMediaAtTime)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- One insertion and its removal

// Where a media goes: before the first, in the gap after the middle one, after the last.
OrvTime placeOf(int where, int count) {
  switch (where) {
    case 0:
      return -kSpacing;
    case 1:
      return (count / 2) * kSpacing + kDuration + 2;
    default:
      return count * kSpacing;
  }
}

char const* const kPlaces[] = {"front", "middle", "end"};

void BM_TreeInsertErase(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  int const where = static_cast<int>(state.range(1));
  Stores stores(count);
  Range<OrvTime> const range(placeOf(where, count), 5);
  std::shared_ptr<Media> const media = textBox(stores.project, range.start);
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          stores.tree.erase(stores.tree.insert(range, media).first);
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          stores.index.insert(media, range);
          stores.index.erase(range.start);
        }
      });
  bench::reportGrowth(state, std::string("tree insert and erase at the ") + kPlaces[where], "ns/op",
                      state.counters["ns/op"]);
  state.SetLabel(kPlaces[where]);
}
// A fixed count of iterations: the flat index's insertions at the front of 100,000 take a
// quarter of a second a batch, and the timed side alone would ask for thousands of batches.
BENCHMARK(BM_TreeInsertErase)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_MapInsertErase(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  int const where = static_cast<int>(state.range(1));
  Stores stores(count);
  Range<OrvTime> const range(placeOf(where, count), 5);
  std::shared_ptr<Media> const media = textBox(stores.project, range.start);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      stores.map.erase(stores.map.emplace(range.start, Stores::MapEntry{range.end(), media}).first);
    }
  }
  state.counters["ns/op"] = benchmark::Counter(
      static_cast<double>(kBatch) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(kPlaces[where]);
}
BENCHMARK(BM_MapInsertErase)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// ---- The media colliding with a range

void BM_TreeColliding(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  Stores const stores(count);
  FlatLookups const flat(stores.index);
  std::vector<OrvTime> const times = randomTimes(count);
  constexpr OrvTime kLength = 50;
  bench::compare(
      state, kBatch, 0,
      [&] {
        for (OrvTime const time : times) {
          Range<OrvTime> const range(time, kLength);
          int found = 0;
          for (auto entry = stores.tree.firstColliding(range, false); entry != stores.tree.end();
               entry = stores.tree.nextColliding(entry, range, false)) {
            ++found;
          }
          benchmark::DoNotOptimize(found);
        }
      },
      [&] {
        for (OrvTime const time : times) {
          int found = 0;
          flat.visitColliding(Range<OrvTime>(time, kLength), [&](auto) { ++found; });
          benchmark::DoNotOptimize(found);
        }
      });
  bench::reportGrowth(state, "tree colliding", "ns/op", state.counters["ns/op"]);
}
BENCHMARK(BM_TreeColliding)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
