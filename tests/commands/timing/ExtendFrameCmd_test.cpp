/*
 * Freezes the first or last frame of a placed video into a still image and sets it against that
 * edge of the video. The location picks the edge, and the sign of the duration picks the side on
 * which the still goes; where the still would cover the video, the video moves out of the way. The
 * tests follow what the still takes over from that frame: its position in the source, look,
 * effects and, for screen recordings, the recorded streams. Scripted loaders supply the files and
 * streams, so they must be filled before a source is loaded.
 */
#include "orvanta/commands/timing/ExtendFrameCmd.h"

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/library/EffectDef.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/SourceCommandScene.h"
#include "support/media/FakeScreenMetaDataLoader.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/project/XmlWrite.h"
#include "support/text/CoutCapture.h"
#include "support/text/StreamCapture.h"
#include "support/text/Times.h"

namespace Orvanta {
namespace {

using testing::t;

// Shared by the refusals whose location lies on neither edge of the video.
constexpr char kNotAnEdge[] =
    "ExtendFrameCmd::parametricLocation must be at the beginning or the end of m_vmedia";

KeystrokeData key(int character) {
  return KeystrokeData(character, KeystrokeData::Position{0});
}

// The keyframes of `parameter` as (time, value), in time order.
template <typename T>
std::vector<std::pair<RationalTime, T>> keyFramesOf(Parameter<T> const& parameter) {
  std::vector<std::pair<RationalTime, T>> found;
  // Kept in a local so that the list of times outlives the loop that walks over it.
  auto const times = parameter.keyFrameTimes();
  for (RationalTime const time : *times) {
    found.emplace_back(time, parameter.valueAtTime(time));
  }
  return found;
}

// The stage: "clip.avi" (a picture of 300 units and a sound), and two screen recordings of 1000
// units with a sound: "rec.tolvex", whose cursor actions, cursor locations, keystrokes, topmost
// windows, dirty regions and cursor images were recorded, and "bare.tolvex", whose one named
// stream file is missing. Media are placed through executed commands.
class ExtendFrameCmdTest : public ::testing::Test {
 protected:
  // The members declared below are already built when this body runs, so the streams and the file
  // loader can be filled here.
  ExtendFrameCmdTest() {
    // Times count from the start of the recording. Seen from the last frame, 999, these lie at
    // -399, -349, -300 and 0.
    streams.addFile<int>("/rec/cursoraction.dat", {{600, 1}, {650, 2}, {699, 3}, {999, 4}});
    streams.addFile<Point>("/rec/cursorlocation.dat",
                           {{500, Point(1, 1, 0)}, {1200, Point(2, 2, 0)}});
    // Seen from frame 999 these lie at -99, -39, -30, -9, 30 and 31, which puts keys on and just
    // beyond a distance of 30.
    streams.addFile<KeystrokeData>("/rec/keyboardaction.dat", {{900, key('a')},
                                                               {960, key('b')},
                                                               {969, key('c')},
                                                               {990, key('d')},
                                                               {1029, key('e')},
                                                               {1030, key('f')}});
    streams.addFile<Rect<float>>("/rec/frontmost.dat", {{0, Rect<float>(1, 2, 3, 4)}});
    streams.addFile<std::list<Rect<float>>>("/rec/dirtyrect.dat", {{0, {Rect<float>(5, 6, 7, 8)}}});
    streams.addFile<std::string>("/rec/cursorImageData.dat", {{0, "arrow.png"}});
    auto const recording = [](std::vector<std::string> metaData) {
      auto picture = testing::videoTrackStats(Range<long long>(0, 1000), UnsignedRational(30));
      // The paths hang on the picture's stats, so they reach the video half of a recording and not
      // its sound. The sound's 1600000 / 48000 equals the picture's 1000 / 30, so both are equally
      // long.
      picture.metaData = std::move(metaData);
      return testing::ScriptedStatsLoader::File{
          Rect<int>(0, 0, 640, 480),
          {picture,
           testing::audioTrackStats(Range<long long>(0, 1600000), UnsignedRational(48000))}};
    };
    files.loader.setFile(
        "rec.tolvex",
        recording({"/rec/cursoraction.dat", "/rec/cursorlocation.dat", "/rec/keyboardaction.dat",
                   "/rec/frontmost.dat", "/rec/dirtyrect.dat", "/rec/cursorImageData.dat"}));
    // This path is never added to the streams, which makes it the missing file.
    files.loader.setFile("bare.tolvex", recording({"/bare/cursorlocation.dat"}));
  }

  // A copy of track `track` of `path`, on no track.
  std::shared_ptr<Media> copyOf(std::string const& path, unsigned track) const {
    // The source's own media stays as it is; tests place and change a clone of it.
    ProjectWriter::Claim const writer;
    return sharedClone(scene().project->loadSource(path)->mediaForTrackNumber(track));
  }
  // A copy of the picture of `path` placed at `start` on the pictures track. A recording's
  // recorded cursor opacity is read once first, as any reader of it does: its first read gives
  // the video a default keyframe of its own.
  std::shared_ptr<VisualMedia const> placedVideo(std::string const& path, OrvTime start) const {
    auto const video = std::dynamic_pointer_cast<VisualMedia>(copyOf(path, 0));
    // The cast gives null for a plain video, so the early read is done for recordings alone.
    if (auto const recorded = std::dynamic_pointer_cast<ScreenVMFile const>(video)) {
      // Called for its effect, and the result is dropped. Done before the video is placed, so the
      // default keyframe does not first appear while the command under test runs.
      recorded->recordedCursorOpacity();
    }
    scene().project->execute(AddMediaCmd::create(scene().pictures, video, start));
    return video;
  }

  testing::CommandScene const& scene() const { return files.scene; }

  // Missing stream files are reported on the standard streams.
  testing::CoutCapture out;
  testing::StreamCapture errors{std::cerr};
  testing::FakeScreenMetaDataLoader streams;
  // Holds a pointer to the streams, so it must be declared after them: members are destroyed in
  // reverse order, and this one has to go first.
  testing::ScopedScreenMetaDataLoader installed{&streams};
  testing::SourceCommandScene files;
};

// The location and the duration are given to the command; the ranges and the media position are
// what must come out, with ranges as start and length.
struct EdgeCase {
  OrvTime location;
  OrvTime duration;
  Range<OrvTime> video;
  Range<OrvTime> still;
  double mediaPosition;
};

TEST_F(ExtendFrameCmdTest, PutsAStillOfTheEdgeFrameAgainstThatEdge) {
  // A video at [100, 400).
  EdgeCase const cases[] = {
      {400, 50, {100, 300}, {400, 50}, 299},  // last frame after the end
      {100, 50, {150, 300}, {100, 50}, 0},    // first frame at the start: the video moves
      {100, -50, {100, 300}, {50, 50}, 0},    // first frame before the start
      {400, -50, {50, 300}, {350, 50}, 299},  // last frame at the end: the video moves
  };
  for (EdgeCase const& edge : cases) {
    SCOPED_TRACE(::testing::Message() << edge.location << " " << edge.duration);
    // Placed afresh for every case, since the cases need the video at [100, 400) again. The last
    // frame's position is 300 - 1 = 299.
    auto const video = placedVideo("clip.avi", 100);
    auto const extend = ExtendFrameCmd::create(video, edge.location, edge.duration);
    EXPECT_EQ(extend->createdImageMedia(), nullptr);
    // With location 400 and duration -50 the still covers [350, 400), and the video moves back by
    // 50 to start at 50. With 100 and 50 the still covers [100, 150) and the video starts at 150.
    scene().expectRoundTrip(extend, [&] {
      auto const still = extend->createdImageMedia();
      ASSERT_NE(std::dynamic_pointer_cast<IMFile>(still), nullptr);
      EXPECT_EQ(still->mediaRange().start, edge.mediaPosition);
      EXPECT_EQ(video->trackRange(), edge.video);
      EXPECT_EQ(still->trackRange(), edge.still);
    });
    // Redo put back the very still.
    auto const still = extend->createdImageMedia();
    EXPECT_EQ(still->parentTrack().lock(), scene().pictures);
    EXPECT_EQ(still->trackRange(), edge.still);
    scene().project->undo();
    EXPECT_EQ(testing::trackSpans(*scene().pictures), "100-400");
    // The command keeps its still after undo, which is what lets a redo put back the same object.
    EXPECT_EQ(extend->createdImageMedia(), still);
    // The video leaves the track for the next case.
    scene().project->undo();
  }
}

TEST_F(ExtendFrameCmdTest, RefusesBeforeChangingAnything) {
  auto const video = placedVideo("clip.avi", 100);
  auto const effected = placedVideo("clip.avi", 1000);
  // The video is handed out as const, so the cast is needed to give it an effect. It covers [1000,
  // 1300), which makes 1150 a point inside it.
  std::const_pointer_cast<VisualMedia>(effected)->addEffect(
      std::make_shared<GenericEffect>(EffectDef("Glow"), scene().project));
  // Starts at 100, the location used below, so the edge is valid and the missing source is the
  // reason for the refusal.
  auto const box = scene().placedBox(scene().overlays, 100, 30);
  auto const loose = std::dynamic_pointer_cast<VisualMedia const>(copyOf("clip.avi", 0));
  struct Refusal {
    std::shared_ptr<VisualMedia const> media;
    OrvTime location;
    char const* message;
  };
  Refusal const refusals[] = {
      {video, 250, kNotAnEdge},
      {video, std::numeric_limits<OrvTime>::min(), kNotAnEdge},
      {effected, 1150, kNotAnEdge},
      {box, 100, "attempting to extend the frame of a media that has no source"},
      {loose, 0, "attempting to extend the frame of a media that is on no track"},
      {nullptr, 0, "attempting to use a null media"},
  };
  for (Refusal const& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    auto const extend = ExtendFrameCmd::create(refusal.media, refusal.location, 50);
    scene().expectRefusal<OrvantaException>(extend, refusal.message);
    // No step was recorded, so the checks come before the first change to the project.
    EXPECT_EQ(extend->numUndoCommands(), 0u);
  }
  // The location is a true edge here, so the duration alone is at fault. The lowest value is the
  // extreme case for code that turns a negative duration into a length.
  scene().expectRefusal<ValueException<OrvTime>>(
      ExtendFrameCmd::create(video, 100, std::numeric_limits<OrvTime>::min()),
      "the still's duration is out of range");
}

TEST_F(ExtendFrameCmdTest, HoldsTheStillToTheLastFrameOfTheMediaRange) {
  ProjectWriter::Claim const writer;
  // A still of frame 10 over [100, 400): its last frame is at parameter time 299, beyond the
  // one frame it shows.
  auto const image = std::make_shared<IMFile>(10, 300, scene().project,
                                              scene().project->loadSource("clip.avi"), 0);
  scene().project->execute(AddMediaCmd::create(scene().pictures, image, 100));
  // Frame 10 plus parameter time 299 would give 309, but the image has no frame other than 10, so
  // the new still has to start there.
  auto const extend = ExtendFrameCmd::create(image, 400, 50);
  ASSERT_TRUE(scene().project->execute(extend));
  EXPECT_EQ(extend->createdImageMedia()->mediaRange().start, 10);
}

TEST_F(ExtendFrameCmdTest, CopiesTheLookAndTheVisualEffectsAtTheFrame) {
  EffectDef glow("Glow");
  // The first number is the default value: radius is never set below and reads 10.0 in the still.
  glow.addParamDef("intensity", "double", 1.0, 10.0, 0.0)
      .addParamDef("radius", "double", 10.0, 100.0, 0.0)
      .addParamDef("steps", "int", 3, 9, 0);
  auto const video = std::const_pointer_cast<VisualMedia>(placedVideo("clip.avi", 100));
  // An audio effect put on a video. The still must not take it over.
  auto const sound =
      std::make_shared<GenericEffect>(EffectDef::declipperEffectName, scene().project);
  auto const shown = std::make_shared<GenericEffect>(glow, scene().project);
  auto const early = std::make_shared<GenericEffect>(glow, scene().project);
  for (auto const& effect : {sound, shown, early}) {
    video->addEffect(effect);
  }
  auto const intensity =
      std::dynamic_pointer_cast<Parameter<double>>(shown->parameterWithName("intensity"));
  intensity->setKeyFrame(t(299), 4.0, t(0));
  shown->addLeftEdgeModification("fade", EdgeModification(intensity, FadeInFunc()));
  // The fade lasts 10 from the left edge, so it is long over at 299 and does not alter the value
  // there.
  shown->setLeftEdgeModificationLength("fade", SafeRational(10));
  // A right edge of no length, which changes no value.
  shown->addRightEdgeModification("glow", EdgeModification(intensity, FadeOutFunc()));
  shown->setParameterRange(Range<RationalTime>(t(0), t(300)));
  // Ends at 299 and ranges are half open, so this effect no longer covers the last frame. The
  // other effect runs to 300 and does.
  early->setParameterRange(Range<RationalTime>(t(0), t(299)));
  // The video fades and slides towards its last frame.
  video->opacity()->setKeyFrame(t(299), 0.5, t(0));
  video->nonConstTranslation()->at(0)->setKeyFrame(t(299), 7.0, t(0));

  auto const extend = ExtendFrameCmd::create(video, 400, 50);
  scene().expectRoundTrip(extend, [&] {
    auto const still = extend->createdImageMedia();
    // The animation becomes one keyframe at the still's own time 0, holding the value the video
    // has at 299.
    EXPECT_EQ(keyFramesOf<double>(*still->opacity()),
              (std::vector<std::pair<RationalTime, double>>{{t(0), 0.5}}));
    EXPECT_EQ(keyFramesOf<double>(*still->translation()->at(0)),
              (std::vector<std::pair<RationalTime, double>>{{t(0), 7.0}}));
    // Of the three effects the sound one and the one that ended early are left out.
    ASSERT_EQ(still->numEffects(), 1);
    auto const copy = std::dynamic_pointer_cast<GenericEffect const>(still->effectAtIndex(0));
    ASSERT_NE(copy, nullptr);
    // The still gets its own effect object, so changing one later does not change the other.
    EXPECT_NE(copy, shown);
    EXPECT_EQ(copy->parameterRange(), Effect::defaultParameterRange());
    // The parameters are frozen to fixed values, so the copy carries no edge groups: a fade left
    // on it would change the still over time.
    for (std::string const group : {"fade", "glow"}) {
      EXPECT_TRUE(copy->leftEdgeModifications(group).empty()) << group;
      EXPECT_TRUE(copy->rightEdgeModifications(group).empty()) << group;
      EXPECT_EQ(copy->leftEdgeModificationLength(group), SafeRational(0)) << group;
    }
    for (auto const& [name, value] : {std::pair{"intensity", 4.0}, std::pair{"radius", 10.0}}) {
      auto const frozen =
          std::dynamic_pointer_cast<Parameter<double> const>(copy->parameterWithName(name));
      EXPECT_EQ(keyFramesOf(*frozen), (std::vector<std::pair<RationalTime, double>>{{t(0), value}}))
          << name;
    }
  });
  // One addition of an effect, then the still's.
  EXPECT_EQ(extend->numUndoCommands(), 2u);
  // The video's own keyframes are untouched; freezing works on the copy.
  EXPECT_EQ(keyFramesOf(*intensity),
            (std::vector<std::pair<RationalTime, double>>{{t(0), 1.0}, {t(299), 4.0}}));
}

// What a still of the full recording holds, by the frame it shows.
struct FrozenCase {
  OrvTime location;
  // Keyframe times are relative to the frame shown: recorded time minus that frame's time, so
  // earlier events are negative.
  std::vector<std::pair<RationalTime, int>> cursorActions;
  std::vector<std::pair<RationalTime, Point>> cursorLocations;
  std::vector<std::pair<RationalTime, KeystrokeData>> keystrokes;
};

TEST_F(ExtendFrameCmdTest, FreezesTheRecordedStreamsAroundTheFrame) {
  // The recording at [100, 1100): the last frame is its time 999, the first its time 0.
  FrozenCase const cases[] = {
      {1100,
       {{t(-349), 2}, {t(-300), 3}, {t(0), 4}},
       {{t(-499), Point(1, 1, 0)}, {t(201), Point(2, 2, 0)}},
       {{t(-39), key('b')}, {t(-30), key('c')}, {t(-9), key('d')}, {t(30), key('e')}}},
      // Nothing recorded near the first frame: the cursor is where it is then.
      {100, {}, {{t(0), Point(1, 1, 0)}}, {}},
  };
  for (FrozenCase const& frozen : cases) {
    SCOPED_TRACE(frozen.location);
    auto const video = placedVideo("rec.tolvex", 100);
    auto const extend = ExtendFrameCmd::create(video, frozen.location, 50);
    scene().expectRoundTrip(extend);
    auto const still = std::dynamic_pointer_cast<ScreenIMFile const>(extend->createdImageMedia());
    ASSERT_NE(still, nullptr);
    // For the last frame, 650, 699 and 999 become -349, -300 and 0, while 600 is dropped. The
    // entry at -349 is the nearest one before -300.
    EXPECT_EQ(keyFramesOf(*still->cursorAction()), frozen.cursorActions);
    EXPECT_EQ(keyFramesOf(*still->cursorLocation()), frozen.cursorLocations);
    // Keys at -30 and 30 are kept and the one at 31 is dropped. Key b at -39 stays as the nearest
    // before -30, while a at -99 does not.
    EXPECT_EQ(keyFramesOf(*still->keyboardAction()), frozen.keystrokes);
    // Recorded once at time 0, this value still holds at 999. The still therefore has it at its
    // own time 0 for both frames, as it has the dirty regions and the cursor image.
    EXPECT_EQ(keyFramesOf(*still->topmostWindowCoordinates()),
              (std::vector<std::pair<RationalTime, Rect<float>>>{{t(0), Rect<float>(1, 2, 3, 4)}}));
    EXPECT_EQ(keyFramesOf(*still->dirtyRects()),
              (std::vector<std::pair<RationalTime, std::list<Rect<float>>>>{
                  {t(0), {Rect<float>(5, 6, 7, 8)}}}));
    EXPECT_EQ(keyFramesOf(*still->cursorImagePath()),
              (std::vector<std::pair<RationalTime, std::string>>{{t(0), "arrow.png"}}));
    // No caret stream is named: the still has none.
    EXPECT_EQ(still->caretLocation()->numKeyFrames(), 0);
    // Two undos, one for the extension and one for placing the video, clear the track for the next
    // case.
    scene().project->undo();
    scene().project->undo();
  }
}

TEST_F(ExtendFrameCmdTest, ARecordingWithoutStreamsGivesAStillWithoutThem) {
  auto const extend = ExtendFrameCmd::create(placedVideo("bare.tolvex", 100), 1100, 50);
  scene().expectRoundTrip(extend);
  auto const still = std::dynamic_pointer_cast<ScreenIMFile const>(extend->createdImageMedia());
  ASSERT_NE(still, nullptr);
  // The parameters exist and are merely empty, so readers need no null check. The common interface
  // lets streams of different value types share one loop.
  for (auto const& empty : std::vector<std::shared_ptr<ParameterInterface const>>{
           still->caretLocation(), still->cursorAction(), still->cursorLocation(),
           still->keyboardAction(), still->cursorImagePath(), still->dirtyRects(),
           still->topmostWindowCoordinates()}) {
    EXPECT_EQ(empty->numKeyFrames(), 0) << empty->name();
  }
  // The streams that always have a value: defaults of the recording and the user's own.
  for (auto const& valued : std::vector<std::shared_ptr<ParameterInterface const>>{
           still->recordedCursorOpacity(), still->recordingScaleFactor(), still->cursorOpacity(),
           still->cursorScale(), still->recordingRegion()}) {
    // A single keyframe at time 0, whichever stream it is: the missing file must not remove these
    // values.
    EXPECT_EQ(*valued->keyFrameTimes(), std::vector<RationalTime>{t(0)}) << valued->name();
  }
}

TEST_F(ExtendFrameCmdTest, AUnifiedMediaOfARecordingGivesAScreenStill) {
  ProjectWriter::Claim const writer;
  auto const track = scene().project->newTrack(scene().project->newMixer("clips"), -1);
  auto const unified = std::make_shared<UnifiedMedia>(
      std::dynamic_pointer_cast<AudioMedia>(copyOf("rec.tolvex", 1)),
      std::dynamic_pointer_cast<VisualMedia>(copyOf("rec.tolvex", 0)), scene().project, true);
  // The same early read that placedVideo does, reached through the unified media because its
  // visual half is not placed by itself.
  unified->accessInternals([](std::shared_ptr<AudioMedia const> const&,
                              std::shared_ptr<VisualMedia const> const& visual) {
    std::dynamic_pointer_cast<ScreenVMFile const>(visual)->recordedCursorOpacity();
  });
  scene().project->execute(AddMediaCmd::create(track, unified, 100));
  // A negative duration at the start puts the still before the unified media, at [50, 100), so the
  // media need not move.
  auto const extend = ExtendFrameCmd::create(unified, 100, -50);
  scene().expectRoundTrip(extend);
  auto const still = std::dynamic_pointer_cast<ScreenIMFile const>(extend->createdImageMedia());
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->trackRange(), Range<OrvTime>(50, 50));
  // The first frame has no cursor location of its own, as the first is recorded at 500. The still
  // takes the value the stream gives at time 0.
  EXPECT_EQ(keyFramesOf(*still->cursorLocation()),
            (std::vector<std::pair<RationalTime, Point>>{{t(0), Point(1, 1, 0)}}));
}

TEST_F(ExtendFrameCmdTest, WritesAnEmptyElementAndACloneIsBlank) {
  auto const extend = ExtendFrameCmd::create(placedVideo("clip.avi", 100), 400, 50);
  EXPECT_EQ(testing::writeXml(*extend), "<ExtendFrame id=\"1\"  />\n");
  EXPECT_EQ(extend->description(), "");
  // Run first, so there is a still and there are steps that the clone could wrongly carry over.
  ASSERT_TRUE(scene().project->execute(extend));
  std::shared_ptr<ExtendFrameCmd> const blank(extend->clone());
  EXPECT_EQ(blank->createdImageMedia(), nullptr);
  EXPECT_EQ(blank->numUndoCommands(), 0u);
  EXPECT_EQ(testing::writeXml(*blank), "<ExtendFrame id=\"1\"  />\n");
  // The clone drops its media too, so running it is refused like a command made with null.
  scene().expectRefusal<OrvantaException>(blank, "attempting to use a null media");
}

}  // namespace
}  // namespace Orvanta
