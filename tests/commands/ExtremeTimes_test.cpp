// Every command that places or edits media by a time, run on every kind of media with offsets,
// times and lengths at both ends of the 64-bit range: each either refuses, leaving the project's
// document and its history as they were, or runs, leaves every track sound (each media found
// where it lies, on its own track, no negative duration, no two overlapping), and then undoes
// and redoes to the very documents before and after it, twice. After a command that ran, a trim
// of one unit is undone too: no command leaves a timing that a later undo cannot put back.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/clipboard/InsertClippingCmd.h"
#include "orvanta/commands/clipboard/PutClippingCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/CloneAddMediasCmd.h"
#include "orvanta/commands/timing/CloneInsertMediasCmd.h"
#include "orvanta/commands/timing/ExtendFrameCmd.h"
#include "orvanta/commands/timing/InsertSpaceCmd.h"
#include "orvanta/commands/timing/IntraMediaCutCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/RippleMoveCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"
#include "orvanta/commands/timing/StretchCmd.h"
#include "orvanta/commands/timing/StretchTrimEndCmd.h"
#include "orvanta/commands/timing/StretchTrimStartCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/media/ScriptedStatsLoader.h"

namespace Orvanta {
namespace {

using testing::CommandScene;

constexpr OrvTime kSmallestTime = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kLargestTime = std::numeric_limits<OrvTime>::max();

// The project the media are placed in: the command scene, with a video file of a picture and a
// sound loaded, and a generic track of a mixer of its own for the kinds only it takes.
struct ExtremeStage {
  ExtremeStage() {
    loader.setFile(
        "clip.avi",
        {Rect<int>(0, 0, 640, 480),
         {testing::videoTrackStats(Range<long long>(0, 300), UnsignedRational(30)),
          testing::audioTrackStats(Range<long long>(0, 480000), UnsignedRational(48000))}});
  }

  // A copy of the loaded file's picture (0) or sound (1), on no track.
  std::shared_ptr<Media> fileMedia(unsigned trackNumber) const {
    ProjectWriter::Claim const writer;
    return sharedClone(scene.project->loadSource("clip.avi")->mediaForTrackNumber(trackNumber));
  }

  void place(std::shared_ptr<Track const> const& track, std::shared_ptr<Media> const& media,
             OrvTime start) const {
    scene.project->execute(AddMediaCmd::create(track, media, start));
  }

  // Every track of the project.
  std::vector<std::shared_ptr<Track const>> tracks() const {
    std::vector<std::shared_ptr<Track const>> all;
    std::shared_ptr<Timeline const> const timeline = scene.project->timeline();
    auto const add = [&all](auto const& mixer) {
      for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
        all.push_back(*track);
      }
    };
    add(*timeline->visualMixer());
    add(*timeline->audioMixer());
    for (std::string const& name : timeline->mixerNames()) {
      add(*timeline->mixer(name));
    }
    return all;
  }

  testing::ScriptedStatsLoader loader;
  testing::ScopedStatsLoaders loaders{&loader};
  CommandScene scene;
  std::shared_ptr<Track> generic = scene.project->newTrack(scene.project->newMixer("other"), -1);
};

// What a track answers about its media that is not so, as text; empty when all is sound.
std::string unsoundTracks(ExtremeStage const& stage) {
  std::string faults;
  for (std::shared_ptr<Track const> const& track : stage.tracks()) {
    std::shared_ptr<Media const> last;
    std::shared_ptr<Track::MediaList const> const medias = track->allMedias();
    for (std::shared_ptr<Media const> const& media : *medias) {
      Range<OrvTime> const range = media->trackRange();
      if (!track->hasMedia(media)) {
        faults += " a media not found at its start";
      }
      if (media->parentTrack().lock() != track) {
        faults += " a media naming another track";
      }
      if (range.duration < 0) {
        faults += " a negative duration";
      }
      // A media of no length lies between two others without overlapping either.
      if (range.duration > 0) {
        if (last != nullptr && last->trackRange().end() > range.start) {
          faults += " an overlap";
        }
        last = media;
      }
    }
  }
  return faults;
}

// A placed media and the track it lies on.
struct ExtremePlaced {
  std::shared_ptr<Track const> track;
  std::shared_ptr<Media const> media;
};

struct ExtremeSubject {
  char const* name;
  std::function<ExtremePlaced(ExtremeStage const&)> place;

  friend void PrintTo(ExtremeSubject const& subject, std::ostream* out) { *out << subject.name; }
};

std::vector<ExtremeSubject> const& extremeSubjects() {
  static std::vector<ExtremeSubject> const subjects{
      {"Box",
       [](ExtremeStage const& s) {
         return ExtremePlaced{s.scene.pictures, s.scene.placedBox(s.scene.pictures, 100, 30)};
       }},
      {"LinkedBox",
       [](ExtremeStage const& s) {
         auto const box = s.scene.placedBox(s.scene.pictures, 100, 30);
         s.scene.placedSound(s.scene.sounds, 100, 30)->joinLinkGroup(box);
         return ExtremePlaced{s.scene.pictures, box};
       }},
      {"Video",
       [](ExtremeStage const& s) {
         auto const video = s.fileMedia(0);
         s.place(s.scene.overlays, video, 100);
         return ExtremePlaced{s.scene.overlays, video};
       }},
      {"StretchedSound",
       [](ExtremeStage const& s) {
         auto const sound = s.fileMedia(1);
         s.place(s.scene.sounds, sound, 100);
         s.scene.project->execute(StretchCmd::create(sound, SafeRational(7, 3)));
         return ExtremePlaced{s.scene.sounds, sound};
       }},
      {"Caption",
       [](ExtremeStage const& s) {
         auto const caption =
             Caption::create("Line", CaptionData::Position{1}, 30, s.scene.project, false);
         s.place(s.generic, caption, 100);
         return ExtremePlaced{s.generic, caption};
       }},
      // Without bounds on its media range, and at a speed whose exact arithmetic soon leaves
      // 64 bits.
      {"StretchedUnboundCaption",
       [](ExtremeStage const& s) {
         auto const caption =
             Caption::create("Line", CaptionData::Position{1}, 30, s.scene.project, true);
         s.place(s.generic, caption, 100);
         s.scene.project->execute(StretchCmd::create(caption, SafeRational(7, 3)));
         return ExtremePlaced{s.generic, caption};
       }},
      {"StretchedUnified",
       [](ExtremeStage const& s) {
         auto const unified = std::make_shared<UnifiedMedia>(
             std::dynamic_pointer_cast<AudioMedia>(s.fileMedia(1)),
             std::dynamic_pointer_cast<VisualMedia>(s.fileMedia(0)), s.scene.project, true);
         s.place(s.generic, unified, 100);
         s.scene.project->execute(StretchCmd::create(unified, SafeRational(7, 3)));
         return ExtremePlaced{s.generic, unified};
       }},
      {"UnifiedStills",
       [](ExtremeStage const& s) {
         auto const unified = std::make_shared<UnifiedMedia>(
             AudioTransition::create(30, s.scene.project), s.scene.box(30), s.scene.project, true);
         s.place(s.generic, unified, 100);
         return ExtremePlaced{s.generic, unified};
       }},
      {"Unified",
       [](ExtremeStage const& s) {
         auto const unified = std::make_shared<UnifiedMedia>(
             std::dynamic_pointer_cast<AudioMedia>(s.fileMedia(1)),
             std::dynamic_pointer_cast<VisualMedia>(s.fileMedia(0)), s.scene.project, true);
         s.place(s.generic, unified, 100);
         return ExtremePlaced{s.generic, unified};
       }},
      {"Callout",
       [](ExtremeStage const& s) {
         std::shared_ptr<Callout> const callout(
             Callout::create(Range<OrvTime>(0, 30), s.scene.project));
         s.place(s.scene.pictures, callout, 100);
         return ExtremePlaced{s.scene.pictures, callout};
       }},
      {"Group",
       [](ExtremeStage const& s) {
         auto const group = Group::create(Range<OrvTime>(0, 40), s.scene.project);
         group->mixer()->newTrack<GenericTrack>(-1)->addMedia(s.scene.box(40), 0);
         s.place(s.generic, group, 100);
         return ExtremePlaced{s.generic, group};
       }},
  };
  return subjects;
}

// A command made for a placed media from one extreme value: an offset, a time or a length.
struct ExtremeEdit {
  char const* name;
  std::function<std::shared_ptr<Command>(ExtremeStage const&, ExtremePlaced const&, OrvTime)> make;
};

// A clipping of the placed media, its copies mapped onto the project's first visual and audio
// tracks.
template <typename Placing>
std::shared_ptr<Placing> clippingPlacement(ExtremeStage const& s, ExtremePlaced const& placed,
                                           OrvTime time) {
  auto const clipping = Clipping::create(
      s.scene.project->timeline(), std::vector<std::shared_ptr<Media const>>{placed.media}, "");
  auto const placing = std::make_shared<Placing>(clipping, time);
  std::shared_ptr<Timeline const> const clip = clipping->timeline();
  if (clip->visualMixer() != nullptr) {
    placing->addTrackMap(clip->visualMixer()->trackAtIndex(0), s.scene.pictures);
  }
  if (clip->audioMixer() != nullptr) {
    placing->addTrackMap(clip->audioMixer()->trackAtIndex(0), s.scene.sounds);
  }
  return placing;
}

// The placed media lies at 100; 110 is inside every kind.
std::vector<ExtremeEdit> const& extremeEdits() {
  using S = ExtremeStage const&;
  using P = ExtremePlaced const&;
  static std::vector<ExtremeEdit> const edits{
      {"Move", [](S, P p, OrvTime v) { return MoveCmd::create(p.track, p.media, v); }},
      {"TrimStart", [](S, P p, OrvTime v) { return TrimStartCmd::create(p.track, p.media, v); }},
      {"TrimEnd", [](S, P p, OrvTime v) { return TrimEndCmd::create(p.track, p.media, v); }},
      {"StretchTrimStart",
       [](S, P p, OrvTime v) { return StretchTrimStartCmd::create(p.media, v); }},
      {"StretchTrimEnd", [](S, P p, OrvTime v) { return StretchTrimEndCmd::create(p.media, v); }},
      {"StretchExactly",
       [](S, P p, OrvTime v) {
         return StretchCmd::create(p.media, SafeRational(v == 0 ? 1 : v, 7));
       }},
      {"StretchByDouble",
       [](S, P p, OrvTime v) { return StretchCmd::create(p.media, static_cast<double>(v) / 7); }},
      {"RippleMove", [](S, P p, OrvTime v) { return RippleMoveCmd::create(p.track, p.media, v); }},
      {"SplittingRippleBy",
       [](S, P p, OrvTime v) {
         auto const ripple = SplittingRippleMoveCmd::create(110, v);
         ripple->addTrack(p.track);
         return ripple;
       }},
      {"SplittingRippleAt",
       [](S, P p, OrvTime v) {
         auto const ripple = SplittingRippleMoveCmd::create(v, 50);
         ripple->addTrack(p.track);
         return ripple;
       }},
      {"InsertSpaceOf",
       [](S, P p, OrvTime v) {
         auto const space = InsertSpaceCmd::create(110, v);
         space->addTrack(p.track);
         return space;
       }},
      {"InsertSpaceAt",
       [](S, P p, OrvTime v) {
         auto const space = InsertSpaceCmd::create(v, 50);
         space->addTrack(p.track);
         return space;
       }},
      {"SplitAt", [](S, P p, OrvTime v) { return SplitCmd::create(p.track, v); }},
      {"CutOf",
       [](S, P p, OrvTime v) { return IntraMediaCutCmd::create(p.track, Range<OrvTime>(105, v)); }},
      {"CutAt",
       [](S, P p, OrvTime v) { return IntraMediaCutCmd::create(p.track, Range<OrvTime>(v, 10)); }},
      {"CloneAddAt",
       [](S, P p, OrvTime v) {
         auto const clones = CloneAddMediasCmd::create(v);
         clones->addMapping(p.track, p.media);
         return clones;
       }},
      {"CloneInsertAt",
       [](S, P p, OrvTime v) {
         auto const clones = CloneInsertMediasCmd::create(v);
         clones->addMapping(p.track, p.media);
         return clones;
       }},
      {"PutClippingAt",
       [](S s, P p, OrvTime v) { return clippingPlacement<PutClippingCmd>(s, p, v); }},
      {"InsertClippingAt",
       [](S s, P p, OrvTime v) { return clippingPlacement<InsertClippingCmd>(s, p, v); }},
      {"AddBoxAt",
       [](S s, P, OrvTime v) { return AddMediaCmd::create(s.scene.overlays, s.scene.box(30), v); }},
      {"ExtendFrameBy",
       [](S, P p, OrvTime v) {
         return ExtendFrameCmd::create(std::dynamic_pointer_cast<VisualMedia const>(p.media),
                                       p.media->trackRange().start, v);
       }},
  };
  return edits;
}

// Both ends of the 64-bit range and a step in from each, their halves, and a unit either way.
std::vector<OrvTime> const kExtremeValues{
    kSmallestTime,    kSmallestTime + 1, kSmallestTime / 2, -1, 1,
    kLargestTime / 2, kLargestTime - 1,  kLargestTime};

class ExtremeTimesTest : public ::testing::TestWithParam<ExtremeSubject> {};

TEST_P(ExtremeTimesTest, EachCommandRefusesOrUndoesAndRedoesExactly) {
  for (ExtremeEdit const& edit : extremeEdits()) {
    for (OrvTime const value : kExtremeValues) {
      SCOPED_TRACE(std::string(edit.name) + " " + std::to_string(value));
      ExtremeStage const stage;
      ExtremePlaced const placed = GetParam().place(stage);
      auto& project = *stage.scene.project;
      std::string const before = stage.scene.document();
      auto const undoList = project.commandHistory()->undoCommands();
      auto const redoList = project.commandHistory()->redoCommands();

      bool ran = false;
      try {
        ran = project.execute(edit.make(stage, placed, value));
      } catch (std::exception const&) {
        ASSERT_EQ(stage.scene.document(), before) << "a refusal changed the project";
        ASSERT_EQ(project.commandHistory()->undoCommands(), undoList);
        ASSERT_EQ(project.commandHistory()->redoCommands(), redoList);
        continue;
      }
      ASSERT_TRUE(ran);
      std::string const after = stage.scene.document();
      ASSERT_EQ(unsoundTracks(stage), "");
      for (int pass = 0; pass < 2; ++pass) {
        ASSERT_NO_THROW(project.undo());
        ASSERT_EQ(stage.scene.document(), before) << "undo " << pass;
        ASSERT_EQ(unsoundTracks(stage), "");
        ASSERT_NO_THROW(project.redo());
        ASSERT_EQ(stage.scene.document(), after) << "redo " << pass;
      }

      // A unit's trim of the media from where the command left it undoes to that place.
      if (placed.media->parentTrack().expired()) {
        continue;
      }
      bool trimmed = false;
      try {
        trimmed = project.execute(
            TrimEndCmd::create(placed.media->parentTrack().lock(), placed.media, 1));
      } catch (std::exception const&) {
        ASSERT_EQ(stage.scene.document(), after) << "a refused trim changed the project";
      }
      if (trimmed) {
        ASSERT_NO_THROW(project.undo());
        ASSERT_EQ(stage.scene.document(), after) << "the trim's undo";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ExtremeTimesTest, ::testing::ValuesIn(extremeSubjects()),
                         [](::testing::TestParamInfo<ExtremeSubject> const& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Orvanta
