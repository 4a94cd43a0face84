/*
 * Checks that an object of each parametric class in a hand-kept table hands out, through
 * `parametricProjectMutex`, the very project it was made for. One scene supplies a project and a
 * source of four tracks, and the table pairs a class with a function that makes or fetches an
 * instance from that scene. The first test walks the table, makes each object and compares owners;
 * the second holds the table against the library's own list of media kinds, so that a media kind
 * without a row is noticed. Rows share the scene, and some ask its mixers for new tracks, so they
 * are not independent of each other.
 */
#include "orvanta/parameters/ProjectParametric.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orvanta/effects/library/Blur.h"
#include "orvanta/effects/library/EffectDef.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/detail/MediaKinds.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/media/screen/ScreenMetaDataImpl.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/parameters/detail/ValueTypes.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Project.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeFactory.h"
#include "support/media/StatsSource.h"

namespace Orvanta {
namespace {

using testing::audioTrack;
using testing::statsSource;
using testing::stillTrack;
using testing::videoTrack;

// A project as a host makes it, and a source read into it from statistics, which builds its
// own timeline with a visual and an audio mixer and the media of each of its tracks: a video
// (track 0), a screen recording with its metadata (track 1), a still (track 2) and a sound of
// two channels (track 3).
struct ParametricScene {
  ParametricScene() {
    MediaFileStats::TrackStats recording = videoTrack({0, 900});
    // The metadata file is what sets this track apart from track 0, which has the same range: with
    // it the source makes a `ScreenVMFile` for the track, without it a `StandardVMFile`. The rows
    // of both kinds, and that of the screen metadata, depend on this.
    recording.metaData = {"/rec/cursorlocation.dat"};
    source = statsSource(project,
                         {videoTrack({0, 900}), recording, stillTrack(), audioTrack({0, 900}, 2)});
  }

  std::shared_ptr<StandardVMFile> video() const {
    return std::shared_ptr<StandardVMFile>(StandardVMFile::create({0, 900}, project, source, 0));
  }
  std::shared_ptr<AMFile> sound() const {
    return std::make_shared<AMFile>(Range<OrvTime>(0, 900), project, source, 3, 1);
  }

  // Made by its initializer, before the constructor's body runs, because the body passes it to
  // `statsSource`. `source` is still null until then. Being declared first, the project pointer is
  // also the last of the two to be released.
  std::shared_ptr<Project> project = Project::create(30, 1);
  std::shared_ptr<Source> source;
};

// One concrete parametric kind of the library: its name, its class, and how the library makes
// one bound to the scene's project.
struct ParametricKind {
  std::string name;
  std::type_index type;
  std::function<std::shared_ptr<Parametric const>(ParametricScene const&)> make;
};

template <typename Kind, typename Make>
ParametricKind parametricKind(std::string name, Make make) {
  // `Kind` is given by the row and `Make` is deduced, and nothing at compile time ties the class
  // to what `make` returns; the first test compares the two on the made object. The inner
  // function's declared return type turns any pointer to a parametric class, const or not, into
  // the one type the table holds.
  return {std::move(name), typeid(Kind),
          [make](ParametricScene const& scene) -> std::shared_ptr<Parametric const> {
            return make(scene);
          }};
}

// Every concrete kind of the library that is a `Parametric`: each interpolating parameter
// instance, the vector node, the effects, every media kind and the screen metadata, the tracks,
// the mixers and the timeline.
std::vector<ParametricKind> everyParametricKind() {
  // The macro list of value types applies `ORVANTA_INTERPOLATING_KIND` to its entries, so a type
  // added there gets its row without a change here; with T = double the name would read
  // `InterpolatingParam<double>`. The macro ends its row with a comma, which is why the expansion
  // runs straight into the rows written by hand.
  return {
#define ORVANTA_INTERPOLATING_KIND(T)                                                    \
  parametricKind<InterpolatingParam<T>>(                                                 \
      "InterpolatingParam<" #T ">", [](ParametricScene const& scene) {                   \
        return std::make_shared<InterpolatingParam<T>>(scene.project, "value", nullptr); \
      }),
      ORVANTA_INTERPOLATING_VALUE_TYPES(ORVANTA_INTERPOLATING_KIND)
#undef ORVANTA_INTERPOLATING_KIND
          parametricKind<VectorNode>("VectorNode",
                                     [](ParametricScene const& scene) {
                                       // Held by its intrusive count, which the shared pointer
                                       // keeps.
                                       auto const node = std::make_shared<refcount_ptr<VectorNode>>(
                                           VectorNodeFactory::createRect(scene.project, 0, 0, 10,
                                                                         10, 0, 0, nullptr));
                                       // The aliasing constructor: the result points at the vector
                                       // node but shares ownership of the `refcount_ptr` that
                                       // `node` holds. When the last copy goes, that
                                       // `refcount_ptr` is destroyed and gives up its count. A
                                       // plain `shared_ptr` made from `node->get()` would delete
                                       // the vector node itself, behind the back of its intrusive
                                       // count.
                                       return std::shared_ptr<VectorNode const>(node, node->get());
                                     }),
      parametricKind<Blur>(
          "Blur",
          [](ParametricScene const& scene) { return std::make_shared<Blur>(scene.project); }),
      parametricKind<GenericEffect>("GenericEffect",
                                    [](ParametricScene const& scene) {
                                      return std::make_shared<GenericEffect>(
                                          EffectDef::colorizeEffectName, scene.project);
                                    }),
      parametricKind<UnifiedMedia>("UnifiedMedia",
                                   [](ParametricScene const& scene) {
                                     // `sound()` and `video()` make media of their own from tracks
                                     // 3 and 0, instead of fetching the ones that the `AMFile` and
                                     // `StandardVMFile` rows get from the source.
                                     return std::make_shared<UnifiedMedia>(
                                         scene.sound(), scene.video(), scene.project, true);
                                   }),
      parametricKind<TextBox>("TextBox",
                              [](ParametricScene const& scene) {
                                return std::make_shared<TextBox>("text", 100, 320.0F, 240.0F,
                                                                 scene.project);
                              }),
      parametricKind<StandardVMFile>(
          "StandardVMFile",
          [](ParametricScene const& scene) { return scene.source->mediaForTrackNumber(0); }),
      parametricKind<ScreenVMFile>(
          "ScreenVMFile",
          [](ParametricScene const& scene) { return scene.source->mediaForTrackNumber(1); }),
      parametricKind<ScreenIMFile>("ScreenIMFile",
                                   [](ParametricScene const& scene) {
                                     return std::make_shared<ScreenIMFile>(0, 1, scene.project,
                                                                           scene.source, 1, 0.0);
                                   }),
      parametricKind<ImageTransition>(
          "ImageTransition",
          [](ParametricScene const& scene) { return ImageTransition::create(90, scene.project); }),
      parametricKind<IMFile>(
          "IMFile",
          [](ParametricScene const& scene) { return scene.source->mediaForTrackNumber(2); }),
      parametricKind<Group>("Group",
                            [](ParametricScene const& scene) {
                              return Group::create(Range<OrvTime>(0, 100), scene.project);
                            }),
      parametricKind<Caption>("Caption",
                              [](ParametricScene const& scene) {
                                return Caption::create("Line", CaptionData::Position{1}, 100,
                                                       scene.project, false);
                              }),
      parametricKind<Callout>("Callout",
                              [](ParametricScene const& scene) {
                                return std::shared_ptr<Callout>(
                                    Callout::create(Range<OrvTime>(0, 100), scene.project));
                              }),
      parametricKind<AudioTransition>(
          "AudioTransition",
          [](ParametricScene const& scene) { return AudioTransition::create(100, scene.project); }),
      parametricKind<AMFile>(
          "AMFile",
          [](ParametricScene const& scene) { return scene.source->mediaForTrackNumber(3); }),
      parametricKind<MixerEffect>("MixerEffect",
                                  [](ParametricScene const& scene) {
                                    return std::make_shared<MixerEffect>(50, scene.project);
                                  }),
      parametricKind<ScreenMetaDataImpl>("ScreenMetaDataImpl",
                                         [](ParametricScene const& scene) {
                                           // The metadata is looked up through a media, so this
                                           // must be the media of track 1, the one track whose
                                           // statistics name a metadata file.
                                           return scene.source->screenMetaDataForMedia(
                                               scene.source->mediaForTrackNumber(1));
                                         }),
      parametricKind<VisualTrack>(
          "VisualTrack",
          [](ParametricScene const& scene) {
            // The scene is const, but what its pointers reach is not: this asks the source's own
            // visual mixer for a new track, the same mixer that the `VisualMixer` row returns
            // later. A check that counts the tracks of the scene's timeline would therefore depend
            // on which rows ran before it.
            return scene.source->timeline()->visualMixer()->newTrack<VisualTrack>(-1);
          }),
      parametricKind<ImageTrack>(
          "ImageTrack",
          [](ParametricScene const& scene) {
            return scene.source->timeline()->visualMixer()->newTrack<ImageTrack>(-1);
          }),
      parametricKind<AudioTrack>(
          "AudioTrack",
          [](ParametricScene const& scene) {
            return scene.source->timeline()->audioMixer()->newTrack<AudioTrack>(-1);
          }),
      parametricKind<GenericTrack>("GenericTrack",
                                   [](ParametricScene const& scene) {
                                     // Here the group is held by a temporary that ends with this
                                     // statement, so the table keeps no pointer to it. The track
                                     // still has to name the project when the test asks it
                                     // afterwards.
                                     return Group::create(Range<OrvTime>(0, 100), scene.project)
                                         ->mixer()
                                         ->newTrack<GenericTrack>(-1);
                                   }),
      parametricKind<VisualMixer>(
          "VisualMixer",
          [](ParametricScene const& scene) { return scene.source->timeline()->visualMixer(); }),
      parametricKind<AudioMixer>(
          "AudioMixer",
          [](ParametricScene const& scene) { return scene.source->timeline()->audioMixer(); }),
      parametricKind<GenericMixer>(
          "GenericMixer",
          [](ParametricScene const& scene) {
            // As with the `GenericTrack` row, the group's temporary pointer ends here and the
            // caller is left with the mixer alone.
            return Group::create(Range<OrvTime>(0, 100), scene.project)->mixer();
          }),
      parametricKind<Timeline>(
          "Timeline", [](ParametricScene const& scene) { return scene.project->timeline(); }),
  };
}

// Whether `a` and `b` point into one owner, or are both empty.
bool sameOwner(std::weak_ptr<ThreadSafe const> const& a, std::weak_ptr<ThreadSafe const> const& b) {
  // `owner_before` orders by control block, not by address, so neither coming before the other
  // means one owner, even where the two pointers reach different parts of the object. Unlike a
  // comparison of `lock()` results, this also tells an expired pointer, which still has its
  // control block, from an empty one.
  return !a.owner_before(b) && !b.owner_before(a);
}

// Each kind reads its values at a parametric time under the read lock of the very project it
// belongs to: a kind that named no project would read them under no lock of its own, silently.
TEST(ProjectParametricTest, EveryKindNamesTheProjectItBelongsTo) {
  ParametricScene const scene;
  std::weak_ptr<ThreadSafe const> const project = scene.project;
  for (ParametricKind const& kind : everyParametricKind()) {
    std::shared_ptr<Parametric const> const object = kind.make(scene);
    // An assertion and not an expectation, since the next line dereferences the pointer. It ends
    // the whole test, so the kinds after a null one are not looked at in that run.
    ASSERT_NE(object, nullptr) << kind.name;
    // `typeid` of a reference to a polymorphic class gives the class of the object itself, not
    // `Parametric`. A row that names one class and makes another, even one derived from it, fails
    // the comparison below.
    Parametric const& made = *object;
    EXPECT_EQ(std::type_index(typeid(made)), kind.type) << kind.name << " makes another class";
    std::weak_ptr<ThreadSafe const> const& named = made.parametricProjectMutex();
    // An empty pointer fails this check and the next one too, as the scene's project is not empty;
    // a pointer to some other project fails the next one alone. The two messages together tell the
    // cases apart.
    EXPECT_FALSE(sameOwner(named, {})) << kind.name << " names no project";
    EXPECT_TRUE(sameOwner(named, project)) << kind.name << " names another project";
  }
}

// The table names every media kind of the library's list.
TEST(ProjectParametricTest, TheKindsHoldEveryMediaKind) {
  std::set<std::type_index> listed;
  // Just the classes are read: no `make` function is called, so no scene is needed.
  for (ParametricKind const& kind : everyParametricKind()) {
    listed.insert(kind.type);
  }
// A set holds a class at most once, so a count of 1 says that the class has a row, not that it has
// a single one. The check runs one way: the table may hold classes that are no media kind, such as
// the tracks and mixers. The macro brings its own semicolon, so the line that uses it has none.
#define ORVANTA_EXPECT_LISTED(Kind) \
  EXPECT_EQ(listed.count(std::type_index(typeid(Kind))), 1U) << #Kind;
  ORVANTA_MEDIA_KINDS(ORVANTA_EXPECT_LISTED)
#undef ORVANTA_EXPECT_LISTED
}

}  // namespace
}  // namespace Orvanta
