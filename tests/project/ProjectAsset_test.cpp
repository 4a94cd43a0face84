/*
 * Checks the three ways to create a ProjectAsset and what each puts in its timeline, source bin
 * and duration. An asset starts empty, or copies chosen tracks over a time range with an optional
 * filter, or copies a list of media onto generic tracks of a new mixer. Tests place media in a
 * scene's project, create the asset from it and compare the copied tracks as text such as "10-30
 * 40-60", the start and end of each media. Refusals are compared by their whole message. The last
 * test covers dispatch through the const and the non-const interface.
 */
#include "orvanta/project/ProjectAsset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/AddMediaGuard.h"
#include "orvanta/project/AssetDispatcher.h"
#include "orvanta/project/ConstAssetDispatcher.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/NewTimelineXml.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::kNewTimelineElement;
using testing::SourceCommandScene;
using testing::trackSpans;
using testing::writeXml;
using MediaList = ProjectAsset::MediaList;
using Sources = std::vector<std::shared_ptr<Source const>>;

// The first line of the asset's document: its own element and attributes.
std::string openingLine(ProjectAsset const& asset) {
  // If the document had no line break, find would give npos, npos + 1 would wrap to 0, and the
  // result would be an empty string, not the whole document.
  std::string const document = writeXml(asset);
  return document.substr(0, document.find('\n') + 1);
}

// Collects the sources in the bin's own order. Comparing the result compares pointers, so a test
// passes only when the bin holds the very same source objects, not equal copies.
Sources sourcesOf(SourceBin const& bin) {
  Sources found;
  for (auto source = bin.begin(), last = bin.end(); source != last; ++source) {
    found.push_back(*source);
  }
  return found;
}

// A generic track on a new named mixer of the scene's project.
std::shared_ptr<Track> namedTrack(CommandScene const& scene, std::string const& mixer) {
  // The claim is a named local so that it covers both calls, the new mixer and then the track on
  // it, until the function returns.
  ProjectWriter::Claim const writer;
  return scene.project->newTrack(scene.project->newMixer(mixer), -1);
}

// Creates a range asset from the project's own timeline. A range is a start and a duration, so
// {50, 400} runs from 50 to 450.
std::shared_ptr<ProjectAsset> rangeAsset(CommandScene const& scene, Range<OrvTime> range,
                                         ProjectAsset::TrackSet const& tracks,
                                         ProjectAsset::MediaFilter filter = {}) {
  return ProjectAsset::create(scene.project, scene.project, scene.project->timeline(), range,
                              tracks, std::move(filter));
}

TEST(ProjectAsset, AnEmptyAssetHasAnEmptyNameAnEmptyBinAndANewTimeline) {
  CommandScene scene;
  auto const asset = ProjectAsset::create(scene.project, scene.project);
  EXPECT_EQ(asset->duration(), 0);
  // An empty asset has a duration attribute holding 0, unlike one made from a media list, where
  // the attribute is null and the document says -1.
  EXPECT_EQ(asset->durationAttr()->value(), 0);
  EXPECT_EQ(asset->displayName()->value(), "");
  EXPECT_EQ(asset->timeline()->mixerNames(), std::vector<std::string>{});
  EXPECT_EQ(writeXml(*asset),
            "<ProjectAsset id=\"1\" version=\"1.0\" displayName=\"\" duration=\"0\" >\n"
            " <SourceBin id=\"2\"  />\n" +
                kNewTimelineElement + "</ProjectAsset>\n");
}

TEST(ProjectAsset, ARangeCreateRefusesAnEmptyRangeAndEmptyReferences) {
  CommandScene scene;
  std::shared_ptr<Timeline const> const timeline = scene.project->timeline();
  ProjectAsset::TrackSet const pictures{scene.pictures};
  struct Case {
    char const* name;
    Range<OrvTime> range;
    std::shared_ptr<Timeline const> timeline;
    ProjectAsset::TrackSet tracks;
    char const* message;
  };
  // Each row breaks one argument and leaves the others valid, so the message shows which check
  // refused. In the last row a valid track sits beside the null one: a single empty reference is
  // enough to refuse the whole set.
  std::vector<Case> const cases{
      {"duration 0",
       {0, 0},
       timeline,
       pictures,
       "Cannot create ProjectAsset, TimeRange is invalid"},
      {"negative duration",
       {10, -5},
       timeline,
       pictures,
       "Cannot create ProjectAsset, TimeRange is invalid"},
      {"no timeline", {0, 10}, nullptr, pictures, "attempting to use a null timeline"},
      {"an empty track",
       {0, 10},
       timeline,
       {scene.pictures, nullptr},
       "attempting to use a null track"},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(exactRefusal<OrvantaException>([&] {
                ProjectAsset::create(scene.project, scene.project, each.timeline, each.range,
                                     each.tracks, {});
              }),
              each.message);
  }
}

// The duration attribute holds the range's length whatever the range holds.
TEST(ProjectAsset, ARangeAssetLastsTheRangeEvenWithoutMedia) {
  CommandScene scene;
  scene.placedBox(scene.pictures, 0, 40);
  struct Case {
    char const* name;
    Range<OrvTime> range;
    char const* copied;
  };
  // The box covers 0 to 40. The range of one unit cuts it to 0-1 and the range from 500 to 600
  // misses it, yet the durations stay 1 and 100.
  for (Case const& each :
       {Case{"one unit", {0, 1}, "0-1"}, Case{"nothing in it", {500, 100}, ""}}) {
    SCOPED_TRACE(each.name);
    auto const asset = rangeAsset(scene, each.range, {scene.pictures});
    EXPECT_EQ(asset->duration(), each.range.duration);
    EXPECT_EQ(asset->durationAttr()->value(), each.range.duration);
    // The chosen track is copied even when nothing on it falls in the range, so index 0 exists in
    // both cases.
    EXPECT_EQ(trackSpans(*asset->timeline()->visualMixer()->trackAtIndex(0)), each.copied);
    EXPECT_EQ(sourcesOf(*asset->sourceBin()), Sources{});
    EXPECT_EQ(openingLine(*asset),
              "<ProjectAsset id=\"1\" version=\"1.0\" displayName=\"\" duration=\"" +
                  std::to_string(each.range.duration) + "\" >\n");
  }
}

// The copies keep the project's very sources, so the project takes them back and a bin without
// those objects does not.
TEST(ProjectAsset, ARangeAssetCopiesTheChosenTracksFromTheRangesStartWithTheProjectsSources) {
  // Declared before the scene, so the claim is taken before the scene is built and outlives it.
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  CommandScene const& scene = files.scene;
  auto const clip = scene.project->loadSource("clip.avi");
  auto const mute = scene.project->loadSource("mute.avi");
  scene.project->execute(
      AddMediaCmd::create(scene.pictures, sharedClone(clip->mediaForTrackNumber(0)), 100));
  scene.project->execute(
      AddMediaCmd::create(scene.overlays, sharedClone(mute->mediaForTrackNumber(0)), 120));
  // Taken after both commands, so a difference found below could come only from creating the
  // asset.
  std::string const before = scene.document();

  auto const asset = rangeAsset(scene, {50, 400}, {scene.pictures});
  EXPECT_EQ(scene.document(), before);
  auto const copies = asset->timeline()->visualMixer();
  ASSERT_EQ(copies->numTracks(), 1);
  // The range runs from 50 to 450 and the clip starts at 100, so its copy starts at 100 - 50 = 50.
  // The copy is 300 long and ends inside the range, so the asset's duration of 400 is not the end
  // of its media.
  EXPECT_EQ(trackSpans(*copies->trackAtIndex(0)), "50-350");
  // Only the source used on the chosen track comes along; the one on the overlays track is left
  // out.
  EXPECT_EQ(sourcesOf(*asset->sourceBin()), Sources{clip});
  EXPECT_EQ(asset->duration(), 400);

  auto const copy = copies->trackAtIndex(0)->mediaBegin()->second;
  AddMediaGuard const& guard = *AddMediaGuard::instance();
  EXPECT_NO_THROW(guard.check(scene.project->sourceBin(), copy));
  // This bin is made for the same project but holds no sources, so the refusal depends on the
  // bin's content and not on its project.
  auto const otherBin = std::make_shared<SourceBin>(scene.project, scene.project);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { guard.check(otherBin, copy); }),
            "attempting to add a media whose source doesn't belong to the project");
  scene.expectRoundTrip(AddMediaCmd::create(scene.overlays, sharedClone(copy), 1000));
}

TEST(ProjectAsset, TheFilterThinsOnlyTheNamedMixerWithTheGreatestName) {
  CommandScene scene;
  auto const alpha = namedTrack(scene, "alpha");
  auto const beta = namedTrack(scene, "beta");
  // Both named tracks get the same two boxes, at 10-30 and 40-60, so a difference between their
  // copies comes from the filter.
  for (auto const& track : {alpha, beta}) {
    scene.placedBox(track, 10, 20);
    scene.placedBox(track, 40, 20);
  }
  scene.placedBox(scene.pictures, 10, 20);
  scene.placedSound(scene.sounds, 10, 20);
  int asked = 0;
  // A true result takes the media off the copy, so this filter empties the track it is applied to.
  auto const everything = [&asked](std::shared_ptr<Media const> const& media) {
    ++asked;
    return media != nullptr;
  };

  auto const asset =
      rangeAsset(scene, {0, 100}, {alpha, beta, scene.pictures, scene.sounds}, everything);
  // Of the six media in the range only beta's two are put to the filter, since "beta" sorts after
  // "alpha".
  EXPECT_EQ(asked, 2);
  auto const copy = asset->timeline();
  EXPECT_EQ(copy->mixerNames(), (std::vector<std::string>{"beta", "alpha"}));
  // The thinned track loses its media but stays in place, as does its mixer.
  EXPECT_EQ(trackSpans(*copy->mixer("beta")->trackAtIndex(0)), "");
  EXPECT_EQ(trackSpans(*copy->mixer("alpha")->trackAtIndex(0)), "10-30 40-60");
  EXPECT_EQ(trackSpans(*copy->visualMixer()->trackAtIndex(0)), "10-30");
  EXPECT_EQ(trackSpans(*copy->audioMixer()->trackAtIndex(0)), "10-30");

  asked = 0;
  // The visual and audio mixers do not count as named ones, so without a named track the filter is
  // not asked and nothing is removed.
  auto const unnamed = rangeAsset(scene, {0, 100}, {scene.pictures, scene.sounds}, everything);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(trackSpans(*unnamed->timeline()->visualMixer()->trackAtIndex(0)), "10-30");
}

// The filter is asked once about each media of a long track, in start order, however many of
// them it takes off (each removal moves the others in the track's store).
TEST(ProjectAsset, TheFilterIsAskedAboutEachMediaOfALongTrackOnce) {
  CommandScene scene;
  auto const alpha = namedTrack(scene, "alpha");
  constexpr OrvTime kMedia = 300;
  std::vector<OrvTime> starts;
  std::string kept;
  // Places 300 media of length 10 at 0, 20, 40 and so on up to 5980. Those starting at a multiple
  // of 60 are to stay, 100 in all, and their spans build the expected text, which begins "0-10
  // 60-70".
  for (OrvTime start = 0; start < kMedia * 20; start += 20) {
    scene.placedBox(alpha, start, 10);
    starts.push_back(start);
    if (start % 60 == 0) {
      kept += (kept.empty() ? "" : " ") + std::to_string(start) + "-" + std::to_string(start + 10);
    }
  }
  std::vector<OrvTime> asked;
  auto const allButEveryThird = [&asked](std::shared_ptr<Media const> const& media) {
    asked.push_back(media->trackRange().start);
    // True means remove: the media at 20 and 40 go and the one at 60 stays, so removals and
    // survivors mix along the whole track.
    return media->trackRange().start % 60 != 0;
  };

  // The range begins at 0, so starts in the copy equal starts in the project and the two lists can
  // be compared directly.
  auto const asset = rangeAsset(scene, {0, kMedia * 20}, {alpha}, allButEveryThird);
  // Equal lists prove the order as well as the count: an iterator upset by a removal could skip a
  // media or ask about one twice.
  EXPECT_EQ(asked, starts);
  EXPECT_EQ(trackSpans(*asset->timeline()->mixer("alpha")->trackAtIndex(0)), kept);
}

// The tracks of an asset made from a list of media, each as its spans, in order.
std::vector<std::string> generatedTracks(ProjectAsset const& asset) {
  auto const timeline = asset.timeline();
  EXPECT_EQ(timeline->mixerNames(), std::vector<std::string>{"GenericMixer"});
  auto const mixer = std::dynamic_pointer_cast<GenericMixer const>(timeline->mixer("GenericMixer"));
  std::vector<std::string> tracks;
  if (mixer == nullptr) {
    // A fatal assertion needs a function returning void, so this helper records the failure and
    // returns before the null mixer is used.
    ADD_FAILURE() << "no generic mixer";
    return tracks;
  }
  for (int index = 0; index < mixer->numTracks(); ++index) {
    auto const track = mixer->trackAtIndex(static_cast<unsigned int>(index));
    EXPECT_NE(std::dynamic_pointer_cast<GenericTrack const>(track), nullptr);
    // An empty track adds an empty string, so gaps between used tracks stay visible in the result.
    tracks.push_back(trackSpans(*track));
  }
  return tracks;
}

TEST(ProjectAsset, AMediaOnNoTrackGivesOneGenericTrackAtTheDefaultFrameSize) {
  CommandScene scene;
  auto const box = scene.box(40);
  auto const asset = ProjectAsset::create(scene.project, scene.project, MediaList{box});
  EXPECT_EQ(generatedTracks(*asset), std::vector<std::string>{"0-40"});
  auto const copy = asset->timeline()->mixer("GenericMixer")->trackAtIndex(0)->mediaBegin()->second;
  EXPECT_NE(copy, box);
  // With no timeline above the box there is no frame size to take over, so both attributes are 0.
  EXPECT_EQ(asset->timeline()->attributeWidth()->value(), 0);
  EXPECT_EQ(asset->timeline()->attributeHeight()->value(), 0);
  // There is no duration attribute here, so duration() gives the 40 of the content while the
  // document says -1.
  EXPECT_EQ(asset->durationAttr(), nullptr);
  EXPECT_EQ(asset->duration(), 40);
  EXPECT_EQ(openingLine(*asset),
            "<ProjectAsset id=\"1\" version=\"1.0\" displayName=\"\" duration=\"-1\" >\n");
}

// Media on tracks 2 and 4 of a mixer give tracks for 2, 3 and 4, the earliest media at 0.
TEST(ProjectAsset, MediaOfOneMixerKeepTheirTracksDistanceAndSpacing) {
  ProjectWriter::Claim const writer;
  CommandScene scene;
  auto const mixer = scene.project->newMixer("main");
  for (int i = 0; i < 5; ++i) {
    scene.project->newTrack(mixer, -1);
  }
  auto const later = scene.placedBox(mixer->trackAtIndex(4), 250, 30);
  auto const earlier = scene.placedBox(mixer->trackAtIndex(2), 100, 30);
  // The list names the later media first, yet the tracks come out by index and times count from
  // the earliest start.
  auto const asset = ProjectAsset::create(scene.project, scene.project, MediaList{later, earlier});
  // The earliest start, 100, becomes 0, so 250 becomes 250 - 100 = 150. Track 3 lies between the
  // used ones and is kept as an empty track.
  EXPECT_EQ(generatedTracks(*asset), (std::vector<std::string>{"0-30", "", "150-180"}));
  EXPECT_EQ(asset->timeline()->attributeWidth()->value(), 640);
  EXPECT_EQ(asset->timeline()->attributeHeight()->value(), 480);
  // The end of the last media, 150 + 30, not the sum of the lengths.
  EXPECT_EQ(asset->duration(), 180);
}

// A media inside a group inside a group takes the frame of the timeline holding the outer one.
TEST(ProjectAsset, TheFrameSizeComesThroughGroups) {
  CommandScene scene;
  auto const box = scene.box(20);
  auto const inner = Group::create(Range<OrvTime>(0, 50), scene.project);
  inner->mixer()->newTrack<GenericTrack>(-1)->addMedia(box, 10);
  auto const outer = Group::create(Range<OrvTime>(0, 80), scene.project);
  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 5);
  // Only now does the chain reach a timeline: box in inner, inner in outer, outer on a project
  // track. The frame size checked below needs this step to come before the asset is created.
  scene.project->execute(AddMediaCmd::create(namedTrack(scene, "main"), outer, 100));

  auto const asset = ProjectAsset::create(scene.project, scene.project, MediaList{box});
  // The offsets 10, 5 and 100 along the chain do not carry over: the box is the earliest media of
  // the list and starts at 0.
  EXPECT_EQ(generatedTracks(*asset), std::vector<std::string>{"0-20"});
  EXPECT_EQ(asset->timeline()->attributeWidth()->value(), 640);
  EXPECT_EQ(asset->timeline()->attributeHeight()->value(), 480);
}

TEST(ProjectAsset, AMediaListCreateRefusesWhatGivesNoTracks) {
  CommandScene scene;
  auto const picture = scene.placedBox(scene.pictures, 0, 20);
  auto const sound = scene.placedSound(scene.sounds, 0, 20);
  // This track belongs to no mixer, so its media have a parent track but nothing above it.
  auto const loose = GenericTrack::create(scene.project);
  auto const first = scene.box(10);
  auto const second = scene.box(10);
  loose->addMedia(first, 0);
  loose->addMedia(second, 20);
  struct Case {
    char const* name;
    MediaList medias;
    char const* message;
  };
  // A single media on no track is accepted, so the parent checks are provoked with lists of two.
  for (Case const& each : {
           Case{"no media", {}, "Cannot create ProjectAsset form empty media list"},
           Case{"an empty entry", {picture, nullptr}, "attempting to use a null media"},
           Case{"a media on no track",
                {picture, scene.box(10)},
                "Media has no parent track, cannot build up MediaInfo"},
           Case{"a track in no mixer",
                {first, second},
                "Track has no parent mixer, cannot build up MediaInfo"},
           Case{"two mixers",
                {picture, sound},
                "Cannot create ProjectAssetImpl from media list across multiple mixers"},
       }) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(exactRefusal<OrvantaException>(
                  [&] { ProjectAsset::create(scene.project, scene.project, each.medias); }),
              each.message);
  }
}

// Implements both interfaces so that one list records the calls from either, in order. It keeps
// raw pointers to compare identity and owns nothing, so the asset must outlive the comparison.
class RecordingAssetDispatcher : public AssetDispatcher, public ConstAssetDispatcher {
 public:
  void dispatchAsset(std::shared_ptr<ProjectAsset> asset) override { seen.push_back(asset.get()); }
  void dispatchAsset(std::shared_ptr<ProjectAsset const> asset) override {
    seen.push_back(asset.get());
  }
  std::vector<ProjectAsset const*> seen;
};

TEST(ProjectAsset, DispatchHandsTheAssetItselfOnce) {
  CommandScene scene;
  auto const asset = ProjectAsset::create(scene.project, scene.project);
  RecordingAssetDispatcher dispatcher;
  // The dispatcher converts to both interfaces, so the cast states which one is meant instead of
  // leaving it to overload resolution.
  asset->receiveDispatcher(static_cast<AssetDispatcher*>(&dispatcher));
  EXPECT_EQ(dispatcher.seen, std::vector<ProjectAsset const*>{asset.get()});
  // Going through as_const takes the const path; the list then holds the same address twice, one
  // entry for each call.
  std::as_const(*asset).receiveDispatcher(static_cast<ConstAssetDispatcher*>(&dispatcher));
  EXPECT_EQ(dispatcher.seen, (std::vector<ProjectAsset const*>{asset.get(), asset.get()}));
}

}  // namespace
}  // namespace Orvanta
