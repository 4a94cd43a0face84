// What a renderer pays to read a frame through the render proxies: at 100,000 media (50,000 text
// boxes on a visual track, 50,000 audio transitions on an audio track), every answer of each
// media's proxy, walking the whole track in order as a frame does, eight media per iteration. A
// quarter of the media are faded on both edges, a quarter have keyframed translation and scale
// (a picture) or volume (a sound); the time read is a different one inside each media. The mix
// repeats every eight media, so that every iteration reads the same mix.
//
// A picture's answers: opacity, its faded value, width, track range, media range, geometry crop,
// the five transform groups and the transform at the time. A sound's: volume, its faded value,
// track range and media range. Each family is read three ways:
//   - "Direct", the baseline: the same reads made directly on the media;
//   - "Guarded": through the proxy, inside one `ProjectReadLock` the renderer holds per media,
//     as the proxies advise for answers of one moment (goal: within 5 % of this file's time on
//     the library before the proxies took a lock of their own);
//   - "EachAnswer": through the proxy, each answer on its own (goal: within 10 % of it).
//
// Alone: the cheapest answer of each proxy, a picture's opacity and a sound's volume, asked on
// its own with no guard of the renderer's, one media after the other in track order, eight per
// iteration: "Direct", the baseline, reads it on the media, "Alone" through the proxy. At
// 100,000 media (the scene above) and at 1,000 (500 a track, the same mix), whose objects stay
// in the processor's caches, so that the answer's own guard is nearly all that is left. What it
// shows: the most that the proxy's guard of its own adds to one answer, which EachAnswer spreads
// over heavier ones. No goal of its own: it tells how much of EachAnswer's cost over its goal is
// that guard.
//
// Counter: ratio, the time over the direct reads'.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaselineRatio.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/render/AudioMediaRenderProxy.h"
#include "orvanta/media/render/VisualMediaRenderProxy.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/VisualTrack.h"

namespace {

using Orvanta::AudioMediaRenderProxy;
using Orvanta::AudioTransition;
using Orvanta::EdgeModification;
using Orvanta::InternalProject;
using Orvanta::OrvTime;
using Orvanta::Parameter;
using Orvanta::ProjectReadLock;
using Orvanta::RationalTime;
using Orvanta::SafeRational;
using Orvanta::TextBox;
using Orvanta::VisualMediaRenderProxy;

constexpr int kMediaPerTrack = 50000;
// The smaller scene of the answers asked alone: 1,000 media.
constexpr int kFewMediaPerTrack = 500;
// Media read per iteration: the period of the scene's mix.
constexpr std::size_t kBatch = 8;
constexpr OrvTime kDuration = 10;
constexpr OrvTime kSpacing = 20;
constexpr char kFade[] = "fade";

// Fades of length 3 into and out of `parameter`.
template <typename M>
void fadeBothEdges(M& media, std::shared_ptr<Parameter<double> const> const& parameter) {
  media.addLeftEdgeModification(kFade, EdgeModification(parameter, Orvanta::FadeInFunc()));
  media.addRightEdgeModification(kFade, EdgeModification(parameter, Orvanta::FadeOutFunc()));
  media.setLeftEdgeModificationLength(kFade, SafeRational(3));
  media.setRightEdgeModificationLength(kFade, SafeRational(3));
}

// From `from` at the media's start (the keyframe every parameter has there) to `to` at its end.
void keyframe(Orvanta::InterpolatingParam<double>& parameter, double from, double to) {
  parameter.setKeyFrameValue(RationalTime(0), from);
  parameter.setKeyFrame(RationalTime(kDuration), to, RationalTime(0));
}

void keyframe(Orvanta::VectorParam& vector, double from, double to) {
  keyframe(*vector.at(0), from, to);
  keyframe(*vector.at(1), from, to);
}

// A project at 30 frames a second with the two tracks of `mediaPerTrack` media each, each media
// with its proxy.
struct Scene {
  template <typename M, typename Proxy>
  struct Shown {
    std::shared_ptr<M> media;
    std::unique_ptr<Proxy> proxy;
    // The media's parametric time the frame shows.
    SafeRational time;
  };

  explicit Scene(int mediaPerTrack)
      : project(InternalProject::create(Orvanta::UnsignedRational(30))) {
    project->newVisualMixer(640, 480);
    project->newAudioMixer(44100, 16, 2);
    std::shared_ptr<Orvanta::Track const> const pictureTrack = project->newVisualTrack(-1);
    std::shared_ptr<Orvanta::Track const> const soundTrack = project->newAudioTrack(-1);
    for (int i = 0; i < mediaPerTrack; ++i) {
      SafeRational const time(1 + (i * 7) % 8);
      auto box = std::make_shared<TextBox>("Title", kDuration, 200.0F, 100.0F, project);
      auto sound = AudioTransition::create(kDuration, project);
      if (i % 4 == 1) {
        fadeBothEdges(*box, std::as_const(*box).opacity());
        fadeBothEdges(*sound, std::as_const(*sound).volume());
      } else if (i % 4 == 2) {
        keyframe(*box->nonConstTranslation(), 0.0, 100.0);
        keyframe(*box->nonConstScale(), 1.0, 2.0);
        keyframe(*sound->volume(), 0.2, 1.0);
      }
      project->addMedia(pictureTrack, box, i * kSpacing);
      project->addMedia(soundTrack, sound, i * kSpacing);
      std::unique_ptr<VisualMediaRenderProxy> picture(VisualMediaRenderProxy::create(box));
      std::unique_ptr<AudioMediaRenderProxy> audio(AudioMediaRenderProxy::create(sound));
      pictures.push_back({std::move(box), std::move(picture), time});
      sounds.push_back({std::move(sound), std::move(audio), time});
    }
  }

  using Picture = Shown<TextBox const, VisualMediaRenderProxy>;
  using Sound = Shown<AudioTransition const, AudioMediaRenderProxy>;

  std::shared_ptr<InternalProject> project;
  std::vector<Picture> pictures;
  std::vector<Sound> sounds;
};

// A picture's answers, read from `from`: the media itself or its proxy.
template <typename From>
void readPicture(From const& from, TextBox const& media, SafeRational const& time) {
  auto const opacity = from.opacity();
  benchmark::DoNotOptimize(from.transformedDoubleParameterValueAtTime(opacity, time));
  benchmark::DoNotOptimize(from.width(SafeRational(0)));
  benchmark::DoNotOptimize(from.trackRange());
  benchmark::DoNotOptimize(from.mediaRange());
  benchmark::DoNotOptimize(from.geometryCropParam());
  benchmark::DoNotOptimize(from.translation());
  benchmark::DoNotOptimize(from.rotation());
  benchmark::DoNotOptimize(from.shear());
  benchmark::DoNotOptimize(from.scale());
  benchmark::DoNotOptimize(from.anchor());
  benchmark::DoNotOptimize(from.calcTransformAtTime(&media, time));
}

// A sound's answers, read from the media itself or its proxy.
template <typename From>
void readSound(From const& from, SafeRational const& time) {
  auto const volume = from.volume();
  benchmark::DoNotOptimize(from.transformedDoubleParameterValueAtTime(volume, time));
  benchmark::DoNotOptimize(from.trackRange());
  benchmark::DoNotOptimize(from.mediaRange());
}

// A visual proxy under the names of the media's reads, so that one list of reads serves both. The
// proxy's width takes no time: it answers the media's width at 0.
struct PictureProxy {
  VisualMediaRenderProxy const& proxy;
  auto opacity() const { return proxy.opacity(); }
  template <typename P>
  double transformedDoubleParameterValueAtTime(P const& parameter, SafeRational time) const {
    return proxy.transformedDoubleParameterValueAtTime(parameter, std::move(time));
  }
  float width(SafeRational const& /*time*/) const { return proxy.width(); }
  auto trackRange() const { return proxy.trackRange(); }
  auto mediaRange() const { return proxy.mediaRange(); }
  auto geometryCropParam() const { return proxy.geometryCropParam(); }
  auto translation() const { return proxy.translation(); }
  auto rotation() const { return proxy.rotation(); }
  auto shear() const { return proxy.shear(); }
  auto scale() const { return proxy.scale(); }
  auto anchor() const { return proxy.anchor(); }
  auto calcTransformAtTime(TextBox const* media, SafeRational time) const {
    return proxy.calcTransformAtTime(media, std::move(time));
  }
};

enum class Form { kDirect, kGuarded, kEachAnswer };

// One media's answers in each form, out of line so that a profile counts them apart.
template <Form kForm>
[[gnu::noinline]] void readPictureAs(Scene::Picture const& shown) {
  if constexpr (kForm == Form::kDirect) {
    readPicture(*shown.media, *shown.media, shown.time);
  } else if constexpr (kForm == Form::kGuarded) {
    ProjectReadLock const lock(shown.media->projectMutex());
    readPicture(PictureProxy{*shown.proxy}, *shown.media, shown.time);
  } else {
    readPicture(PictureProxy{*shown.proxy}, *shown.media, shown.time);
  }
}

template <Form kForm>
[[gnu::noinline]] void readSoundAs(Scene::Sound const& shown) {
  if constexpr (kForm == Form::kDirect) {
    readSound(*shown.media, shown.time);
  } else if constexpr (kForm == Form::kGuarded) {
    ProjectReadLock const lock(shown.media->projectMutex());
    readSound(*shown.proxy, shown.time);
  } else {
    readSound(*shown.proxy, shown.time);
  }
}

// A scene of `mediaPerTrack` media a track after a first frame read: the first read of a
// parameter makes what it reads with (its interpolater), once.
Scene const* madeScene(int mediaPerTrack) {
  auto* const scene = new Scene(mediaPerTrack);
  for (Scene::Picture const& picture : scene->pictures) {
    readPicture(*picture.media, *picture.media, picture.time);
  }
  for (Scene::Sound const& sound : scene->sounds) {
    readSound(*sound.media, sound.time);
  }
  return scene;
}

// The scene of 100,000 media.
Scene const& scene() {
  static Scene const* const made = madeScene(kMediaPerTrack);
  return *made;
}

// The scene of 1,000 media.
Scene const& fewScene() {
  static Scene const* const made = madeScene(kFewMediaPerTrack);
  return *made;
}

// Reads the media of `shown` in turn, `kBatch` per iteration, with `read`; a walk ends before a
// last batch that would not be whole, so that every batch starts at the same point of the mix.
template <Form kForm, typename Shown, typename Read>
void readInTurn(benchmark::State& state, std::vector<Shown> const& shown, Read const& read,
                std::string const& family) {
  bench::Stopwatch const watch;
  std::size_t next = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      read(shown[next + i]);
    }
    next = next + 2 * kBatch > shown.size() ? 0 : next + kBatch;
  }
  if constexpr (kForm == Form::kDirect) {
    bench::recordBaseline(state, family, watch);
  } else {
    bench::reportAgainst(state, family, watch);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}

template <Form kForm>
void BM_Picture(benchmark::State& state) {
  readInTurn<kForm>(state, scene().pictures, readPictureAs<kForm>, "picture");
}

template <Form kForm>
void BM_Sound(benchmark::State& state) {
  readInTurn<kForm>(state, scene().sounds, readSoundAs<kForm>, "sound");
}

BENCHMARK(BM_Picture<Form::kDirect>)->Name("BM_PictureDirect");
BENCHMARK(BM_Picture<Form::kGuarded>)->Name("BM_PictureGuarded");
BENCHMARK(BM_Picture<Form::kEachAnswer>)->Name("BM_PictureEachAnswer");
BENCHMARK(BM_Sound<Form::kDirect>)->Name("BM_SoundDirect");
BENCHMARK(BM_Sound<Form::kGuarded>)->Name("BM_SoundGuarded");
BENCHMARK(BM_Sound<Form::kEachAnswer>)->Name("BM_SoundEachAnswer");

// ---- The cheapest answers asked alone

// The scene of `state`'s media count, 100,000 or 1,000.
Scene const& sceneOf(benchmark::State const& state) {
  return state.range(0) == 2 * kMediaPerTrack ? scene() : fewScene();
}

std::string alone(char const* answer, benchmark::State const& state) {
  return std::string(answer) + "/media:" + std::to_string(state.range(0));
}

// Asked alone, the answer is the only read: "Direct" on the media, otherwise through the proxy
// with no guard held by the caller.
template <Form kForm>
[[gnu::noinline]] void opacityAs(Scene::Picture const& shown) {
  if constexpr (kForm == Form::kDirect) {
    benchmark::DoNotOptimize(shown.media->opacity());
  } else {
    benchmark::DoNotOptimize(shown.proxy->opacity());
  }
}

template <Form kForm>
[[gnu::noinline]] void volumeAs(Scene::Sound const& shown) {
  if constexpr (kForm == Form::kDirect) {
    benchmark::DoNotOptimize(shown.media->volume());
  } else {
    benchmark::DoNotOptimize(shown.proxy->volume());
  }
}

template <Form kForm>
void BM_Opacity(benchmark::State& state) {
  readInTurn<kForm>(state, sceneOf(state).pictures, opacityAs<kForm>, alone("opacity", state));
}

template <Form kForm>
void BM_Volume(benchmark::State& state) {
  readInTurn<kForm>(state, sceneOf(state).sounds, volumeAs<kForm>, alone("volume", state));
}

void media(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("media")->Arg(2 * kMediaPerTrack)->Arg(2 * kFewMediaPerTrack);
}
BENCHMARK(BM_Opacity<Form::kDirect>)->Name("BM_OpacityDirect")->Apply(media);
BENCHMARK(BM_Opacity<Form::kEachAnswer>)->Name("BM_OpacityAlone")->Apply(media);
BENCHMARK(BM_Volume<Form::kDirect>)->Name("BM_VolumeDirect")->Apply(media);
BENCHMARK(BM_Volume<Form::kEachAnswer>)->Name("BM_VolumeAlone")->Apply(media);

}  // namespace
