// What the model costs in memory: the heap bytes and the allocations that stay live per object
// when 10,000 of a kind are made and, for media, placed on a track: through `AddMediaCmd` (so the
// figure holds the media, the track's entry and the command kept for undo), file media without
// a source by the track itself. A counting
// allocator replaces the global operator new of this program; the bytes are what the heap
// hands out (`malloc_usable_size`), the allocations those still live at the end.
//
// Goals: a visual media (text box, image, video) at most 5 KB and 30 allocations, an audio
// media at most 1.5 KB, also placed as a host places it; an untouched keyframed double parameter as
// small as its bases allow. Those bases put a floor under the parameter: seven vtable pointers (its
// object, XML, copy, name, observer, parametric and scalable sides), its weak reference to itself
// and to its project, its name and one keyframe (time, lead-in and value) come to 136 bytes, 152
// with the shared pointer's control block, before observers, metadata, the owner's scalar or
// the interpolater. Copies of media made by `sharedClone`, and of parameters by their
// `sharedCopy` (as a media's copy makes them), are measured beside the originals.
// The media are measured as nobody has touched them: their keyframed parameters (transform,
// crops, opacity, volume), their ident, toc and quiz, and an audio media's sample rate, bit
// depth and gain are made only when first asked for, so the figures hold none of them; each
// parameter a host asks for adds about the untouched parameter's figure. An audio media with
// all of them asked for is measured beside the untouched one.
// Media are also measured placed as a host places them: the file loaded into the project's
// source bin (through `LoadSourceCmd`, with a registered stats loader), each media a copy of
// the source's own media made by `sharedClone`, placed by `AddMediaCmd`. The figures count the
// copy, the track's entry and the command the history keeps for undo (what the placement
// leaves alive); the source is loaded once, before counting.
// Media are also measured after one read each: a visual media whose parameter objects were all
// asked for through the const accessors (as a renderer reads them), an audio media whose volume
// was, a caption whose document was written (goal: no larger than before). A read makes the
// objects it hands out, the media's own (the very objects a command later edits, that observers
// watch and that the document writes under their identifiers): the five transform groups, the
// two crops and the opacity. A group's dimensions are made only when one is asked for in turn
// (the media reads their values without them), so the read adds the groups and the opacity
// (BM_Memory_VisualParameters measures them by themselves); a visual media whose every
// dimension was also asked for (as a host listing its parameters does) is measured beside it.
// Counters: bytes/object, allocs/object, and the same for the making alone (made_bytes/object,
// made_allocs/object) before the media are placed (or read).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/components/VisualMediaImpl.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/StatsLoader.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/VisualTrack.h"

namespace {

// Live heap bytes and allocations, counted while `counting` is set.
std::atomic<bool> counting{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> liveAllocations{0};

void* counted(void* block) {
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  if (counting.load(std::memory_order_relaxed)) {
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
    liveAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) {
    return;
  }
  if (counting.load(std::memory_order_relaxed)) {
    liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
    liveAllocations.fetch_sub(1, std::memory_order_relaxed);
  }
  std::free(block);
}

void* alignedBlock(std::size_t size, std::align_val_t alignment) {
  auto const align = static_cast<std::size_t>(alignment);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

void* operator new(std::size_t size) {
  return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size) {
  return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return counted(std::malloc(size == 0 ? 1 : size));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return counted(std::malloc(size == 0 ? 1 : size));
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return counted(alignedBlock(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return counted(alignedBlock(size, alignment));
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

namespace {

using Orvanta::AddMediaCmd;
using Orvanta::InternalProject;
using Orvanta::Media;
using Orvanta::OrvTime;
using Orvanta::Range;
using Orvanta::RationalTime;

constexpr int kCount = 10000;
constexpr OrvTime kDuration = 10;

// The live heap between two points of a run.
class HeapWindow {
 public:
  HeapWindow() {
    liveBytes = 0;
    liveAllocations = 0;
    counting = true;
  }
  ~HeapWindow() { counting = false; }
  HeapWindow(HeapWindow const&) = delete;
  HeapWindow& operator=(HeapWindow const&) = delete;

  void report(benchmark::State& state, std::string const& prefix, int count) const {
    state.counters[prefix + "bytes/object"] = static_cast<double>(liveBytes.load()) / count;
    state.counters[prefix + "allocs/object"] = static_cast<double>(liveAllocations.load()) / count;
  }
};

struct Scene {
  Scene() : project(InternalProject::create(Orvanta::UnsignedRational(30))) {
    project->newVisualMixer(640, 480);
    project->newAudioMixer(48000, 16, 2);
  }
  std::shared_ptr<InternalProject> project;
};

// How a media is placed: through `AddMediaCmd`, or by the track itself (a file media without a
// source, which the project's add-media guard refuses).
enum class Placing { Command, Track };

// Makes `kCount` media with `make` (given the project and an index), then places each on the
// track `track` gives, end to end.
void measureMedia(
    benchmark::State& state,
    std::function<std::shared_ptr<Media>(std::shared_ptr<InternalProject> const&, int)> const& make,
    std::function<std::shared_ptr<Orvanta::Track>(InternalProject&)> const& track,
    Placing placing = Placing::Command) {
  for (auto _ : state) {
    Scene const scene;
    auto const target = track(*scene.project);
    std::vector<std::shared_ptr<Media>> media;
    media.reserve(kCount);
    {
      HeapWindow const window;
      for (int i = 0; i < kCount; ++i) {
        media.push_back(make(scene.project, i));
      }
      window.report(state, "made_", kCount);
      for (int i = 0; i < kCount; ++i) {
        auto const& placed = media[static_cast<std::size_t>(i)];
        OrvTime const start = static_cast<OrvTime>(i) * kDuration * 2;
        if (placing == Placing::Command) {
          scene.project->execute(AddMediaCmd::create(target, placed, start));
        } else {
          target->addMedia(placed, start);
        }
      }
      window.report(state, "", kCount);
    }
    if (target->numMedias() != kCount) {
      state.SkipWithError("not every media was placed");
    }
  }
}

std::shared_ptr<Orvanta::Track> visualTrack(InternalProject& project) {
  Orvanta::ProjectWriter::Lock const writing(*project.mutex());
  return project.newVisualTrack(-1);
}

std::shared_ptr<Orvanta::Track> audioTrack(InternalProject& project) {
  Orvanta::ProjectWriter::Lock const writing(*project.mutex());
  return project.newAudioTrack(-1);
}

std::shared_ptr<Media> textBox(std::shared_ptr<InternalProject> const& project, int) {
  return std::make_shared<Orvanta::TextBox>("Title", kDuration, 200.0F, 100.0F, project);
}

std::shared_ptr<Media> transition(std::shared_ptr<InternalProject> const& project, int) {
  return Orvanta::ImageTransition::create(kDuration, project);
}

std::shared_ptr<Orvanta::StandardVMFile> video(std::shared_ptr<InternalProject> const& project) {
  return std::shared_ptr<Orvanta::StandardVMFile>(Orvanta::StandardVMFile::create(
      Range<OrvTime>(0, kDuration), Orvanta::Rect<float>(0, 0, 640, 480), project, "clip.mp4",
      1000.0, 0.0, 0));
}

std::shared_ptr<Orvanta::AMFile> audio(std::shared_ptr<InternalProject> const& project) {
  return std::make_shared<Orvanta::AMFile>(Range<OrvTime>(0, kDuration), 48000, 16, project,
                                           "sound.wav", 1000.0, 0.0, 1, 0U);
}

void BM_Memory_TextBox(benchmark::State& state) {
  measureMedia(state, textBox, visualTrack);
}

void BM_Memory_ImageTransition(benchmark::State& state) {
  measureMedia(state, transition, visualTrack);
}

void BM_Memory_Video(benchmark::State& state) {
  measureMedia(
      state, [](auto const& project, int) { return video(project); }, visualTrack, Placing::Track);
}

// Copies of one video media, as a paste or a split makes them.
void BM_Memory_VideoCopies(benchmark::State& state) {
  std::shared_ptr<Orvanta::StandardVMFile> original;
  measureMedia(
      state,
      [&](auto const& project, int) -> std::shared_ptr<Media> {
        if (original == nullptr) {
          original = video(project);
        }
        return Orvanta::sharedClone(*original);
      },
      visualTrack, Placing::Track);
}

void BM_Memory_Audio(benchmark::State& state) {
  measureMedia(
      state, [](auto const& project, int) { return audio(project); }, audioTrack, Placing::Track);
}

// Audio media after a host asked each for its volume, attributes and markers.
void BM_Memory_AudioAsked(benchmark::State& state) {
  measureMedia(
      state,
      [](auto const& project, int) -> std::shared_ptr<Media> {
        auto media = audio(project);
        media->volume();
        media->attributeSampleRate();
        media->attributeBitDepth();
        media->gain();
        media->identAttribute();
        media->toc();
        media->quiz();
        return media;
      },
      audioTrack, Placing::Track);
}

void BM_Memory_AudioCopies(benchmark::State& state) {
  std::shared_ptr<Orvanta::AMFile> original;
  measureMedia(
      state,
      [&](auto const& project, int) -> std::shared_ptr<Media> {
        if (original == nullptr) {
          original = audio(project);
        }
        return Orvanta::sharedClone(*original);
      },
      audioTrack, Placing::Track);
}

// The statistics a host's loader reads from its files: "sound.wav" (10 s of 48 kHz 16-bit
// stereo) and "clip.mp4" (10 s of 640x480 video at 30 frames a second).
class HostStatsLoader : public Orvanta::StatsLoader {
 public:
  bool canOpenFile(std::string const& filename) override {
    return filename == "sound.wav" || filename == "clip.mp4";
  }

  void loadStats(std::string const& filename, Orvanta::MediaFileStats* stats) override {
    using Orvanta::MediaFileStats;
    using Orvanta::UnsignedRational;
    MediaFileStats::TrackStats track;
    if (filename == "sound.wav") {
      track.type = MediaFileStats::TrackType::Audio;
      track.sampleRate = UnsignedRational(48000);
      track.bitDepth = 16;
      track.numChannels = 2;
      track.range = Range<long long>(0, 480000);
      track.rangeEditRate = UnsignedRational(48000);
    } else {
      track.type = MediaFileStats::TrackType::Video;
      track.rect = Orvanta::Rect<int>(0, 0, 640, 480);
      track.range = Range<long long>(0, 300);
      track.rangeEditRate = UnsignedRational(30);
      stats->setRect(track.rect);
    }
    stats->addTrackStats(track);
  }
};

// Loads `file` through the project, then copies the source's media and places each copy with
// `AddMediaCmd` on the track `track` gives, end to end.
void measureHostPlacement(
    benchmark::State& state, std::string const& file,
    std::function<std::shared_ptr<Orvanta::Track>(InternalProject&)> const& track) {
  static HostStatsLoader loader;
  Orvanta::MediaFileStats::addStatsLoader(&loader);
  for (auto _ : state) {
    Scene const scene;
    auto const target = track(*scene.project);
    auto const load = Orvanta::LoadSourceCmd::create(file);
    scene.project->execute(load);
    std::shared_ptr<Media const> const model = load->source()->mediaForTrackNumber(0);
    std::vector<std::shared_ptr<Media>> media;
    media.reserve(kCount);
    {
      HeapWindow const window;
      for (int i = 0; i < kCount; ++i) {
        media.push_back(Orvanta::sharedClone(*model));
      }
      window.report(state, "made_", kCount);
      OrvTime const length = model->trackRange().duration;
      for (int i = 0; i < kCount; ++i) {
        scene.project->execute(AddMediaCmd::create(target, media[static_cast<std::size_t>(i)],
                                                   static_cast<OrvTime>(i) * length * 2));
      }
      window.report(state, "", kCount);
    }
    if (target->numMedias() != kCount) {
      state.SkipWithError("not every media was placed");
    }
  }
}

void BM_Memory_VideoPlacedByHost(benchmark::State& state) {
  measureHostPlacement(state, "clip.mp4", visualTrack);
}

void BM_Memory_AudioPlacedByHost(benchmark::State& state) {
  measureHostPlacement(state, "sound.wav", audioTrack);
}

// ---- What reading a media leaves behind: `kCount` media made, then each read once by `read`.
// Counters: made_bytes/object and made_allocs/object for the media as made, bytes/object and
// allocs/object after the reads.

void measureReads(
    benchmark::State& state,
    std::function<std::shared_ptr<Media>(std::shared_ptr<InternalProject> const&)> const& make,
    std::function<void(Media const&)> const& read) {
  for (auto _ : state) {
    Scene const scene;
    std::vector<std::shared_ptr<Media>> media;
    media.reserve(kCount);
    HeapWindow const window;
    for (int i = 0; i < kCount; ++i) {
      media.push_back(make(scene.project));
    }
    window.report(state, "made_", kCount);
    for (auto const& one : media) {
      read(*one);
    }
    window.report(state, "", kCount);
  }
}

// A const read of every parameter object of a visual media, as a renderer reads them: the five
// transform groups, both crops and the opacity; with `dimensions`, also every group's dimensions.
void readVisualParameters(Media const& media, bool dimensions) {
  auto const& visual = dynamic_cast<Orvanta::VisualMediaImpl const&>(media);
  for (auto const& group :
       {visual.translation(), visual.rotation(), visual.shear(), visual.scale(), visual.anchor(),
        visual.sourceCropParam(), visual.geometryCropParam()}) {
    benchmark::DoNotOptimize(group.get());
    for (int i = 0; dimensions && i < group->numDimensions(); ++i) {
      benchmark::DoNotOptimize(group->at(i).get());
    }
  }
  benchmark::DoNotOptimize(visual.opacity().get());
}

// Goal: a visual media whose every parameter was read at most 5 KB, as for one not read.
void BM_Memory_TextBoxRead(benchmark::State& state) {
  measureReads(
      state, [](auto const& project) { return textBox(project, 0); },
      [](Media const& media) { readVisualParameters(media, false); });
}

// The same read, and then every dimension of each group asked for.
void BM_Memory_TextBoxDimensionsRead(benchmark::State& state) {
  measureReads(
      state, [](auto const& project) { return textBox(project, 0); },
      [](Media const& media) { readVisualParameters(media, true); });
}

void BM_Memory_VideoRead(benchmark::State& state) {
  measureReads(state, video, [](Media const& media) { readVisualParameters(media, false); });
}

// Goal: an audio media whose volume was read at most 1.5 KB.
void BM_Memory_AudioVolumeRead(benchmark::State& state) {
  measureReads(state, audio, [](Media const& media) {
    benchmark::DoNotOptimize(dynamic_cast<Orvanta::AudioMedia const&>(media).volume().get());
  });
}

// Goal: a caption as large after its document was written as before.
void BM_Memory_CaptionWritten(benchmark::State& state) {
  measureReads(
      state,
      [](auto const& project) -> std::shared_ptr<Media> {
        return Orvanta::Caption::create("Line", Orvanta::CaptionData::Position{1}, kDuration,
                                        project, false);
      },
      [](Media const& media) {
        std::ostringstream out;
        media.toXML(out);
        benchmark::DoNotOptimize(out.tellp());
      });
}

BENCHMARK(BM_Memory_TextBox)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_ImageTransition)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_Video)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_VideoCopies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_Audio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_AudioAsked)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_AudioCopies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_VideoPlacedByHost)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_AudioPlacedByHost)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_TextBoxRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_TextBoxDimensionsRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_VideoRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_AudioVolumeRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_CaptionWritten)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- One keyframed double parameter as a media holds it: one keyframe at 0, and its copies.

using Param = Orvanta::InterpolatingParam<double>;

void BM_Memory_Parameter(benchmark::State& state) {
  for (auto _ : state) {
    Scene const scene;
    std::vector<std::shared_ptr<Param>> parameters;
    parameters.reserve(kCount);
    HeapWindow const window;
    for (int i = 0; i < kCount; ++i) {
      auto parameter = std::make_shared<Param>(scene.project, "opacity", nullptr);
      parameter->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
      parameters.push_back(std::move(parameter));
    }
    window.report(state, "", kCount);
  }
}

void BM_Memory_ParameterCopies(benchmark::State& state) {
  for (auto _ : state) {
    Scene const scene;
    auto const original = std::make_shared<Param>(scene.project, "opacity", nullptr);
    original->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
    std::vector<std::shared_ptr<Param>> parameters;
    parameters.reserve(kCount);
    HeapWindow const window;
    for (int i = 0; i < kCount; ++i) {
      parameters.push_back(original->sharedCopy());
    }
    window.report(state, "", kCount);
  }
}

// The parameter objects a read of a visual media makes, by themselves, per media: five transform
// groups of three dimensions and two crops of four, made with their value (their dimensions not
// made), and the opacity with its one keyframe. No object is shared between media.
void BM_Memory_VisualParameters(benchmark::State& state) {
  for (auto _ : state) {
    Scene const scene;
    std::vector<std::shared_ptr<void>> parameters;
    parameters.reserve(static_cast<std::size_t>(kCount) * 8);
    HeapWindow const window;
    for (int i = 0; i < kCount; ++i) {
      for (char const* group : {"translation", "rotation", "shear", "scale", "anchor"}) {
        parameters.push_back(
            std::make_shared<Orvanta::VectorParam>(scene.project, 3, group, nullptr, 0.0));
      }
      for (char const* crop : {"sourceCrop", "geometryCrop"}) {
        parameters.push_back(
            std::make_shared<Orvanta::VectorParam>(scene.project, 4, crop, nullptr, 0.0));
      }
      parameters.push_back(std::make_shared<Param>(scene.project, "opacity", nullptr, 1.0));
    }
    window.report(state, "", kCount);
  }
}

BENCHMARK(BM_Memory_Parameter)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_ParameterCopies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_VisualParameters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
