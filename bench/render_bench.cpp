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
// Alone: each proxy's cheapest answers, a picture's opacity, width and track range and a
// sound's volume, each asked on its own by a renderer's thread that holds no guard of its own,
// every media of a track in turn in track order, a whole track per iteration. The scene is a
// track of 100,000 text boxes and then a track of 100,000 sounds (audio transitions), each media
// placed with its proxy made beside it, one in four faded on both edges and nothing else edited;
// every opacity and volume is asked once before any is timed (the first ask makes it). "Direct",
// the baseline, asks the media itself, "Alone" its proxy; also at 1,000 media a track, whose
// objects stay in the processor's caches, so that the answer's own guard is nearly all that is
// left. What it shows: what a proxy's answer costs a renderer that walks a large track, where each
// answer reaches memory that no answer before it brought in. Goal: through the proxy, within 5 %
// of the same benchmark on the library before a proxy's answer looked for a guard of the
// renderer's, at 100,000 media. Counter "ns/answer": the time of one answer.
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

// Text boxes a track in the large scene of the answers asked alone, and in the small one.
constexpr int kTrackMedia = 100000;
constexpr int kFewTrackMedia = 1000;

// A media placed on its track, with its proxy.
template <typename M, typename Proxy>
struct Placed {
  std::shared_ptr<M> media;
  std::unique_ptr<Proxy> proxy;
};

// A project at 30 frames a second with a visual track of `mediaPerTrack` text boxes and then an
// audio track of as many sounds, each media with its proxy, one in four faded on both edges.
struct TrackScene {
  using Picture = Placed<TextBox const, VisualMediaRenderProxy>;
  using Sound = Placed<AudioTransition const, AudioMediaRenderProxy>;

  explicit TrackScene(int mediaPerTrack)
      : project(InternalProject::create(Orvanta::UnsignedRational(30))) {
    project->newVisualMixer(640, 480);
    project->newAudioMixer(44100, 16, 2);
    std::shared_ptr<Orvanta::Track const> const pictureTrack = project->newVisualTrack(-1);
    for (int i = 0; i < mediaPerTrack; ++i) {
      auto box = std::make_shared<TextBox>("Title", kDuration, 200.0F, 100.0F, project);
      if (i % 4 == 1) {
        fadeBothEdges(*box, std::as_const(*box).opacity());
      }
      project->addMedia(pictureTrack, box, i * kSpacing);
      std::unique_ptr<VisualMediaRenderProxy> proxy(VisualMediaRenderProxy::create(box));
      pictures.push_back({std::move(box), std::move(proxy)});
    }
    std::shared_ptr<Orvanta::Track const> const soundTrack = project->newAudioTrack(-1);
    for (int i = 0; i < mediaPerTrack; ++i) {
      auto sound = AudioTransition::create(kDuration, project);
      if (i % 4 == 1) {
        fadeBothEdges(*sound, std::as_const(*sound).volume());
      }
      project->addMedia(soundTrack, sound, i * kSpacing);
      std::unique_ptr<AudioMediaRenderProxy> proxy(AudioMediaRenderProxy::create(sound));
      sounds.push_back({std::move(sound), std::move(proxy)});
    }
  }

  std::shared_ptr<InternalProject> project;
  std::vector<Picture> pictures;
  std::vector<Sound> sounds;
};

// Each answer asked alone, in each form, out of line so that a profile counts them apart:
// "Direct" on the media, otherwise through the proxy with no guard held by the caller.
template <Form kForm>
[[gnu::noinline]] void opacityAs(TrackScene::Picture const& placed) {
  if constexpr (kForm == Form::kDirect) {
    benchmark::DoNotOptimize(placed.media->opacity());
  } else {
    benchmark::DoNotOptimize(placed.proxy->opacity());
  }
}

template <Form kForm>
[[gnu::noinline]] void widthAs(TrackScene::Picture const& placed) {
  if constexpr (kForm == Form::kDirect) {
    benchmark::DoNotOptimize(placed.media->width(SafeRational(0)));
  } else {
    benchmark::DoNotOptimize(placed.proxy->width());
  }
}

template <Form kForm>
[[gnu::noinline]] void trackRangeAs(TrackScene::Picture const& placed) {
  if constexpr (kForm == Form::kDirect) {
    benchmark::DoNotOptimize(placed.media->trackRange());
  } else {
    benchmark::DoNotOptimize(placed.proxy->trackRange());
  }
}

template <Form kForm>
[[gnu::noinline]] void volumeAs(TrackScene::Sound const& placed) {
  if constexpr (kForm == Form::kDirect) {
    benchmark::DoNotOptimize(placed.media->volume());
  } else {
    benchmark::DoNotOptimize(placed.proxy->volume());
  }
}

// A scene of `mediaPerTrack` media a track whose opacities and volumes have each been asked once,
// through the proxies, as a first walk would: the first ask makes them.
TrackScene const* askedScene(int mediaPerTrack) {
  auto* const scene = new TrackScene(mediaPerTrack);
  for (TrackScene::Picture const& picture : scene->pictures) {
    benchmark::DoNotOptimize(picture.proxy->opacity());
  }
  for (TrackScene::Sound const& sound : scene->sounds) {
    benchmark::DoNotOptimize(sound.proxy->volume());
  }
  return scene;
}

// The scene of `state`'s media count, 100,000 or 1,000 a track.
TrackScene const& trackSceneOf(benchmark::State const& state) {
  if (state.range(0) == kTrackMedia) {
    static TrackScene const* const large = askedScene(kTrackMedia);
    return *large;
  }
  static TrackScene const* const small = askedScene(kFewTrackMedia);
  return *small;
}

// Asks `ask` of every media of `placed` in track order, the whole track per iteration.
template <Form kForm, typename Placed, typename Ask>
void askAlong(benchmark::State& state, std::vector<Placed> const& placed, Ask const& ask,
              char const* answer) {
  std::string const family = std::string(answer) + "/media:" + std::to_string(state.range(0));
  bench::Stopwatch const watch;
  for (auto _ : state) {
    for (Placed const& one : placed) {
      ask(one);
    }
  }
  double const answers = static_cast<double>(state.iterations()) * placed.size();
  state.counters["ns/answer"] = watch.seconds() / answers * 1e9;
  if constexpr (kForm == Form::kDirect) {
    bench::recordBaseline(state, family, watch);
  } else {
    bench::reportAgainst(state, family, watch);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(answers));
}

template <Form kForm>
void BM_Opacity(benchmark::State& state) {
  askAlong<kForm>(state, trackSceneOf(state).pictures, opacityAs<kForm>, "opacity");
}

template <Form kForm>
void BM_Width(benchmark::State& state) {
  askAlong<kForm>(state, trackSceneOf(state).pictures, widthAs<kForm>, "width");
}

template <Form kForm>
void BM_TrackRange(benchmark::State& state) {
  askAlong<kForm>(state, trackSceneOf(state).pictures, trackRangeAs<kForm>, "track range");
}

template <Form kForm>
void BM_Volume(benchmark::State& state) {
  askAlong<kForm>(state, trackSceneOf(state).sounds, volumeAs<kForm>, "volume");
}

void media(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("media")->Arg(kTrackMedia)->Arg(kFewTrackMedia);
}
BENCHMARK(BM_Opacity<Form::kDirect>)->Name("BM_OpacityDirect")->Apply(media);
BENCHMARK(BM_Opacity<Form::kEachAnswer>)->Name("BM_OpacityAlone")->Apply(media);
BENCHMARK(BM_Width<Form::kDirect>)->Name("BM_WidthDirect")->Apply(media);
BENCHMARK(BM_Width<Form::kEachAnswer>)->Name("BM_WidthAlone")->Apply(media);
BENCHMARK(BM_TrackRange<Form::kDirect>)->Name("BM_TrackRangeDirect")->Apply(media);
BENCHMARK(BM_TrackRange<Form::kEachAnswer>)->Name("BM_TrackRangeAlone")->Apply(media);
BENCHMARK(BM_Volume<Form::kDirect>)->Name("BM_VolumeDirect")->Apply(media);
BENCHMARK(BM_Volume<Form::kEachAnswer>)->Name("BM_VolumeAlone")->Apply(media);

}  // namespace
