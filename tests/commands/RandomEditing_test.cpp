// Random sequences of the editing commands on the tracks of one project (two visual tracks, an
// audio track and two generic tracks, which alone take groups, unified media and captions), of
// grouping and ungrouping, of the commands that make, remove and reorder its tracks and mixers,
// of those that edit the media's effects, edge modifications, links and callout trees, of the
// clipboard, project-asset, source and frame-extension commands, of media of duration 0 inside
// longer ones and the cuts and insertions at them, and of what a careless or hostile host asks
// (`RandomEditor::hostile`): whatever the sequence, a refused command or call changes nothing,
// every track is sound after every step (`unsoundTracks`), a one-unit trim after each command
// undoes to the document it found, undoing everything gives the first document byte for byte,
// redoing everything the last, and once a fatal failure has ended the editing every step is
// refused and changes nothing.
//
// The number of commands is ORVANTA_RANDOM_EDITS (default 500) and the seed
// ORVANTA_RANDOM_SEED (default 20240611); a failure names both and the step. The project is kept
// small (see `RandomEditor::lightening`), so a step costs about the same however long the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/TrackMapCommand.h"
#include "orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h"
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"
#include "orvanta/commands/clipboard/CutSelectClippingCmd.h"
#include "orvanta/commands/clipboard/InsertClippingCmd.h"
#include "orvanta/commands/clipboard/PutClippingCmd.h"
#include "orvanta/commands/effects/AddEdgeModCmd.h"
#include "orvanta/commands/effects/AddEffectCmd.h"
#include "orvanta/commands/effects/ChangeEffectParameterRangeCmd.h"
#include "orvanta/commands/effects/EdgeModCloneCmd.h"
#include "orvanta/commands/effects/InsertEffectCmd.h"
#include "orvanta/commands/effects/MoveEdgeModCmd.h"
#include "orvanta/commands/effects/RemoveEdgeModCmd.h"
#include "orvanta/commands/effects/RemoveEffectCmd.h"
#include "orvanta/commands/effects/SwapEffectOrderCmd.h"
#include "orvanta/commands/links/AddLinkCmd.h"
#include "orvanta/commands/links/CloneAddLinkMediasCmd.h"
#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/commands/links/RemoveLinkCmd.h"
#include "orvanta/commands/links/UnlinkCmd.h"
#include "orvanta/commands/nodes/VectorNodeChildCmd.h"
#include "orvanta/commands/sources/AddSourceCmd.h"
#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/commands/sources/UnloadSourceCmd.h"
#include "orvanta/commands/structure/GroupCmd.h"
#include "orvanta/commands/structure/NewAudioMixerCmd.h"
#include "orvanta/commands/structure/NewMixerCmd.h"
#include "orvanta/commands/structure/NewTimelineTrackCmd.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/commands/structure/NewVisualMixerCmd.h"
#include "orvanta/commands/structure/RemoveMixerCmd.h"
#include "orvanta/commands/structure/RemoveTrackCmd.h"
#include "orvanta/commands/structure/SwapTrackOrderCmd.h"
#include "orvanta/commands/structure/UnGroupCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/CloneAddMediasCmd.h"
#include "orvanta/commands/timing/CloneInsertMediasCmd.h"
#include "orvanta/commands/timing/ExtendFrameCmd.h"
#include "orvanta/commands/timing/InsertSpaceCmd.h"
#include "orvanta/commands/timing/IntraMediaCutCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"
#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"
#include "orvanta/commands/timing/RippleMoveCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"
#include "orvanta/commands/timing/StretchCmd.h"
#include "orvanta/commands/timing/StretchTrimEndCmd.h"
#include "orvanta/commands/timing/StretchTrimStartCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/RotateFunc.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/history/CommandHistoryState.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/media/components/UMediaState.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/RealGuard.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/HostCommands.h"
#include "support/commands/ScriptedCommand.h"
#include "support/media/NestedGroups.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/media/StatsSource.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/XmlCheck.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;

constexpr OrvTime kSmallest = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();

// The refusals of an edit around a track.
constexpr char kParented[] = "trying to edit parented media like a parentless media";
constexpr char kPartOfPlaced[] = "trying to edit a part of a placed media like a parentless media";
constexpr char kPartOfUnified[] =
    "trying to edit a part of a unified media like a parentless media";
constexpr char kHalfOnTrack[] = "a half of a unified media cannot lie on a track";
constexpr char kGroupInItself[] = "a group cannot contain itself";
constexpr char kTooDeep[] = "groups nested too deeply";
constexpr char kCollision[] = "Collision exception.";
constexpr char kNullMedia[] = "attempting to use a null media";
constexpr char kForeignSource[] =
    "attempting to add a media whose source doesn't belong to the project";

unsigned long long fromEnvironment(char const* name, unsigned long long fallback) {
  char const* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// `time` moved by `offset`, held to the 64-bit range: the test's own arithmetic near the ends.
OrvTime shifted(OrvTime time, OrvTime offset) {
  OrvTime result = 0;
  if (__builtin_add_overflow(time, offset, &result)) {
    return offset > 0 ? kLargest : kSmallest;
  }
  return result;
}

// The end of `range`, held to the 64-bit range.
OrvTime endOf(Range<OrvTime> const& range) {
  return shifted(range.start, range.duration);
}

// Whether the end of `range` is no 64-bit time.
bool endsPastTheLimits(Range<OrvTime> const& range) {
  OrvTime end = 0;
  return __builtin_add_overflow(range.start, range.duration, &end);
}

// What the tracks of the timeline, and those inside its groups at any depth, answer about their
// media that is not so, as text; empty when all is sound: each media lies on the track that holds
// it, which finds it at its start under its range, no two media of positive length overlap (one of
// length 0 may lie inside another), no duration is negative, no range ends past the largest
// time, and the halves of each unified media are enclosed by it and lie on no track.
class Soundness {
 public:
  static std::string of(Timeline const& timeline) {
    Soundness check;
    auto const mixers = {std::shared_ptr<Mixer const>(timeline.visualMixer()),
                         std::shared_ptr<Mixer const>(timeline.audioMixer())};
    for (auto const& mixer : mixers) {
      if (mixer != nullptr) {
        check.mixer(*mixer, 0);
      }
    }
    for (std::string const& name : timeline.mixerNames()) {
      check.mixer(*timeline.mixer(name), 0);
    }
    return check.faults_;
  }

 private:
  void mixer(Mixer const& mixer, int depth) {
    if (depth > kDeepest) {
      faults_ += " groups nested past " + std::to_string(kDeepest) + " levels;";
      return;
    }
    for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
      this->track(*track, depth);
    }
  }

  void track(std::shared_ptr<Track const> const& track, int depth) {
    std::shared_ptr<Media const> last;
    auto const medias = track->allMedias();
    for (std::shared_ptr<Media const> const& media : *medias) {
      Range<OrvTime> const range = media->trackRange();
      std::string const at = " the media at " + std::to_string(range.start);
      if (!track->hasMedia(media)) {
        faults_ += at + " is not found at its start;";
      } else if (track->mediaMap().find(range.start).range() != range) {
        faults_ += at + " is stored at another range;";
      }
      if (media->parentTrack().lock() != track) {
        faults_ += at + " names another track;";
      }
      if (range.duration < 0) {
        faults_ += at + " has a negative duration;";
      }
      if (endsPastTheLimits(range)) {
        faults_ += at + " ends past the largest time;";
      }
      if (range.duration > 0) {
        if (track->mediaAtTime(range.start).second != media) {
          faults_ += at + " is not the media starting there;";
        }
        if (last != nullptr && endOf(last->trackRange()) > range.start) {
          faults_ += at + " overlaps the one before;";
        }
        last = media;
      }
      inside(*media, at, depth);
    }
    if (typedView(*track) != *medias) {
      faults_ += " the typed view lists other media than the track;";
    }
  }

  // What the typed view of a visual or audio track lists, each entry as a media; the store's
  // own list for a track of another kind.
  static Track::MediaList typedView(Track const& track) {
    Track::MediaList listed;
    if (auto const* const visual = dynamic_cast<AbstractVisualTrack const*>(&track)) {
      for (auto entry = visual->visualMediaBegin(), end = visual->visualMediaEnd(); entry != end;
           ++entry) {
        listed.push_back(entry->second);
      }
    } else if (auto const* const audio = dynamic_cast<AudioTrack const*>(&track)) {
      for (auto entry = audio->audioMediaBegin(), end = audio->audioMediaEnd(); entry != end;
           ++entry) {
        listed.push_back(entry->second);
      }
    } else {
      listed = *track.allMedias();
    }
    return listed;
  }

  // What lies inside `media`: a group's tracks, a unified media's halves.
  void inside(Media const& media, std::string const& at, int depth) {
    if (auto const* const group = dynamic_cast<Group const*>(&media)) {
      this->mixer(*group->mixer(), depth + 1);
    } else if (auto const* const unified = dynamic_cast<UnifiedMedia const*>(&media)) {
      unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                                   std::shared_ptr<VisualMedia const> const& visual) {
        for (Media const* const half :
             {static_cast<Media const*>(audio.get()), static_cast<Media const*>(visual.get())}) {
          if (half->enclosingMedia() != unified) {
            faults_ += at + " has a half it does not enclose;";
          }
          if (!half->parentTrack().expired()) {
            faults_ += at + " has a half on a track;";
          }
          if (half->trackRange().duration < 0) {
            faults_ += at + " has a half of negative duration;";
          }
          if (endsPastTheLimits(half->trackRange())) {
            faults_ += at + " has a half that ends past the largest time;";
          }
          inside(*half, at, depth);
        }
      });
    }
  }

  static constexpr int kDeepest = 32;
  std::string faults_;
};

std::string unsoundTracks(Timeline const& timeline) {
  return Soundness::of(timeline);
}

// One step of the sequence: a command for the project, or a call a host makes outside any
// command, with what the project must answer.
struct Draw {
  // Makes the command to execute: whatever it throws, as whatever the command throws, is a
  // refusal. A call makes no command: it does its work and returns empty.
  std::function<std::shared_ptr<Command>()> make;
  // Whether it must be refused, and then with one of `refusals` (any message when none is
  // listed). A call must always be refused: no host edit goes around the history.
  bool mustRefuse = false;
  std::vector<std::string> refusals;
  // Whether the project combines the command with the newest one it recorded.
  bool combine = false;
  // The media the command edits, which the one-unit trim after it tries first.
  std::shared_ptr<Media const> subject;
  // Names a call in failure messages.
  std::string what;

  static Draw of(std::shared_ptr<Command> command) {
    return built([command = std::move(command)] { return command; });
  }
  static Draw built(std::function<std::shared_ptr<Command>()> make) {
    Draw draw;
    draw.make = std::move(make);
    return draw;
  }
  static Draw call(std::string what, std::function<void()> call,
                   std::vector<std::string> refusals) {
    Draw draw = built([call = std::move(call)] {
      call();
      return std::shared_ptr<Command>();
    });
    draw.mustRefuse = true;
    draw.refusals = std::move(refusals);
    draw.what = std::move(what);
    return draw;
  }

  Draw&& refused(std::vector<std::string> messages = {}) && {
    mustRefuse = true;
    refusals = std::move(messages);
    return std::move(*this);
  }
  Draw&& about(std::shared_ptr<Media const> media) && {
    subject = std::move(media);
    return std::move(*this);
  }
};

// Objects of another project, which no command or edit of this one may take in: a box and a
// sound placed there, a box and a group on no track, an effect, a vector node, and clippings of
// a range and of a selection taken there.
struct Elsewhere {
  CommandScene scene;
  std::shared_ptr<TextBox> placed = scene.placedBox(scene.pictures, 0, 40);
  std::shared_ptr<AudioTransition> sound = scene.placedSound(scene.sounds, 0, 40);
  std::shared_ptr<TextBox> loose = scene.box(30);
  std::shared_ptr<Group> group = Group::create(Range<OrvTime>(0, 30), scene.project);
  std::shared_ptr<Effect> effect = std::make_shared<testing::FakeEffect>("Glow", scene.project);
  refcount_ptr<VectorNode> node{VectorNode::create(scene.project, "rect", std::string("r"))};
  std::shared_ptr<Clipping> byRange =
      Clipping::create(scene.project->timeline(), Range<OrvTime>(0, 100),
                       Clipping::TrackSet{scene.pictures, scene.sounds}, "theirs", true);
  std::shared_ptr<Clipping> bySelection = Clipping::create(
      scene.project->timeline(), std::vector<std::shared_ptr<Media const>>{placed}, "theirs");
};

// A placed media, the track it lies on and the group whose mixer holds that track (empty on the
// timeline's own mixers).
struct Placed {
  std::shared_ptr<Media const> media;
  std::shared_ptr<Track const> track;
  std::shared_ptr<Group const> within;
};

// Draws the commands: mostly edits of media on the tracks, a share of commands that make and
// remove tracks and mixers or reorder tracks, with requests the project must refuse among both
// (a media on another track or on none, a collision, a visual media on the audio track, an
// empty track, a trim past the media's end, a group or a caption on any track but a generic one,
// grouping linked media or media on no track, ungrouping a group on no track, a position outside
// a mixer, a track or mixer that was taken off, a second visual or audio mixer, a cut or split
// outside a media), and pairs of them, some of whose second half the host refuses with an
// exception of its own. Besides, from a stream of its own so that the others draw as they would
// without it, what a careless or hostile host asks (`hostile`).
class RandomEditor {
 public:
  // The files the project's loader describes.
  static constexpr char const* kFiles[] = {"clip.avi", "talk.avi"};

  RandomEditor(CommandScene const& scene, Elsewhere const& elsewhere, unsigned long long seed)
      : scene_(scene),
        elsewhere_(elsewhere),
        random_(seed),
        decorating_(seed + 1),
        placing_(seed + 2),
        hostile_(seed + 3),
        zeroes_(seed + 4),
        ordering_(seed + 5),
        known_{scene.pictures, scene.overlays, scene.sounds},
        knownTrackSet_{scene.pictures.get(), scene.overlays.get(), scene.sounds.get()} {}

  Draw next() {
    drewStructure_ = false;
    drewDecoration_ = false;
    drewHostile_ = false;
    if (!queued_.empty()) {
      Draw draw = std::move(queued_.front());
      queued_.pop_front();
      drewHostile_ = true;
      return draw;
    }
    if (std::shared_ptr<Command> lighter = lightening()) {
      return Draw::of(lighter);
    }
    if (std::uniform_int_distribution<int>(0, 4)(hostile_) == 0) {
      drewHostile_ = true;
      return drawnFrom(hostile_, [this] { return hostile(); });
    }
    switch (below(14)) {
      case 12:
        return Draw::of(CommandPair::create(edit(), edit()));
      case 13:
        return Draw::of(CommandPair::create(edit(), hostRefusal()));
      default:
        return Draw::of(edit());
    }
  }

  // Whether the latest `next` holds a command that makes, removes or reorders tracks or mixers;
  // one that edits effects, edge modifications or links; a hostile draw.
  bool drewStructure() const { return drewStructure_; }
  bool drewDecoration() const { return drewDecoration_; }
  bool drewHostile() const { return drewHostile_; }
  // How many tracks and mixers were drawn to come onto the timeline after a source they draw on
  // left the bin.
  std::size_t drewBackAfterSourceLeft() const { return backAfterSourceLeft_; }

  // A trim of one unit off the end of `subject`, or of another placed media when it lies on no
  // track; empty when no media lies on a track.
  std::shared_ptr<Command> unitTrim(std::shared_ptr<Media const> const& subject) {
    return drawnFrom(hostile_, [&]() -> std::shared_ptr<Command> {
      std::shared_ptr<Media const> media = subject;
      if (media == nullptr || media->parentTrack().expired()) {
        std::vector<Placed> const placed = everyPlaced();
        if (placed.empty()) {
          return nullptr;
        }
        media = placed[below(static_cast<int>(placed.size()))].media;
      }
      return TrimEndCmd::create(media->parentTrack().lock(), media, 1);
    });
  }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  OrvTime between(OrvTime low, OrvTime high) {
    return std::uniform_int_distribution<OrvTime>(low, high)(random_);
  }

 private:
  // What `draw` gives, drawn from `stream` in place of the main one.
  template <typename Drawing>
  std::invoke_result_t<Drawing const&> drawnFrom(std::mt19937_64& stream, Drawing const& draw) {
    std::swap(random_, stream);
    auto drawn = draw();
    std::swap(random_, stream);
    return drawn;
  }

  std::shared_ptr<Command> edit() {
    // The edits of effects, edges and links draw from a stream of their own, so that the other
    // edits come as they come without them.
    if (std::uniform_int_distribution<int>(0, 7)(decorating_) == 0) {
      return drawnFrom(decorating_, [this] { return decoration(); });
    }
    // The clipboard, asset, source and frame-extension commands draw from a third stream.
    if (std::uniform_int_distribution<int>(0, 11)(placing_) == 0) {
      return drawnFrom(placing_, [this] { return placing(); });
    }
    // So do media of duration 0 placed inside longer ones, and the cuts and insertions at them.
    if (std::uniform_int_distribution<int>(0, 23)(zeroes_) == 0) {
      return drawnFrom(zeroes_, [this] { return atDurationZero(); });
    }
    if (below(6) == 0) {
      return structure();
    }
    if (below(7) == 0) {
      return cutting();
    }
    switch (below(16)) {
      case 0:
      case 1:
      case 2:
        return AddMediaCmd::create(anyTrack(), freshMedia(), between(-20, 1500));
      case 12:
        return grouping();
      case 13:
        return ungrouping();
      case 3:
        return AddMediaCmd::create(anyTrack(), anyMedia(), between(0, 1500));
      case 4:
      case 5: {
        auto const media = anyMedia();
        return MoveCmd::create(trackOf(media), media, between(-90, 90));
      }
      case 6: {
        auto const media = anyMedia();
        return TrimStartCmd::create(trackOf(media), media, between(-40, 40));
      }
      case 7: {
        auto const media = anyMedia();
        return TrimEndCmd::create(trackOf(media), media, between(-40, 40));
      }
      case 8: {
        static SafeRational const exact[] = {SafeRational(1, 2), SafeRational(2),
                                             SafeRational(3, 2), SafeRational(2, 3)};
        return StretchCmd::create(anyMedia(), exact[below(4)]);
      }
      case 9: {
        static double const approximate[] = {0.5, 1.25, 2.0, 0.75};
        return StretchCmd::create(anyMedia(), approximate[below(4)]);
      }
      case 14:
        return StretchTrimStartCmd::create(anyMedia(), between(-40, 40));
      case 15:
        return StretchTrimEndCmd::create(anyMedia(), between(-40, 40));
      default: {
        auto const media = anyMedia();
        return RemoveMediaCmd<Media>::create(trackOf(media), media);
      }
    }
  }

  // A cut, a split, a ripple, an insertion of space or of copies, or a removal of a range or a
  // selection, mostly at times inside or near the media.
  // With `at`, at the start of that media, on its track.
  std::shared_ptr<Command> cutting(std::shared_ptr<Media const> const& at = nullptr) {
    std::shared_ptr<Media const> const media = at != nullptr ? at : anyMedia();
    OrvTime const near = at != nullptr      ? at->trackRange().start
                         : media != nullptr ? shifted(media->trackRange().start, between(-10, 60))
                                            : between(0, 1500);
    switch (below(8)) {
      case 0:
        return SplitCmd::create(trackOf(media), near);
      case 1:
        return IntraMediaCutCmd::create(trackOf(media), Range<OrvTime>(near, between(0, 30)));
      case 2:
        return RippleMoveCmd::create(trackOf(media), media, between(-60, 60));
      case 3: {
        auto const ripple = SplittingRippleMoveCmd::create(near, between(-20, 80));
        for (int count = below(3); count > 0; --count) {
          ripple->addTrack(anyTrack());
        }
        return ripple;
      }
      case 4: {
        auto const space = InsertSpaceCmd::create(near, between(0, 60));
        for (int count = below(3); count > 0; --count) {
          space->addTrack(anyTrack());
        }
        return space;
      }
      case 5: {
        auto const removal = RemoveRangeMediaCmd::create(scene_.project->timeline(),
                                                         Range<OrvTime>(near, between(0, 80)));
        for (int count = below(3); count > 0; --count) {
          removal->addTrack(anyTrack());
        }
        return removal;
      }
      case 6:
        return RemoveSelectMediaCmd::create(
            scene_.project->timeline(),
            std::vector<std::shared_ptr<Media const>>{media, anyMedia()});
      default: {
        auto const clones = CloneInsertMediasCmd::create(near);
        std::shared_ptr<Track const> const track = anyTrack();
        if (track != nullptr && media != nullptr) {
          clones->addMapping(track, media);
        }
        return clones;
      }
    }
  }

  // A copy or cut of a range or a selection to the clipboard, a clipping put or inserted at a
  // time, an asset of one or two media placed back as a group on a generic track, a frame
  // extension of a media (refused for any media without a source), a source loaded or unloaded,
  // or copies of a source's media placed.
  std::shared_ptr<Command> placing() {
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    std::shared_ptr<Media const> const media = anyMedia();
    OrvTime const near =
        media != nullptr ? shifted(media->trackRange().start, between(-10, 60)) : between(0, 1500);
    std::vector<std::shared_ptr<Media const>> const selection{media, anyMedia()};
    switch (below(11)) {
      case 0: {
        auto copy =
            CopyRangeClippingCmd::create(timeline, Range<OrvTime>(near, between(1, 120)), "range");
        copy->addTrack(anyTrack());
        copied_ = [copy] { return copy->clipping(); };
        return copy;
      }
      case 1: {
        auto copy = CopySelectClippingCmd::create(timeline, selection, "selection");
        copied_ = [copy] { return copy->clipping(); };
        return copy;
      }
      case 2: {
        auto cut = CutSelectClippingCmd::create(timeline, selection, "cut");
        copied_ = [cut] { return cut->clipping(); };
        return cut;
      }
      case 3:
      case 4: {
        std::shared_ptr<Clipping> const clipping = copied_ ? copied_() : nullptr;
        if (clipping == nullptr) {
          return CopySelectClippingCmd::create(timeline, selection, "selection");
        }
        if (below(2) == 0) {
          return PutClippingCmd::create(clipping, between(0, 1600));
        }
        return InsertClippingCmd::create(clipping, between(0, 1600));
      }
      case 5:
      case 10: {
        std::shared_ptr<Mixer> const generic = timeline->mixer("generic");
        std::shared_ptr<Track const> const track =
            generic != nullptr && generic->numTracks() > 0
                ? generic->trackAtIndex(static_cast<unsigned int>(below(generic->numTracks())))
                : anyTrack();
        // Anywhere, where it may collide, or past every media of the track, where it does not,
        // unless one ends so late that the asset's range would not fit there.
        OrvTime start = between(0, 1600);
        if (below(2) == 0) {
          OrvTime end = 0;
          auto const medias = track->allMedias();
          for (auto const& each : *medias) {
            end = std::max(end, endOf(each->trackRange()));
          }
          start = end < kLargest / 2 ? std::max(start, end + 10) : start;
        }
        try {
          auto const asset = ProjectAsset::create(
              scene_.project, scene_.project,
              below(2) == 0 ? std::vector<std::shared_ptr<Media const>>{media} : selection);
          return AddProjectAssetToTrackAsGroupCmd::create(asset, track, start,
                                                          scene_.project->sourceBin());
        } catch (std::exception const&) {
          // No media, media on no track or on two mixers, or copies that collide: no asset; a
          // copy in its place.
          return CopySelectClippingCmd::create(timeline, selection, "selection");
        }
      }
      case 6: {
        auto const visual = std::dynamic_pointer_cast<VisualMedia const>(media);
        OrvTime const edge = media != nullptr ? media->trackRange().start : 0;
        return ExtendFrameCmd::create(visual, edge, between(-30, 30));
      }
      case 7:
        return sourcing();
      case 8: {
        std::shared_ptr<Media const> const copy = fileMedia();
        if (copy == nullptr) {
          return sourcing();
        }
        return AddMediaCmd::create(anyTrack(), copy, between(0, 1500));
      }
      default: {
        std::shared_ptr<Source const> const source = anySource();
        if (source == nullptr) {
          return sourcing();
        }
        auto const placement =
            AddSourceCmd::create(source, between(0, 1600), Range<OrvTime>(0, 300));
        std::shared_ptr<Timeline const> const own = source->timeline();
        // Each map to a track of the timeline of the same kind, drawn among all of them.
        if (own->visualMixer() != nullptr && below(4) != 0) {
          if (auto const dest = std::dynamic_pointer_cast<AbstractVisualTrack const>(anyTrack())) {
            placement->addTrackMap(own->visualMixer()->trackAtIndex(0), dest);
          }
        }
        if (own->audioMixer() != nullptr && below(4) != 0) {
          if (auto const dest = std::dynamic_pointer_cast<AudioTrack const>(anyTrack())) {
            placement->addTrackMap(own->audioMixer()->trackAtIndex(0), dest);
          }
        }
        return placement;
      }
    }
  }

  // A source loaded by its file's name (one the loader does not know now and then), loaded
  // again from a source made before (held by the bin or not), or unloaded (now and then one the
  // bin lacks, or none). The bin keeps a few entries: past three, a source is unloaded.
  std::shared_ptr<Command> sourcing() {
    std::vector<std::shared_ptr<Source const>> const bin = binSources();
    if (bin.size() >= 3 || (!bin.empty() && below(3) == 0)) {
      if (below(20) == 0) {
        return UnloadSourceCmd::create(nullptr);
      }
      return UnloadSourceCmd::create(
          below(6) == 0 || bin.empty() ? anySource() : bin[below(static_cast<int>(bin.size()))]);
    }
    if (sources_.empty() || below(3) != 0) {
      return LoadSourceCmd::create(below(8) == 0 ? std::string("gone.avi") : kFiles[below(2)]);
    }
    return LoadSourceCmd::create(anySource());
  }

  // The sources in the project's bin now, in order; each is remembered.
  std::vector<std::shared_ptr<Source const>> binSources() {
    std::vector<std::shared_ptr<Source const>> bin;
    SourceBin const& reader = *scene_.project->sourceBin();
    for (auto source = reader.begin(), end = reader.end(); source != end; ++source) {
      bin.push_back(*source);
    }
    for (auto const& source : bin) {
      if (knownSourceSet_.insert(source.get()).second) {
        sources_.push_back(source);
      }
    }
    return bin;
  }

  // A source loaded at some time, in the bin or not; empty while none was.
  std::shared_ptr<Source const> anySource() {
    binSources();
    return sources_.empty() ? nullptr : sources_[below(static_cast<int>(sources_.size()))];
  }

  // A copy of a remembered source's picture or sound, or a unified media of both; empty while
  // no source was loaded.
  std::shared_ptr<Media const> fileMedia() {
    std::shared_ptr<Source const> const source = anySource();
    if (source == nullptr) {
      return nullptr;
    }
    auto const picture =
        std::dynamic_pointer_cast<VisualMedia>(sharedClone(source->mediaForTrackNumber(0)));
    auto const sound =
        std::dynamic_pointer_cast<AudioMedia>(sharedClone(source->mediaForTrackNumber(1)));
    std::shared_ptr<Media const> media;
    switch (below(3)) {
      case 0:
        media = picture;
        break;
      case 1:
        media = sound;
        break;
      default:
        media = std::make_shared<UnifiedMedia>(sound, picture, scene_.project, true);
        break;
    }
    made_.push_back(media);
    return media;
  }

  // A command that makes, removes or reorders tracks or mixers.
  std::shared_ptr<Command> structure() {
    drewStructure_ = true;
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    switch (below(13)) {
      case 0:
        return NewVisualTrackCmd::create(anyIndex(timeline->visualMixer()));
      case 1:
        return NewImageTrackCmd::create(anyIndex(timeline->visualMixer()));
      case 2:
        return NewAudioTrackCmd::create(anyIndex(timeline->audioMixer()));
      case 3: {
        auto const mixer = anyMixer();
        return NewTrackCmd<Mixer, Track>::create(mixer, anyIndex(mixer));
      }
      case 4:
      case 5: {
        // The generic mixer keeps two tracks, the only kind that takes groups, unified media and
        // captions, so that those stay in the sequence whatever else is removed: in place of
        // taking one of its last two, another is added.
        std::shared_ptr<Track const> const track = anyTrack();
        std::shared_ptr<Mixer> const generic = timeline->mixer("generic");
        if (track != nullptr && generic != nullptr && track->parentMixer().lock() == generic &&
            generic->numTracks() <= 2) {
          return NewTrackCmd<Mixer, Track>::create(generic, -1);
        }
        return RemoveTrackCmd<Track>::create(track);
      }
      case 6:
      case 7: {
        auto const first = anyTrack();
        std::shared_ptr<Mixer const> mixer =
            first != nullptr ? first->parentMixer().lock() : nullptr;
        return SwapTrackOrderCmd::create(mixer, first, below(3) == 0 ? first : anyTrack());
      }
      case 8: {
        static char const* const names[] = {"b-roll", "main", "notes"};
        return NewMixerCmd::create(names[below(3)]);
      }
      case 9:
        return RemoveMixerCmd<VisualMixer>::create();
      case 10:
        return RemoveMixerCmd<AudioMixer>::create();
      case 11:
        return NewVisualMixerCmd::create(static_cast<float>(between(1, 4) * 320),
                                         static_cast<float>(between(1, 4) * 240));
      default:
        return NewAudioMixerCmd::create(below(2) == 0 ? 44100 : 48000, 16,
                                        static_cast<unsigned>(between(1, 2)));
    }
  }

  // A grouping of one to three media: mostly of the media on the generic mixer's tracks, now and
  // then of any media or on any mixer.
  std::shared_ptr<Command> grouping() {
    std::shared_ptr<Mixer> const mixer =
        below(4) != 0 ? scene_.project->timeline()->mixer("generic") : anyMixer();
    std::vector<std::shared_ptr<Media const>> candidates;
    if (mixer != nullptr) {
      auto const medias = mixer->allMedias();
      candidates.assign(medias->begin(), medias->end());
    }
    auto const command = GroupCmd::create(mixer);
    for (int count = 1 + below(3); count > 0; --count) {
      std::shared_ptr<Media const> const media =
          candidates.empty() || below(8) == 0
              ? anyMedia()
              : candidates[below(static_cast<int>(candidates.size()))];
      if (std::find(command->media().begin(), command->media().end(), media) ==
          command->media().end()) {
        command->addMedia(media);
      }
    }
    return command;
  }

  // The ungrouping of a group on a track, with the mixer of that track, and no track filter, one
  // that rejects a track or one that rejects every track; now and then of a group on no track,
  // of another media or on another mixer. Mostly a grouping while no group lies on a track.
  std::shared_ptr<Command> ungrouping() {
    std::vector<std::shared_ptr<Group const>> groups;
    for (auto const& track : currentTracks()) {
      auto const medias = track->allMedias();
      for (auto const& media : *medias) {
        if (auto group = std::dynamic_pointer_cast<Group const>(media)) {
          groups.push_back(std::move(group));
        }
      }
    }
    if (groups.empty() && below(4) != 0) {
      return grouping();
    }
    std::shared_ptr<Group const> const group =
        !groups.empty() && below(8) != 0 ? groups[below(static_cast<int>(groups.size()))]
                                         : std::dynamic_pointer_cast<Group const>(anyMedia());
    std::shared_ptr<Track const> const track =
        group != nullptr ? group->parentTrack().lock() : nullptr;
    std::shared_ptr<Mixer const> const mixer = track != nullptr && below(10) != 0
                                                   ? track->parentMixer().lock()
                                                   : std::shared_ptr<Mixer const>(anyMixer());
    UnGroupCmd::TrackFilter filter;
    switch (below(3)) {
      case 0:
        break;
      case 1: {
        std::shared_ptr<Track const> const rejected = anyTrack();
        filter = [rejected](std::shared_ptr<Track const> const& each) { return each != rejected; };
        break;
      }
      default:
        filter = [](std::shared_ptr<Track const> const&) { return false; };
        break;
    }
    return UnGroupCmd::create(mixer, group, std::move(filter));
  }

  // A command that edits a media's effects (a unified media's too, whose "effectIndex" entries
  // an insertion and a removal change), its edge modifications and their lengths, its links,
  // or a callout's tree.
  std::shared_ptr<Command> decoration() {
    drewDecoration_ = true;
    std::shared_ptr<Media const> const media = anyMedia();
    static char const* const groups[] = {"fade", "slide"};
    std::string const group = groups[below(2)];
    switch (below(17)) {
      case 12:
      case 13:
        return treeEdit();
      case 0:
      case 1:
        return AddEffectCmd::create(media, freshEffect());
      case 2:
        return InsertEffectCmd::create(media, freshEffect(),
                                       static_cast<int>(between(-1, media->numEffects() + 1)));
      case 3:
        return RemoveEffectCmd::create(media, anyEffectOf(media));
      case 4:
        return SwapEffectOrderCmd::create(media, static_cast<int>(between(-1, media->numEffects())),
                                          static_cast<int>(between(0, media->numEffects())));
      case 5:
        return ChangeEffectParameterRangeCmd::create(
            anyEffectOf(media),
            Range<RationalTime>(RationalTime(between(-5, 20)), RationalTime(between(0, 40), 2)));
      case 6: {
        bool const left = below(2) == 0;
        // Now and then to a group the media holds only on the other edge: listed by the edge
        // it is on, the groups change their order, and the undo gives it back.
        std::string target = group;
        if (std::uniform_int_distribution<int>(0, 1)(ordering_) == 0) {
          std::shared_ptr<std::vector<std::string> const> const names = media->edgeModGroupNames();
          for (std::string const& name : *names) {
            bool const onLeft = !media->leftEdgeModifications(name).empty();
            bool const onRight = !media->rightEdgeModifications(name).empty();
            if (left ? onRight && !onLeft : onLeft && !onRight) {
              target = name;
            }
          }
        }
        return left ? std::shared_ptr<Command>(AddLeftEdgeModCmd::create(
                          media, target, EdgeModification(anyParameterOf(media), FadeInFunc())))
                    : AddRightEdgeModCmd::create(
                          media, target, EdgeModification(anyParameterOf(media), RotateFunc(1)));
      }
      case 7:
        return below(2) == 0 ? std::shared_ptr<Command>(RemoveLeftEdgeModCmd::create(
                                   media, group, anyParameterOf(media)))
                             : RemoveRightEdgeModCmd::create(media, group, anyParameterOf(media));
      case 14: {
        SafeRational const offset(between(-30, 30), static_cast<OrvTime>(1 + below(3)));
        return below(2) == 0
                   ? std::shared_ptr<Command>(MoveLeftEdgeModCmd::create(media, group, offset))
                   : MoveRightEdgeModCmd::create(media, group, offset);
      }
      case 15:
        return EdgeModCloneCmd::create(media);
      case 8:
        return LinkCmd::create(media, anyMedia());
      case 9:
        return AddLinkCmd::create(media, anyMedia());
      case 10: {
        std::vector<std::shared_ptr<Media const>> const linked = linksOf(media);
        return RemoveLinkCmd::create(media, linked.empty() || below(6) == 0
                                                ? anyMedia()
                                                : linked[below(static_cast<int>(linked.size()))]);
      }
      default:
        return UnlinkCmd::create(media);
    }
  }

  // A node added to a callout's tree (a new one, one the tree already lists, now and then the
  // root under itself) or a child removed at any place (now and then a node that is no child).
  std::shared_ptr<Command> treeEdit() {
    refcount_ptr<VectorNode> const& root = trees_[below(static_cast<int>(trees_.size()))];
    VectorNode::Children const children = root->children();
    auto const listed = [&] { return children[below(static_cast<int>(children.size()))]; };
    if (below(2) == 0) {
      refcount_ptr<VectorNode> child;
      if (below(8) == 0) {
        child = root;
      } else if (!children.empty() && below(3) == 0) {
        child = listed();
      } else {
        child =
            refcount_ptr<VectorNode>(VectorNode::create(scene_.project, "rect", std::string("r")));
      }
      return AddVectorNodeChildCmd::create(root, child);
    }
    refcount_ptr<VectorNode> const child =
        children.empty() || below(8) == 0
            ? refcount_ptr<VectorNode>(VectorNode::create(scene_.project, "ellipse", std::string()))
            : listed();
    return RemoveVectorNodeChildCmd::create(root, child);
  }

  std::shared_ptr<Effect const> freshEffect() const {
    return std::make_shared<testing::FakeEffect>("Glow", scene_.project);
  }

  // One of the media's effects, now and then one it does not hold, or none.
  std::shared_ptr<Effect const> anyEffectOf(std::shared_ptr<Media const> const& media) {
    int const count = media->numEffects();
    if (count == 0 || below(8) == 0) {
      return below(4) == 0 ? nullptr : freshEffect();
    }
    return media->effectAtIndex(below(count));
  }

  // One of the media's opacity, first two translation dimensions and volume, so that an edge's
  // list holds several modifications; none for a media that has none of them.
  std::shared_ptr<Parameter<double> const> anyParameterOf(
      std::shared_ptr<Media const> const& media) {
    std::vector<std::shared_ptr<Parameter<double> const>> parameters;
    if (auto const visual = std::dynamic_pointer_cast<VisualMedia const>(media)) {
      parameters.push_back(visual->opacity());
      parameters.push_back(visual->translation()->at(0));
      parameters.push_back(visual->translation()->at(1));
    }
    if (auto const audio = std::dynamic_pointer_cast<AudioMedia const>(media)) {
      parameters.push_back(audio->volume());
    }
    return parameters.empty() ? nullptr : parameters[below(static_cast<int>(parameters.size()))];
  }

  static std::vector<std::shared_ptr<Media const>> linksOf(
      std::shared_ptr<Media const> const& media) {
    std::vector<std::shared_ptr<Media const>> links;
    Media const& reader = *media;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      if (auto linked = link->lock()) {
        links.push_back(std::move(linked));
      }
    }
    return links;
  }

  // ---- What a careless or hostile host asks

  // A time at or near either end of the 64-bit range, half of either, or one unit either way.
  OrvTime extremeTime() {
    static OrvTime const times[] = {kSmallest,     kSmallest + 1, kLargest, kLargest - 1,
                                    kSmallest / 2, kLargest / 2,  1,        -1};
    return times[below(8)];
  }

  // One of the media's edits through a parentless editor, made when called.
  std::function<void()> parentlessEdit(std::shared_ptr<Media> media) {
    OrvTime const offset = below(2) == 0 ? extremeTime() : between(-50, 50);
    switch (below(7)) {
      case 0:
        return [media, offset] { ParentlessMediaEditor(media).move(offset); };
      case 1:
        return [media, offset] { ParentlessMediaEditor(media).trimStart(offset); };
      case 2:
        return [media, offset] { ParentlessMediaEditor(media).trimEnd(offset); };
      case 3:
        return [media, offset] { ParentlessMediaEditor(media).setTrackStart(offset); };
      case 4:
        return [media] { ParentlessMediaEditor(media).stretch(2.5); };
      case 5:
        return [media] { ParentlessMediaEditor(media).rationalStretch(SafeRational(3, 7)); };
      default:
        return [media] { ParentlessMediaEditor(media).restoreState(media->defaultState()); };
    }
  }

  Draw hostile() {
    std::vector<Placed> const placed = everyPlaced();
    switch (below(15)) {
      case 0:
        if (!placed.empty()) {
          Placed const& target = placed[below(static_cast<int>(placed.size()))];
          return std::move(Draw::call("a parentless edit of a placed media",
                                      parentlessEdit(std::const_pointer_cast<Media>(target.media)),
                                      {kParented}))
              .about(target.media);
        }
        break;
      case 1:
        if (std::optional<Draw> draw = halfEdit(placed)) {
          return std::move(*draw);
        }
        break;
      case 2:
        if (std::optional<Draw> draw = halfSwap(placed)) {
          return std::move(*draw);
        }
        break;
      case 3:
        if (std::optional<Draw> draw = groupIntoItself(placed)) {
          return std::move(*draw);
        }
        break;
      case 4:
        return emptyMedia();
      case 5:
        return impossibleLength();
      case 6:
        return approximated();
      case 7:
        return overflowingPair();
      case 8:
        return foreign();
      case 9:
        if (std::optional<Draw> draw = tooDeep(placed)) {
          return std::move(*draw);
        }
        break;
      case 10:
        return halvesApart();
      case 11:
        if (std::optional<Draw> draw = forgedSnapshot(placed)) {
          return std::move(*draw);
        }
        break;
      case 12:
        if (std::optional<Draw> draw = backAfterItsSourceLeft(placed)) {
          return std::move(*draw);
        }
        break;
      case 13:
        return foreignWithin(placed);
      default:
        break;
    }
    return Draw::of(extreme());
  }

  // A track or a mixer a host's command puts onto the timeline after a source it draws on left
  // the bin: a track taken off, or a new one holding a copy of such a source's picture or sound
  // (alone, in a group or in a unified media), put into a mixer of the timeline or the own mixer
  // of a group placed there; a mixer taken off, or a new one holding such a track, registered
  // under a name or made the visual or audio mixer. The add-media guard refuses each before
  // anything the timeline would refuse. While every source loaded so far is in the bin, one that
  // nothing on the timeline shows leaves it in the middle of a few steps: a track holding a copy
  // is made, filled and taken off by commands, or a mixer holding one is registered and taken
  // off by a host, before the source is unloaded; then it comes back. Without such a source, a
  // new track or mixer draws on a source the bin never held.
  std::optional<Draw> backAfterItsSourceLeft(std::vector<Placed> const& placed) {
    std::shared_ptr<SourceBin const> const bin = scene_.project->sourceBin();
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    std::vector<std::shared_ptr<Source const>> gone;
    // In the bin once and shown nowhere: an unload takes it out.
    std::vector<std::shared_ptr<Source const>> leaving;
    for (auto const& source : sources_) {
      if (!bin->hasSource(source)) {
        gone.push_back(source);
      } else if (std::count(bin->begin(), bin->end(), source) == 1 &&
                 !timeline->hasInstanceOf(source)) {
        leaving.push_back(source);
      }
    }
    ++backAfterSourceLeft_;
    if (!gone.empty()) {
      // Taken off, what the guard refuses now.
      return backOnto(gone, placed, [&bin](Track const& track) {
        RealGuard const guard;
        auto const medias = track.allMedias();
        return std::any_of(medias->begin(), medias->end(), [&](auto const& media) {
          try {
            guard.check(bin, media);
            return false;
          } catch (OrvantaException const&) {
            return true;
          }
        });
      });
    }
    if (leaving.empty()) {
      // A source of the project's files the bin never held stands for one that left.
      std::shared_ptr<Source const> const never = testing::statsSource(
          scene_.project, {testing::videoTrack({0, 90}), testing::audioTrack({0, 90}, 2)},
          "never.avi");
      return backOnto({never}, placed, [](Track const&) { return false; });
    }
    std::shared_ptr<Source const> const source = leaving[below(static_cast<int>(leaving.size()))];
    if (below(2) == 0) {
      auto const made = NewTrackCmd<Mixer, Track>::create(timeline->mixer("generic"), -1);
      std::shared_ptr<Media> const media = copyOf(source, Holder::generic);
      std::shared_ptr<Mixer const> const into = anyMixerWithin(placed);
      int const index = anyIndex(into);
      queued_.push_back(
          Draw::built([made, media] { return AddMediaCmd::create(made->track(), media, 0); }));
      queued_.push_back(
          Draw::built([made] { return RemoveTrackCmd<Track>::create(made->track()); }));
      queued_.push_back(Draw::of(UnloadSourceCmd::create(source)));
      queued_.push_back(Draw::built([made, into, index] {
                          return testing::puttingTrack(into, made->track(), index);
                        }).refused({kForeignSource}));
      return Draw::of(made);
    }
    auto const mixer = GenericMixer::create(scene_.project);
    mixer->addTrack(holdingCopyOf(source, GenericTrack::create(scene_.project)), -1);
    std::string const name = "returning " + std::to_string(backAfterSourceLeft_);
    queued_.push_back(Draw::of(testing::takingOffMixer(name, mixer)));
    queued_.push_back(Draw::of(UnloadSourceCmd::create(source)));
    queued_.push_back(
        Draw::of(testing::registeringMixer(name, mixer, false)).refused({kForeignSource}));
    return Draw::of(testing::registeringMixer(name, mixer, false));
  }

  // A host's command that puts onto the timeline a track or a mixer the guard refuses: now and
  // then one taken off with a track that `refused` says so of, otherwise a new one drawing on
  // one of `gone`.
  template <typename Refused>
  Draw backOnto(std::vector<std::shared_ptr<Source const>> const& gone,
                std::vector<Placed> const& placed, Refused const& refused) {
    std::shared_ptr<InternalProject> const project = scene_.project;
    auto const anyGone = [&] { return gone[below(static_cast<int>(gone.size()))]; };
    // A new track of the kind `kind` names (visual, audio, generic) holding a copy of a media of
    // one of `gone`.
    auto const newTrackHolding = [&](int kind) -> std::shared_ptr<Track> {
      switch (kind) {
        case 0:
          return holdingCopyOf(anyGone(), VisualTrack::create(project));
        case 1:
          return holdingCopyOf(anyGone(), AudioTrack::create(project));
        default:
          return holdingCopyOf(anyGone(), GenericTrack::create(project));
      }
    };
    if (below(2) == 0) {
      std::vector<std::shared_ptr<Mixer>> candidates;
      for (auto const& known : knownMixers_) {
        Mixer const& reader = *known;
        bool refusing = false;
        for (auto track = reader.trackBegin(), end = reader.trackEnd(); track != end; ++track) {
          refusing = refusing || refused(**track);
        }
        if (refusing && !project->timeline()->holdsMixer(reader)) {
          candidates.push_back(known);
        }
      }
      std::shared_ptr<Mixer> mixer;
      if (!candidates.empty() && below(2) == 0) {
        mixer = candidates[below(static_cast<int>(candidates.size()))];
      } else {
        int const kind = below(3);
        if (kind == 0) {
          mixer = VisualMixer::create(640, 480, project);
        } else if (kind == 1) {
          mixer = AudioMixer::create(48000, 16, 2, project);
        } else {
          mixer = GenericMixer::create(project);
        }
        mixer->addTrack(newTrackHolding(kind), -1);
      }
      static char const* const names[] = {"b-roll", "main", "notes", "extra"};
      return Draw::of(testing::registeringMixer(names[below(4)], mixer, below(2) == 0))
          .refused({kForeignSource});
    }
    std::vector<std::shared_ptr<Track>> candidates;
    for (auto const& known : known_) {
      if (known->parentMixer().expired() && refused(*known)) {
        candidates.push_back(std::const_pointer_cast<Track>(known));
      }
    }
    std::shared_ptr<Track> const track =
        !candidates.empty() && below(2) == 0
            ? candidates[below(static_cast<int>(candidates.size()))]
            : newTrackHolding(below(3));
    std::shared_ptr<Mixer const> const into = anyMixerWithin(placed);
    return Draw::of(testing::puttingTrack(into, track, anyIndex(into))).refused({kForeignSource});
  }

  // A mixer of the timeline, or the own mixer of a group of `placed`.
  std::shared_ptr<Mixer const> anyMixerWithin(std::vector<Placed> const& placed) {
    std::vector<std::shared_ptr<Mixer const>> mixers;
    for (auto const& mixer : currentMixers()) {
      mixers.push_back(mixer);
    }
    for (Placed const& each : placed) {
      if (auto const* const group = dynamic_cast<Group const*>(each.media.get())) {
        mixers.push_back(group->mixer());
      }
    }
    return mixers[below(static_cast<int>(mixers.size()))];
  }

  // The kinds of track a copy of a source's media is made for.
  enum class Holder { visual, audio, generic };

  // A copy of `source`'s picture or sound that a track of the `holder` kind takes: on a generic
  // track now and then inside a group, or both in a unified media.
  std::shared_ptr<Media> copyOf(std::shared_ptr<Source const> const& source, Holder holder) {
    auto const picture =
        std::dynamic_pointer_cast<VisualMedia>(sharedClone(source->mediaForTrackNumber(0)));
    auto const sound =
        std::dynamic_pointer_cast<AudioMedia>(sharedClone(source->mediaForTrackNumber(1)));
    switch (holder) {
      case Holder::visual:
        return picture;
      case Holder::audio:
        return sound;
      case Holder::generic:
        break;
    }
    switch (below(3)) {
      case 0:
        return std::make_shared<UnifiedMedia>(sound, picture, scene_.project, true);
      case 1: {
        auto const group = Group::create(picture->trackRange(), scene_.project);
        group->mixer()->newTrack<GenericTrack>(-1)->addMedia(picture, 0);
        return group;
      }
      default:
        return below(2) == 0 ? std::shared_ptr<Media>(picture) : sound;
    }
  }

  // `track` holding, at 0, a copy of `source`'s media that it takes.
  std::shared_ptr<Track> holdingCopyOf(std::shared_ptr<Source const> const& source,
                                       std::shared_ptr<Track> track) {
    Holder const holder = dynamic_cast<AudioTrack const*>(track.get()) != nullptr ? Holder::audio
                          : dynamic_cast<GenericTrack const*>(track.get()) != nullptr
                              ? Holder::generic
                              : Holder::visual;
    track->addMedia(copyOf(source, holder), 0);
    return track;
  }

  // A unified media whose picture starts later than its sound, placed by a command, which puts
  // both halves at its start.
  Draw halvesApart() {
    std::shared_ptr<UnifiedMedia> const media = unified(between(1, 80), between(1, 30));
    made_.push_back(media);
    return std::move(Draw::of(AddMediaCmd::create(genericTrack(), media, between(0, 1500))))
        .about(media);
  }

  // A timing snapshot a host forged, restored on a placed media by the project or its track: of
  // a negative duration, past the largest time, or moved to run one unit into the next media of
  // the track; for a unified media, its halves' part snapshots so, or one half's range
  // started later or made longer than the other's. Now and then one of a negative duration, or
  // of halves of different lengths, restored on a media on no track through its editor. Each is
  // refused.
  std::optional<Draw> forgedSnapshot(std::vector<Placed> const& placed) {
    std::vector<std::string> const refusals = {
        "invalid media duration", "invalid media range",
        "media track range ends past the largest time", "Collision exception.",
        "the halves of a unified media must share one track range"};
    if (placed.empty() || below(5) == 0) {
      std::vector<std::shared_ptr<Media>> loose;
      for (std::shared_ptr<Media const> const& media : made_) {
        if (media->parentTrack().expired() && media->enclosingMedia() == nullptr) {
          loose.push_back(std::const_pointer_cast<Media>(media));
        }
      }
      if (loose.empty()) {
        return std::nullopt;
      }
      std::shared_ptr<Media> const media = loose[below(static_cast<int>(loose.size()))];
      std::shared_ptr<MediaState> const state = media->state();
      if (auto* const unified = withPlainHalves(*state);
          unified && unified->visualState()->trackRange().duration > 1 && below(2) == 0) {
        shorten(
            *unified->visualState(),
            between(1, std::min<OrvTime>(30, unified->visualState()->trackRange().duration - 1)));
        return Draw::call("a forged snapshot whose halves differ in length, on a media on no track",
                          [media, state] { ParentlessMediaEditor(media).restoreState(state); },
                          {"the halves of a unified media must share one track range"});
      }
      forge(*state, Range<OrvTime>(0, -between(1, 50)));
      return Draw::call("a forged snapshot restored on a media on no track",
                        [media, state] { ParentlessMediaEditor(media).restoreState(state); },
                        {"invalid media duration"});
    }
    Placed const& target = placed[below(static_cast<int>(placed.size()))];
    Range<OrvTime> const range = target.media->trackRange();
    Range<OrvTime> forgedRange(range.start, -between(1, 50));
    std::string what = "a forged snapshot of a negative duration";
    if (below(3) == 0) {
      forgedRange = Range<OrvTime>(kLargest - between(0, 50), 100);
      what = "a forged snapshot past the largest time";
    } else if (auto const next = nextOnTrack(*target.track, range); next && below(2) == 0) {
      forgedRange = Range<OrvTime>(shifted(*next, 1 - range.duration), range.duration);
      what = "a forged snapshot moved into the next media";
    }
    std::shared_ptr<MediaState> const state = target.media->state();
    forge(*state, forgedRange);
    if (auto* const unified = withPlainHalves(*state); unified && below(3) == 0) {
      unified->audioState()->setTrackRange(range);
      unified->visualState()->setTrackRange(range);
      if (range.duration > 1 && below(2) == 0) {
        shorten(*unified->visualState(), between(1, std::min<OrvTime>(30, range.duration - 1)));
      } else {
        unified->visualState()->setTrackRange(
            Range<OrvTime>(range.start + between(1, 30), range.duration));
      }
      what = "a forged snapshot whose halves differ";
    }
    auto const media = std::const_pointer_cast<Media>(target.media);
    if (below(2) == 0) {
      return std::move(Draw::call(
                           what + ", restored by the project",
                           [project = scene_.project, media, state] {
                             ProjectWriter::Claim const writer;
                             project->restoreMediaState(media, state);
                           },
                           refusals))
          .about(target.media);
    }
    return std::move(Draw::call(
                         what + ", restored on its track",
                         [track = std::const_pointer_cast<Track>(target.track), media, state] {
                           track->restoreMediaState(media, state);
                         },
                         refusals))
        .about(target.media);
  }

  // `state` as a unified media's snapshot whose part snapshots are not unified in turn (each
  // half takes its range from its own); null otherwise.
  static UMediaState* withPlainHalves(MediaState& state) {
    auto* const unified = dynamic_cast<UMediaState*>(&state);
    if (unified == nullptr || dynamic_cast<UMediaState*>(unified->audioState().get()) != nullptr ||
        dynamic_cast<UMediaState*>(unified->visualState().get()) != nullptr) {
      return nullptr;
    }
    return unified;
  }

  // Shortens the track range of the plain snapshot `state` by `by` at its end, and its media range
  // with it at the scalar, so that a source takes it.
  static void shorten(MediaState& state, OrvTime by) {
    Range<OrvTime> const range = state.trackRange();
    state.setTrackRange(Range<OrvTime>(range.start, range.duration - by));
    Range<SafeRational> media = state.mediaRange();
    media.duration = SafeRational(range.duration - by) / state.scalar();
    state.setMediaRange(media);
  }

  // Gives `state` the track range `range`; a unified media's snapshot, both its part snapshots.
  static void forge(MediaState& state, Range<OrvTime> const& range) {
    if (auto* const unified = dynamic_cast<UMediaState*>(&state)) {
      unified->audioState()->setTrackRange(range);
      unified->visualState()->setTrackRange(range);
    } else {
      state.setTrackRange(range);
    }
  }

  // The start of the first media of positive duration on `track` that starts at or after the end
  // of `range`; none when there is none or `range` is empty.
  static std::optional<OrvTime> nextOnTrack(Track const& track, Range<OrvTime> const& range) {
    auto const medias = track.allMedias();
    for (std::shared_ptr<Media const> const& media : *medias) {
      Range<OrvTime> const other = media->trackRange();
      if (other.start >= endOf(range) && other.duration > 0 && range.duration > 0) {
        return other.start;
      }
    }
    return std::nullopt;
  }

  // An edit of a half of a unified media, placed or made and never placed or taken off, kept
  // when the unified media was made or taken from it by a cast: by a parentless editor, by a trim
  // with no track, by the project's restoring of a timing, by a new unified media sharing it, or
  // by placing it on a track.
  std::optional<Draw> halfEdit(std::vector<Placed> const& placed) {
    std::vector<std::pair<std::shared_ptr<Media const>, std::shared_ptr<Media>>> halves;
    for (Placed const& each : placed) {
      for (std::shared_ptr<Media> const& half : halvesOf(each.media)) {
        halves.emplace_back(each.media, half);
      }
    }
    for (std::shared_ptr<Media const> const& media : made_) {
      if (media->parentTrack().expired()) {
        for (std::shared_ptr<Media> const& half : halvesOf(media)) {
          halves.emplace_back(media, half);
        }
      }
    }
    if (halves.empty()) {
      return std::nullopt;
    }
    auto const& chosen = halves[below(static_cast<int>(halves.size()))];
    std::shared_ptr<Media const> const unified = chosen.first;
    std::shared_ptr<Media> half = chosen.second;
    if (auto const kept = kept_.find(half.get()); kept != kept_.end() && below(2) == 0) {
      half = kept->second;
    }
    // A half is never edited on its own, whether its unified media lies on a track or not.
    std::string const partOf = unified->parentTrack().expired() ? kPartOfUnified : kPartOfPlaced;
    std::shared_ptr<InternalProject> const project = scene_.project;
    switch (below(6)) {
      case 0:
        return std::move(Draw::call("a parentless edit of a half of a unified media",
                                    parentlessEdit(half), {partOf}))
            .about(unified);
      case 1: {
        OrvTime const offset = between(-20, 20);
        return std::move(Draw::of(below(2) == 0 ? std::shared_ptr<Command>(
                                                      TrimStartCmd::create(nullptr, half, offset))
                                                : TrimEndCmd::create(nullptr, half, offset))
                             .refused({partOf}))
            .about(unified);
      }
      case 2:
        return std::move(Draw::call("the project's restoring of a half's timing",
                                    [project, half] {
                                      ProjectWriter::Claim const writer;
                                      project->restoreMediaState(half, half->defaultState());
                                    },
                                    {partOf}))
            .about(unified);
      case 3:
        return Draw::call("a new unified media sharing a half of another",
                          [this, half] {
                            if (auto const audio = std::dynamic_pointer_cast<AudioMedia>(half)) {
                              UnifiedMedia(audio, scene_.box(10), scene_.project, true);
                            } else {
                              UnifiedMedia(AudioTransition::create(10, scene_.project),
                                           std::dynamic_pointer_cast<VisualMedia>(half),
                                           scene_.project, true);
                            }
                          },
                          {"a half of a unified media cannot be a half of another"});
      default: {
        // Past every media of the track, so that no collision is found first; a track whose
        // media end near the largest time refuses the range first.
        std::shared_ptr<Track const> const track = genericTrack();
        OrvTime end = 0;
        auto const medias = track->allMedias();
        for (auto const& media : *medias) {
          end = std::max(end, endOf(media->trackRange()));
        }
        return std::move(Draw::of(AddMediaCmd::create(track, half, shifted(end, 10)))
                             .refused({kHalfOnTrack, kForeignSource,
                                       "media track range ends past the largest time"}))
            .about(unified);
      }
    }
  }

  // The halves of `media` when it is a unified media, cast to be edited; none otherwise.
  static std::vector<std::shared_ptr<Media>> halvesOf(std::shared_ptr<Media const> const& media) {
    std::vector<std::shared_ptr<Media>> halves;
    if (auto const* const unified = dynamic_cast<UnifiedMedia const*>(media.get())) {
      unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                                   std::shared_ptr<VisualMedia const> const& visual) {
        halves.push_back(std::const_pointer_cast<AudioMedia>(audio));
        halves.push_back(std::const_pointer_cast<VisualMedia>(visual));
      });
    }
    return halves;
  }

  // A placed unified media whose halves are edited or swapped while it hands them out: a half
  // edited there, or in a half's place a shorter or shifted one, one of another project, one of
  // a file not in the bin, a placed media, the unified media itself, a half of another unified
  // media, the group holding the unified media, or one media in both places.
  std::optional<Draw> halfSwap(std::vector<Placed> const& placed) {
    std::vector<Placed> unifieds;
    std::vector<std::shared_ptr<AudioMedia>> sounds;
    for (Placed const& each : placed) {
      if (dynamic_cast<UnifiedMedia const*>(each.media.get()) != nullptr) {
        unifieds.push_back(each);
      }
      if (auto const sound = std::dynamic_pointer_cast<AudioMedia const>(each.media)) {
        sounds.push_back(std::const_pointer_cast<AudioMedia>(sound));
      }
    }
    if (unifieds.empty()) {
      return std::nullopt;
    }
    Placed const& target = unifieds[below(static_cast<int>(unifieds.size()))];
    auto const unified = std::const_pointer_cast<UnifiedMedia>(
        std::dynamic_pointer_cast<UnifiedMedia const>(target.media));
    Range<OrvTime> const range = unified->trackRange();
    std::shared_ptr<InternalProject> const project = scene_.project;
    std::shared_ptr<AudioMedia> sound;
    std::shared_ptr<VisualMedia> picture;
    std::vector<std::string> refusals;
    std::string what;
    // The unified media whose half is swapped in, kept alive until then.
    std::shared_ptr<Media const> other;
    switch (below(9)) {
      case 0:
        return std::move(Draw::call("a half edited while the unified media hands it out",
                                    [unified] {
                                      unified->accessInternals(
                                          [](std::shared_ptr<AudioMedia>& audio,
                                             std::shared_ptr<VisualMedia>&) {
                                            ParentlessMediaEditor(audio).trimEnd(10);
                                          });
                                    },
                                    {kPartOfPlaced}))
            .about(target.media);
      case 1: {
        // Shorter by one unit, or as long but starting elsewhere.
        bool const shorter = range.duration > 1 && below(2) == 0;
        sound = AudioTransition::create(shorter ? range.duration - 1 : range.duration, project);
        ParentlessMediaEditor(sound).setTrackStart(shorter ? range.start : shifted(range.start, 5));
        refusals = {"a half swapped into a placed unified media must keep its track range"};
        what = "a shorter or shifted half swapped in";
        break;
      }
      case 2:
        // Theirs, or ours holding theirs.
        sound = below(2) == 0 ? std::dynamic_pointer_cast<AudioMedia>(holdingTheirs())
                              : AudioTransition::create(10, elsewhere_.scene.project);
        refusals = {"media doesn't belong to project"};
        what = "a half of another project swapped in";
        break;
      case 3:
        sound = std::make_shared<AMFile>(Range<OrvTime>(0, 100), 48000, 16, project,
                                         "elsewhere.wav", 1000, 0, 1, 0);
        refusals = {kForeignSource};
        what = "a half of a file not in the bin swapped in";
        break;
      case 4:
        sound = sounds[below(static_cast<int>(sounds.size()))];
        refusals = {kHalfOnTrack};
        what = "a placed media swapped in";
        break;
      case 5:
        sound = unified;
        refusals = {kHalfOnTrack};
        what = "the unified media swapped in as its own half";
        break;
      case 6: {
        other = this->unified(10);
        sound = std::dynamic_pointer_cast<AudioMedia>(halvesOf(other)[0]);
        refusals = {"a half of a unified media cannot be a half of another"};
        what = "a half of another unified media swapped in";
        break;
      }
      case 7:
        if (target.within == nullptr) {
          return std::nullopt;
        }
        picture = std::const_pointer_cast<Group>(target.within);
        refusals = {kHalfOnTrack};
        what = "the group holding the unified media swapped in";
        break;
      default: {
        auto const both = this->unified(10);
        sound = both;
        picture = both;
        refusals = {"the halves of a unified media must be two media"};
        what = "one media in both places";
        break;
      }
    }
    return std::move(Draw::call(
                         what,
                         [unified, sound, picture, other] {
                           unified->accessInternals([&](std::shared_ptr<AudioMedia>& audio,
                                                        std::shared_ptr<VisualMedia>& visual) {
                             if (sound != nullptr) {
                               audio = sound;
                             }
                             if (picture != nullptr) {
                               visual = picture;
                             }
                           });
                         },
                         std::move(refusals)))
        .about(target.media);
  }

  // A chain of groups at the nesting limit, or a unified media holding one a level shorter, put on
  // a track inside a placed group, by a command or by the track itself: a level too deep.
  std::optional<Draw> tooDeep(std::vector<Placed> const& placed) {
    std::vector<std::shared_ptr<Track const>> inside;
    for (Placed const& each : placed) {
      if (auto const* const group = dynamic_cast<Group const*>(each.media.get())) {
        tracksWithin(*group->mixer(), inside);
      }
    }
    if (inside.empty()) {
      return std::nullopt;
    }
    auto const onto =
        std::const_pointer_cast<Track>(inside[below(static_cast<int>(inside.size()))]);
    std::shared_ptr<Media> media =
        testing::nestedGroups(scene_.project, kMaxGroupNesting).outermost;
    if (below(2) == 0) {
      media = std::make_shared<UnifiedMedia>(
          AudioTransition::create(100, scene_.project),
          testing::nestedGroups(scene_.project, kMaxGroupNesting - 1).outermost, scene_.project,
          true);
    }
    OrvTime const at = between(0, 1500);
    if (below(2) == 0) {
      return Draw::call("a group too deep added by the track",
                        [onto, media, at] { onto->addMedia(media, at); }, {kTooDeep, kCollision});
    }
    return Draw::of(AddMediaCmd::create(onto, media, at)).refused({kTooDeep, kCollision});
  }

  // A group put on a track inside itself at any depth, by a command or by the track itself; a
  // track holding a group put into the group's mixer or one nested in it; a grouping, on the
  // group's own mixer, of a group and a media inside it; a group made here, nested, and put inside
  // itself, or a unified media whose picture is such a group.
  std::optional<Draw> groupIntoItself(std::vector<Placed> const& placed) {
    std::vector<Placed> groups;
    for (Placed const& each : placed) {
      if (dynamic_cast<Group const*>(each.media.get()) != nullptr) {
        groups.push_back(each);
      }
    }
    switch (below(5)) {
      case 0:
      case 1: {
        if (groups.empty()) {
          break;
        }
        auto const group = std::dynamic_pointer_cast<Group const>(
            groups[below(static_cast<int>(groups.size()))].media);
        std::vector<std::shared_ptr<Track const>> inside;
        tracksWithin(*group->mixer(), inside);
        if (inside.empty()) {
          break;
        }
        std::shared_ptr<Track const> const onto = inside[below(static_cast<int>(inside.size()))];
        // The group lies on a track, which the placing may find first, as it may find a
        // collision or a range past the largest time: refused all the same.
        if (below(2) == 0) {
          return Draw::of(AddMediaCmd::create(onto, group, between(0, 1500))).refused();
        }
        auto const track = std::const_pointer_cast<Track>(onto);
        auto const media = std::const_pointer_cast<Group>(group);
        return Draw::call("a group added to a track inside it",
                          [track, media] { track->addMedia(media, 5000); }, {});
      }
      case 2: {
        // A track taken off that holds a group, put back into that group's mixer or one inside.
        for (auto const& track : known_) {
          if (!track->parentMixer().expired()) {
            continue;
          }
          auto const medias = track->allMedias();
          for (auto const& media : *medias) {
            if (auto const group = std::dynamic_pointer_cast<Group const>(media)) {
              std::vector<std::shared_ptr<Mixer const>> mixers{group->mixer()};
              mixersWithin(*group->mixer(), mixers);
              std::shared_ptr<Mixer const> const into =
                  mixers[below(static_cast<int>(mixers.size()))];
              std::shared_ptr<InternalProject> const project = scene_.project;
              auto const held = std::const_pointer_cast<Track>(track);
              return Draw::call("a track holding a group put into the group",
                                [project, into, held] {
                                  ProjectWriter::Claim const writer;
                                  project->addTrack(into, held, -1);
                                },
                                {kGroupInItself});
            }
          }
        }
        break;
      }
      case 3: {
        if (groups.empty()) {
          break;
        }
        auto const group = std::dynamic_pointer_cast<Group const>(
            groups[below(static_cast<int>(groups.size()))].media);
        auto const command = GroupCmd::create(std::const_pointer_cast<Mixer>(group->mixer()));
        command->addMedia(group);
        auto const medias = group->mixer()->allMedias();
        if (!medias->empty()) {
          command->addMedia((*medias)[below(static_cast<int>(medias->size()))]);
        }
        // The new group goes onto the group's own track when that is free over the span, and is
        // refused where it would land on a track inside a group it takes in.
        return Draw::of(command);
      }
      default: {
        // Made here: an outer group holding a group, each with a track.
        auto const outer = Group::create(Range<OrvTime>(0, 40), scene_.project);
        auto const own = outer->mixer()->newTrack<GenericTrack>(-1);
        auto const inner = Group::create(Range<OrvTime>(0, 40), scene_.project);
        own->addMedia(inner, 0);
        auto const innermost = inner->mixer()->newTrack<GenericTrack>(-1);
        std::shared_ptr<Track const> const onto =
            below(2) == 0 ? std::shared_ptr<Track const>(own) : innermost;
        if (below(2) == 0) {
          auto const wrapped = std::make_shared<UnifiedMedia>(
              AudioTransition::create(40, scene_.project), outer, scene_.project, true);
          return Draw::of(AddMediaCmd::create(onto, wrapped, 100)).refused({kGroupInItself});
        }
        return Draw::of(AddMediaCmd::create(onto, outer, 100)).refused({kGroupInItself});
      }
    }
    return std::nullopt;
  }

  static void tracksWithin(Mixer const& mixer, std::vector<std::shared_ptr<Track const>>& tracks) {
    for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
      tracks.push_back(*track);
      auto const medias = (*track)->allMedias();
      for (auto const& media : *medias) {
        if (auto const* const group = dynamic_cast<Group const*>(media.get())) {
          tracksWithin(*group->mixer(), tracks);
        }
      }
    }
  }

  static void mixersWithin(Mixer const& mixer, std::vector<std::shared_ptr<Mixer const>>& mixers) {
    for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
      auto const medias = (*track)->allMedias();
      for (auto const& media : *medias) {
        if (auto const* const group = dynamic_cast<Group const*>(media.get())) {
          mixers.push_back(group->mixer());
          mixersWithin(*group->mixer(), mixers);
        }
      }
    }
  }

  // An empty media, alone or beside a real one, in a selection copied, cut or removed, in a
  // grouping, or in a copy's mapping.
  Draw emptyMedia() {
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    std::vector<std::shared_ptr<Media const>> selection{nullptr};
    if (below(2) == 0) {
      selection.insert(selection.begin() + below(2), anyMedia());
    }
    switch (below(6)) {
      case 0:
        return Draw::of(CopySelectClippingCmd::create(timeline, selection, "n"))
            .refused({kNullMedia});
      case 1:
        return Draw::of(CutSelectClippingCmd::create(timeline, selection, "n"))
            .refused({kNullMedia});
      case 2:
        return Draw::of(RemoveSelectMediaCmd::create(timeline, selection)).refused({kNullMedia});
      case 3: {
        std::shared_ptr<Mixer> const generic = timeline->mixer("generic");
        return Draw::built([generic, selection] {
                 auto const command = GroupCmd::create(generic);
                 for (auto const& media : selection) {
                   command->addMedia(media);
                 }
                 return command;
               })
            .refused({kNullMedia});
      }
      default: {
        std::shared_ptr<Track const> const track = genericTrack();
        OrvTime const time = between(0, 1500);
        bool const insert = below(2) == 0;
        return Draw::built([track, time, insert, selection]() -> std::shared_ptr<Command> {
                 auto const clones =
                     insert ? std::shared_ptr<CloneAddMediasCmd>(CloneInsertMediasCmd::create(time))
                            : CloneAddMediasCmd::create(time);
                 for (auto const& media : selection) {
                   clones->addMapping(track, media);
                 }
                 return clones;
               })
            .refused({kNullMedia});
      }
    }
  }

  // A media of every kind made with a negative length or the smallest time, or a callout or a
  // group whose range ends past the largest time: each is refused when made.
  Draw impossibleLength() {
    OrvTime const length = below(2) == 0 ? -between(1, 100) : kSmallest;
    std::shared_ptr<InternalProject> const project = scene_.project;
    CommandScene const& scene = scene_;
    Range<OrvTime> const range =
        below(2) == 0 ? Range<OrvTime>(0, length) : Range<OrvTime>(kLargest - 10, 100);
    switch (below(6)) {
      case 0:
        return Draw::call("a text box of a negative length",
                          [&scene, length] { scene.box(length); }, {});
      case 1:
        return Draw::call("a sound of a negative length",
                          [project, length] { AudioTransition::create(length, project); }, {});
      case 2: {
        bool const allowTrimOut = below(2) == 0;
        return Draw::call("a caption of a negative length",
                          [project, length, allowTrimOut] {
                            Caption::create("Line", CaptionData::Position(0), length, project,
                                            allowTrimOut);
                          },
                          {"invalid media duration"});
      }
      case 3:
        return Draw::call("a callout of an impossible range",
                          [project, range] {
                            std::unique_ptr<Callout> const made(Callout::create(range, project));
                          },
                          {});
      case 4:
        return Draw::call("a group of an impossible range",
                          [project, range] { Group::create(range, project); }, {});
      default:
        return Draw::call("a unified media of a sound of a negative length",
                          [this, length] { unified(length); }, {});
    }
  }

  // A caption free to be trimmed out, a unified media of a clip, or one of stills, placed and
  // then stretched by 7/3, so that later edits meet timings that are only approximated.
  Draw approximated() {
    std::shared_ptr<Media const> media;
    switch (below(3)) {
      case 0:
        media =
            Caption::create("Line", CaptionData::Position(0), between(1, 80), scene_.project, true);
        break;
      case 1:
        media = unified(between(1, 80));
        break;
      default:
        media = fileMedia();
        if (media == nullptr) {
          media = unified(between(1, 80));
        }
        break;
    }
    made_.push_back(media);
    queued_.push_back(
        std::move(Draw::of(StretchCmd::create(media, SafeRational(7, 3)))).about(media));
    return std::move(Draw::of(AddMediaCmd::create(genericTrack(), media, between(0, 1500))))
        .about(media);
  }

  // A box placed near the smallest time, then moved by the largest offset, then by the largest
  // less 100, which the project is asked to combine with the move before: the two offsets
  // overflow together, so the moves must stay apart or be refused.
  Draw overflowingPair() {
    std::shared_ptr<TextBox> const box = scene_.box(20);
    made_.push_back(box);
    auto const move = [box](OrvTime offset) {
      return Draw::built(
          [box, offset] { return MoveCmd::create(box->parentTrack().lock(), box, offset); });
    };
    queued_.push_back(std::move(move(kLargest)).about(box));
    Draw second = move(kLargest - 100);
    second.combine = true;
    queued_.push_back(std::move(second).about(box));
    return std::move(Draw::of(AddMediaCmd::create(genericTrack(), box, kSmallest + 50))).about(box);
  }

  // Objects of another project: its clippings put or inserted here (with track maps or not),
  // its media placed on a track here, its effect added to a media, its node added to a tree.
  Draw foreign() {
    switch (below(5)) {
      case 0:
      case 1: {
        std::shared_ptr<Clipping> const clipping =
            below(2) == 0 ? elsewhere_.byRange : elsewhere_.bySelection;
        OrvTime const time = below(4) == 0 ? extremeTime() : between(0, 1500);
        std::shared_ptr<TrackMapCommand> const placing =
            below(2) == 0 ? std::shared_ptr<TrackMapCommand>(PutClippingCmd::create(clipping, time))
                          : InsertClippingCmd::create(clipping, time);
        if (below(2) == 0) {
          if (auto const track = visualTrack()) {
            placing->addTrackMap(elsewhere_.scene.pictures, track);
          }
        }
        return Draw::of(placing).refused({"clipping doesn't belong to project"});
      }
      case 2: {
        static constexpr int kMedia = 4;
        std::shared_ptr<Media const> const theirs[kMedia] = {elsewhere_.placed, elsewhere_.loose,
                                                             elsewhere_.group, holdingTheirs()};
        return Draw::of(
                   AddMediaCmd::create(genericTrack(), theirs[below(kMedia)], between(0, 1500)))
            .refused({"media doesn't belong to project"});
      }
      case 3:
        return Draw::of(AddEffectCmd::create(anyMedia(), elsewhere_.effect)).refused();
      default:
        return Draw::of(AddVectorNodeChildCmd::create(
                            trees_[below(static_cast<int>(trees_.size()))], elsewhere_.node))
            .refused();
    }
  }

  // A media of this project holding one of another project's: a group whose own mixer's track
  // holds their box, caption or group (directly or inside a group of ours), or a unified media
  // of their halves.
  std::shared_ptr<Media> holdingTheirs() {
    CommandScene const& there = elsewhere_.scene;
    if (below(4) == 0) {
      return std::make_shared<UnifiedMedia>(AudioTransition::create(20, there.project),
                                            there.box(20), scene_.project, true);
    }
    std::shared_ptr<Media> held;
    switch (below(3)) {
      case 0:
        held = there.box(20);
        break;
      case 1:
        held = Caption::create("Theirs", CaptionData::Position{1}, 20, there.project, false);
        break;
      default:
        held = Group::create(Range<OrvTime>(0, 20), there.project);
        break;
    }
    for (int level = 1 + below(2); level-- > 0;) {
      auto const holder = Group::create(Range<OrvTime>(0, 20), scene_.project);
      holder->mixer()->newTrack<GenericTrack>(-1)->addMedia(held, 0);
      held = holder;
    }
    return held;
  }

  // Another project's nodes, parameters and keyframes, or ours holding theirs at any depth,
  // handed over inside a command: a child added to a callout's tree, a tree made a placed
  // callout's picture, a parameter added to a tree's root, a keyframe stored in a placed media's
  // opacity in place of its first; and a keyframe another of our media's opacity holds.
  Draw foreignWithin(std::vector<Placed> const& placed) {
    std::shared_ptr<InternalProject> const& there = elsewhere_.scene.project;
    refcount_ptr<VectorNode> const root = trees_[below(static_cast<int>(trees_.size()))];
    std::vector<std::shared_ptr<Callout const>> callouts;
    std::vector<std::shared_ptr<VisualMedia>> visuals;
    for (Placed const& each : placed) {
      if (auto callout = std::dynamic_pointer_cast<Callout const>(each.media)) {
        callouts.push_back(std::move(callout));
      }
      if (auto visual = std::dynamic_pointer_cast<VisualMedia const>(each.media)) {
        visuals.push_back(std::const_pointer_cast<VisualMedia>(visual));
      }
    }
    switch (below(5)) {
      case 1: {
        refcount_ptr<VectorNode const> const tree =
            below(3) == 0 ? refcount_ptr<VectorNode const>(
                                VectorNode::create(there, "g", std::string("theirs")))
                          : refcount_ptr<VectorNode const>(oursHoldingTheirs());
        auto picture = [tree](std::shared_ptr<Callout const> const& callout) {
          return std::move(Draw::of(hostStep([callout, tree](CommandHandler& handler) {
                             // Run inside the command, where the project holds its writer.
                             ProjectWriter::Claim const writer;
                             handler.setAttributeValue(callout->vectorNode(), tree);
                           })).refused({"vector node doesn't belong to project"}))
              .about(callout);
        };
        if (!callouts.empty()) {
          return picture(callouts[below(static_cast<int>(callouts.size()))]);
        }
        // The editing took every callout off: one of ours is placed first.
        std::shared_ptr<Callout> const callout(
            Callout::create(Range<OrvTime>(0, 60), scene_.project));
        callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(
            VectorNode::create(scene_.project, "g", std::string("shape"))));
        made_.push_back(callout);
        queued_.push_back(picture(callout));
        return std::move(Draw::of(AddMediaCmd::create(genericTrack(), callout, between(0, 1500))))
            .about(callout);
      }
      case 2: {
        std::function<void()> add;
        switch (below(3)) {
          case 0:
            add = [root, theirs = std::make_shared<InterpolatingParam<double>>(
                             there, "x", nullptr)] { root->addParameter<double>(theirs); };
            break;
          case 1:
            add = [root, theirs = std::make_shared<LeftParameter<std::string>>(
                             there, "label", nullptr)] { root->addParameter<std::string>(theirs); };
            break;
          default:
            add = [root, owner = std::weak_ptr<ThreadSafe const>(there)] {
              root->addValue<double>(owner, "x", 1);
            };
            break;
        }
        return Draw::of(hostStep([add](CommandHandler&) { add(); }))
            .refused({"parameter doesn't belong to project"});
      }
      case 3:
      case 4:
        if (!visuals.empty()) {
          std::shared_ptr<InterpolatingParam<double>> const opacity =
              visuals[below(static_cast<int>(visuals.size()))]->opacity();
          RationalTime const first = opacity->firstKeyFrameTime();
          std::shared_ptr<InterpolatingParam<double>> const other =
              visuals[below(static_cast<int>(visuals.size()))]->opacity();
          if (below(2) == 0 && other != opacity) {
            // Held by our other media's opacity: refused at the time of the one it would replace.
            std::shared_ptr<KeyFrame<double>> const held =
                other->keyFrameAtTime(other->firstKeyFrameTime());
            return Draw::of(hostStep([opacity, first, held](CommandHandler&) {
                     opacity->replaceKeyFrame(first, held);
                   }))
                .refused({"Invalid KeyFrame operation at time " +
                          std::to_string(first.numerator()) + "/" +
                          std::to_string(first.denominator())});
          }
          std::shared_ptr<InterpolatingParam<double>> const theirOpacity =
              elsewhere_.placed->opacity();
          std::shared_ptr<KeyFrame<double>> const theirs =
              theirOpacity->keyFrameAtTime(theirOpacity->firstKeyFrameTime());
          bool const replacing = below(2) == 0;
          return Draw::of(hostStep([opacity, first, theirs, replacing](CommandHandler&) {
                   if (replacing) {
                     opacity->replaceKeyFrame(first, theirs);
                   } else {
                     opacity->setKeyFrame(theirs);
                   }
                 }))
              .refused({"keyframe doesn't belong to project"});
        }
        break;
      default:
        break;
    }
    return Draw::of(AddVectorNodeChildCmd::create(root, oursHoldingTheirs()))
        .refused({"vector node child doesn't belong to project"});
  }

  // A node of ours holding, up to two levels down, a node or a parameter of another project
  // (moved there once held, as a host may move a subtree).
  refcount_ptr<VectorNode> oursHoldingTheirs() {
    refcount_ptr<VectorNode> const top(VectorNode::create(scene_.project, "g", std::string()));
    VectorNode* deepest = top.get();
    for (int level = below(3); level > 0; --level) {
      deepest = VectorNode::create(scene_.project, "g", deepest);
    }
    if (below(2) == 0) {
      VectorNode::create(scene_.project, "rect", deepest)
          ->switchThreadsafe(elsewhere_.scene.project);
    } else {
      deepest->addValue<double>(scene_.project, "x", 1);
      deepest->parameter<double>("x")->switchThreadsafe(elsewhere_.scene.project);
    }
    return top;
  }

  // A host's command of one step, which it takes through the handler or on the model directly.
  static std::shared_ptr<Command> hostStep(std::function<void(CommandHandler&)> step) {
    return testing::ScriptedCommand::create([step = std::move(step)](CommandHandler* handler) {
      step(*handler);
      return true;
    });
  }

  // A timing command with an extreme offset, time, length or scalar: each runs or is refused.
  std::shared_ptr<Command> extreme() {
    std::shared_ptr<Media const> const media = anyMedia();
    std::shared_ptr<Track const> const track = trackOf(media);
    OrvTime const time = extremeTime();
    OrvTime const near = shifted(media->trackRange().start, between(-10, 60));
    switch (below(18)) {
      case 0:
        return MoveCmd::create(track, media, time);
      case 1:
        return TrimStartCmd::create(track, media, time);
      case 2:
        return TrimEndCmd::create(track, media, time);
      case 3:
        return StretchTrimStartCmd::create(media, time);
      case 4:
        return StretchTrimEndCmd::create(media, time);
      case 5: {
        OrvTime const n = between(1, 20);
        return StretchCmd::create(media, below(2) == 0 ? SafeRational(n, 7) : SafeRational(7, n));
      }
      case 6: {
        static double const factors[] = {1e300,
                                         1e18,
                                         1e-300,
                                         0.0,
                                         -2.0,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
        return StretchCmd::create(media, factors[below(8)]);
      }
      case 7:
        return RippleMoveCmd::create(track, media, time);
      case 8: {
        auto const ripple = below(2) == 0 ? SplittingRippleMoveCmd::create(near, time)
                                          : SplittingRippleMoveCmd::create(time, between(-20, 80));
        ripple->addTrack(track);
        return ripple;
      }
      case 9: {
        auto const space = below(2) == 0 ? InsertSpaceCmd::create(near, time)
                                         : InsertSpaceCmd::create(time, between(0, 60));
        space->addTrack(track);
        return space;
      }
      case 10:
        return SplitCmd::create(track, time);
      case 11:
        return IntraMediaCutCmd::create(
            track, below(2) == 0 ? Range<OrvTime>(time, 10) : Range<OrvTime>(near, time));
      case 12:
      case 13: {
        auto const clones = clonesAt(time);
        if (track != nullptr) {
          clones->addMapping(track, media);
        }
        return clones;
      }
      case 14: {
        std::shared_ptr<Clipping> const clipping = copied_ ? copied_() : nullptr;
        if (clipping == nullptr) {
          return MoveCmd::create(track, media, time);
        }
        return below(2) == 0 ? std::shared_ptr<Command>(PutClippingCmd::create(clipping, time))
                             : InsertClippingCmd::create(clipping, time);
      }
      case 15:
        return AddMediaCmd::create(anyTrack(), freshMedia(), time);
      case 16:
        return ExtendFrameCmd::create(std::dynamic_pointer_cast<VisualMedia const>(media),
                                      below(2) == 0 ? time : media->trackRange().start,
                                      below(2) == 0 ? time : between(-30, 30));
      default: {
        std::shared_ptr<Source const> const source = anySource();
        if (source == nullptr) {
          return SplitCmd::create(track, time);
        }
        return AddSourceCmd::create(source, time, Range<OrvTime>(0, 300));
      }
    }
  }

  // Copies placed at `time`: added, added with their links, or inserted.
  std::shared_ptr<CloneAddMediasCmd> clonesAt(OrvTime time) {
    switch (below(3)) {
      case 0:
        return CloneInsertMediasCmd::create(time);
      case 1:
        return CloneAddLinkMediasCmd::create(time);
      default:
        return CloneAddMediasCmd::create(time);
    }
  }

  // ---- What the draws draw from

  // Every media on a track of the timeline, inside groups too, each with its track.
  std::vector<Placed> everyPlaced() const {
    std::vector<Placed> placed;
    for (auto const& mixer : currentMixers()) {
      placedWithin(*mixer, nullptr, placed);
    }
    return placed;
  }

  static void placedWithin(Mixer const& mixer, std::shared_ptr<Group const> const& within,
                           std::vector<Placed>& placed) {
    for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
      auto const medias = (*track)->allMedias();
      for (auto const& media : *medias) {
        placed.push_back(Placed{media, *track, within});
        if (auto const group = std::dynamic_pointer_cast<Group const>(media)) {
          placedWithin(*group->mixer(), group, placed);
        }
      }
    }
  }

  // One of the generic mixer's tracks, which take every kind of media.
  std::shared_ptr<Track const> genericTrack() {
    std::shared_ptr<Mixer> const generic = scene_.project->timeline()->mixer("generic");
    return generic->trackAtIndex(static_cast<unsigned int>(below(generic->numTracks())));
  }

  // A visual track of the timeline's visual mixer; none while it has none.
  std::shared_ptr<AbstractVisualTrack const> visualTrack() {
    std::shared_ptr<VisualMixer const> const mixer = scene_.project->timeline()->visualMixer();
    if (mixer == nullptr || mixer->numTracks() == 0) {
      return nullptr;
    }
    return mixer->trackAtIndex(static_cast<unsigned int>(below(mixer->numTracks())));
  }
  // A position in `mixer`'s track list, now and then one outside it.
  int anyIndex(std::shared_ptr<Mixer const> const& mixer) {
    int const count = mixer != nullptr ? mixer->numTracks() : 0;
    return static_cast<int>(between(-2, count + 1));
  }

  // One of the timeline's mixers, now and then one that was taken off or none.
  std::shared_ptr<Mixer> anyMixer() {
    std::vector<std::shared_ptr<Mixer>> const mixers = currentMixers();
    for (auto const& mixer : mixers) {
      if (knownMixerSet_.insert(mixer.get()).second) {
        knownMixers_.push_back(mixer);
      }
    }
    if (below(40) == 0) {
      return nullptr;
    }
    if (below(8) != 0 && !mixers.empty()) {
      return mixers[below(static_cast<int>(mixers.size()))];
    }
    return knownMixers_.empty() ? nullptr
                                : knownMixers_[below(static_cast<int>(knownMixers_.size()))];
  }

  // The visual mixer, the audio mixer and the named mixers the timeline holds now.
  std::vector<std::shared_ptr<Mixer>> currentMixers() const {
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    std::vector<std::shared_ptr<Mixer>> mixers;
    if (timeline->visualMixer() != nullptr) {
      mixers.push_back(timeline->visualMixer());
    }
    if (timeline->audioMixer() != nullptr) {
      mixers.push_back(timeline->audioMixer());
    }
    for (std::string const& name : timeline->mixerNames()) {
      mixers.push_back(timeline->mixer(name));
    }
    return mixers;
  }

  // Every track of the timeline's mixers now, each mixer's in order; each is remembered.
  std::vector<std::shared_ptr<Track const>> currentTracks() {
    std::vector<std::shared_ptr<Track const>> tracks;
    for (auto const& mixer : currentMixers()) {
      Mixer const& reader = *mixer;
      for (auto track = reader.trackBegin(), end = reader.trackEnd(); track != end; ++track) {
        tracks.push_back(*track);
      }
    }
    for (auto const& track : tracks) {
      if (knownTrackSet_.insert(track.get()).second) {
        known_.push_back(track);
      }
    }
    return tracks;
  }

  // How much a track or a media weighs: one, and what it holds (a group's tracks and their
  // media, at any depth).
  static std::size_t weightOf(Track const& track) {
    std::size_t weight = 1;
    auto const medias = track.allMedias();
    for (auto const& media : *medias) {
      weight += weightOf(*media);
    }
    return weight;
  }
  static std::size_t weightOf(Media const& media) {
    std::size_t weight = 1;
    if (auto const* const group = dynamic_cast<Group const*>(&media)) {
      Mixer const& mixer = *group->mixer();
      for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
        weight += weightOf(**track);
      }
    }
    return weight;
  }

  // Ungrouping inserts tracks and grouping gathers media from many, so a long run would grow
  // the project without bound, and each step's document with it. Past `kMaxWeight` (tracks and
  // media, inside groups too), the heaviest track of the timeline is removed instead; one of the
  // generic mixer's last two gets a third beside it first. Otherwise none.
  std::shared_ptr<Command> lightening() {
    static constexpr std::size_t kMaxWeight = 80;
    std::shared_ptr<Track const> heaviest;
    std::size_t heaviestWeight = 0;
    std::size_t total = 0;
    for (auto const& track : currentTracks()) {
      std::size_t const weight = weightOf(*track);
      total += weight;
      if (weight > heaviestWeight) {
        heaviest = track;
        heaviestWeight = weight;
      }
    }
    if (total <= kMaxWeight) {
      return nullptr;
    }
    drewStructure_ = true;
    std::shared_ptr<Mixer> const generic = scene_.project->timeline()->mixer("generic");
    if (heaviest->parentMixer().lock() == generic && generic->numTracks() <= 2) {
      return NewTrackCmd<Mixer, Track>::create(generic, -1);
    }
    return RemoveTrackCmd<Track>::create(heaviest);
  }

  // A command the host refuses with an exception that is not the library's.
  static std::shared_ptr<Command> hostRefusal() {
    return testing::ScriptedCommand::create(
        [](CommandHandler*) -> bool { throw std::runtime_error("the host refused"); });
  }

  // Mostly a track of the timeline; now and then one that was taken off, or none.
  std::shared_ptr<Track const> anyTrack() {
    std::vector<std::shared_ptr<Track const>> const tracks = currentTracks();
    if (below(40) == 0) {
      return nullptr;
    }
    if (below(10) != 0 && !tracks.empty()) {
      return tracks[below(static_cast<int>(tracks.size()))];
    }
    return known_[below(static_cast<int>(known_.size()))];
  }

  // A new text box, sound, group holding a box, caption (bounded by its length or not), or
  // unified media of both; now and then one of the wrong kind for the track it will meet.
  std::shared_ptr<Media const> freshMedia() {
    OrvTime const duration = between(1, 80);
    std::shared_ptr<Media const> media;
    switch (below(7)) {
      case 0:
      case 1:
        media = scene_.box(duration);
        break;
      case 2:
      case 3:
        media = AudioTransition::create(duration, scene_.project);
        break;
      case 4: {
        auto const group = Group::create(Range<OrvTime>(0, duration), scene_.project);
        group->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene_.box(duration), 0);
        media = group;
        break;
      }
      case 5: {
        auto const position = static_cast<CaptionData::Position>(below(3));
        bool const allowTrimOut = below(2) == 0;
        media = Caption::create("Line", position, duration, scene_.project, allowTrimOut);
        break;
      }
      default:
        media = unified(duration);
        break;
    }
    made_.push_back(media);
    return media;
  }

 public:
  // A callout's tree root, whose children the tree edits change.
  void addTree(refcount_ptr<VectorNode> root) { trees_.push_back(std::move(root)); }

  // A unified media of a sound and a box of `duration`, sharing its halves, which it keeps; the
  // box starts `pictureLater` after the sound.
  std::shared_ptr<UnifiedMedia> unified(OrvTime duration, OrvTime pictureLater = 0) {
    auto const sound = AudioTransition::create(duration, scene_.project);
    auto const box = scene_.box(duration);
    if (pictureLater != 0) {
      ParentlessMediaEditor(box).move(pictureLater);
    }
    auto media = std::make_shared<UnifiedMedia>(sound, box, scene_.project, true);
    kept_.emplace(sound.get(), sound);
    kept_.emplace(box.get(), box);
    return media;
  }

 private:
  // A box of duration 0 added strictly inside a longer placed media, on its track, or a cut or
  // an insertion at the start of a placed media of duration 0: inside a longer media, it meets
  // the longer one.
  std::shared_ptr<Command> atDurationZero() {
    if (below(2) == 0) {
      if (std::shared_ptr<Media const> const zero = anyOfDurationZero()) {
        return cutting(zero);
      }
    }
    return zeroLengthInside();
  }

  // A box of duration 0 added strictly inside a longer media placed on the timeline's tracks, on
  // its track; a fresh media on any track when there is no such media.
  std::shared_ptr<Command> zeroLengthInside() {
    std::vector<Placed> longer;
    for (Placed const& placed : everyPlaced()) {
      if (placed.within == nullptr && placed.media->trackRange().duration > 1) {
        longer.push_back(placed);
      }
    }
    if (longer.empty()) {
      return AddMediaCmd::create(anyTrack(), freshMedia(), between(-20, 1500));
    }
    Placed const& holder = longer[below(static_cast<int>(longer.size()))];
    Range<OrvTime> const range = holder.media->trackRange();
    std::shared_ptr<Media const> const zero = scene_.box(0);
    made_.push_back(zero);
    return AddMediaCmd::create(holder.track, zero, range.start + between(1, range.duration - 1));
  }

  // A placed media of duration 0, or none.
  std::shared_ptr<Media const> anyOfDurationZero() {
    std::vector<std::shared_ptr<Media const>> zeros;
    for (Placed const& placed : everyPlaced()) {
      if (placed.media->trackRange().duration == 0) {
        zeros.push_back(placed.media);
      }
    }
    return zeros.empty() ? nullptr : zeros[below(static_cast<int>(zeros.size()))];
  }

  // Mostly a media on a track; sometimes one that was taken off or never placed.
  std::shared_ptr<Media const> anyMedia() {
    if (below(8) != 0) {
      std::vector<std::shared_ptr<Media const>> placed;
      for (auto const& track : currentTracks()) {
        auto const medias = track->allMedias();
        placed.insert(placed.end(), medias->begin(), medias->end());
      }
      if (!placed.empty()) {
        return placed[below(static_cast<int>(placed.size()))];
      }
    }
    return made_.empty() ? freshMedia() : made_[below(static_cast<int>(made_.size()))];
  }

  // The media's own track, or now and then another one.
  std::shared_ptr<Track const> trackOf(std::shared_ptr<Media const> const& media) {
    auto own = media->parentTrack().lock();
    return own != nullptr && below(10) != 0 ? own : anyTrack();
  }

  CommandScene const& scene_;
  Elsewhere const& elsewhere_;
  std::mt19937_64 random_;
  std::mt19937_64 decorating_;
  std::mt19937_64 placing_;
  std::mt19937_64 hostile_;
  std::mt19937_64 zeroes_;
  std::mt19937_64 ordering_;
  // The clipping of the latest copy or cut drawn, once it ran.
  std::function<std::shared_ptr<Clipping>()> copied_;
  // Every track and mixer seen so far, on the timeline or not, in the order seen, and the same
  // as a set to look them up in.
  std::vector<std::shared_ptr<Track const>> known_;
  std::unordered_set<Track const*> knownTrackSet_;
  std::vector<std::shared_ptr<Mixer>> knownMixers_;
  std::unordered_set<Mixer const*> knownMixerSet_;
  std::vector<std::shared_ptr<Source const>> sources_;
  std::unordered_set<Source const*> knownSourceSet_;
  std::vector<std::shared_ptr<Media const>> made_;
  // The halves of the unified media `unified` made, as the host that made them holds them.
  std::unordered_map<Media const*, std::shared_ptr<Media>> kept_;
  std::vector<refcount_ptr<VectorNode>> trees_;
  // Draws that follow the latest hostile one, in order.
  std::deque<Draw> queued_;
  bool drewStructure_ = false;
  bool drewDecoration_ = false;
  bool drewHostile_ = false;
  // How many tracks and mixers were drawn to come back after a source they draw on left.
  std::size_t backAfterSourceLeft_ = 0;
};

std::string documentOf(InternalProject const& project) {
  std::ostringstream out;
  project.toXML(out);
  return std::move(out).str();
}

// After a fatal failure, a change of the project's history drawn at random, made directly as a
// host may (`command` among them, and a restore of `saved`), is refused and changes neither the
// document nor the history: with the kept failure under the project's write lock, with the
// writer's refusal without it (but the undo limit, which takes the write lock itself: with the
// kept failure either way).
void expectTheHistoryRefusesAChange(InternalProject& project, RandomEditor& editor,
                                    std::shared_ptr<Command> const& command,
                                    CommandHistoryState const& saved) ORVANTA_UNDER_WRITE_LOCK {
  std::shared_ptr<CommandHistory> const history = project.commandHistory();
  std::vector<std::pair<char const*, std::function<void()>>> const changes{
      {"execute",
       [&]() ORVANTA_UNDER_WRITE_LOCK {
         history->execute(command != nullptr ? command : NullCmd::create());
       }},
      {"undo", [&]() ORVANTA_UNDER_WRITE_LOCK { history->undo(); }},
      {"redo", [&]() ORVANTA_UNDER_WRITE_LOCK { history->redo(); }},
      {"undoAll", [&]() ORVANTA_UNDER_WRITE_LOCK { history->undoAll(); }},
      {"redoAll", [&]() ORVANTA_UNDER_WRITE_LOCK { history->redoAll(); }},
      {"combineLastCommands", [&]() ORVANTA_UNDER_WRITE_LOCK { history->combineLastCommands(); }},
      {"setUndoLimit", [&]() ORVANTA_UNDER_WRITE_LOCK { history->setUndoLimit(editor.below(3)); }},
      {"restoreState", [&]() ORVANTA_UNDER_WRITE_LOCK { history->restoreState(saved); }},
  };
  auto const& [name, change] = changes[editor.below(static_cast<int>(changes.size()))];
  bool const locked = editor.below(4) != 0;
  std::string const what =
      std::string("the history's ") + name + (locked ? " under the write lock" : " without it");
  std::string const document = documentOf(project);
  std::vector<std::shared_ptr<Command const>> const undone = history->undoCommands();
  std::vector<std::shared_ptr<Command const>> const redone = history->redoCommands();
  std::uint32_t const transaction = history->transactionNumber();
  int const limit = history->undoLimit();
  if (locked || std::string_view(name) == "setUndoLimit") {
    std::optional<ReadWriteMutex::ScopedWriteLock> writing;
    if (locked) {
      writing.emplace(*project.mutex());
    }
    EXPECT_EQ(testing::exactRefusal<OrvantaFatalException>(change),
              "OrvantaFatalException: Error occurred restoring command state after exception "
              "thrown during project execution")
        << what;
  } else {
    EXPECT_EQ(testing::exactRefusal<OrvantaException>(change),
              "history change requested without holding the project's write lock")
        << what;
  }
  ASSERT_TRUE(documentOf(project) == document) << what << " changed the document";
  ASSERT_EQ(history->undoCommands(), undone) << what;
  ASSERT_EQ(history->redoCommands(), redone) << what;
  ASSERT_EQ(history->transactionNumber(), transaction) << what;
  ASSERT_EQ(history->undoLimit(), limit) << what;
}

TEST(RandomEditingTest, RefusalsChangeNothingAndUndoAndRedoRetraceEveryDocument) {
  ProjectWriter::Claim const writer;
  unsigned long long const seed = fromEnvironment("ORVANTA_RANDOM_SEED", 20240611);
  unsigned long long const count = fromEnvironment("ORVANTA_RANDOM_EDITS", 500);
  SCOPED_TRACE("ORVANTA_RANDOM_SEED=" + std::to_string(seed) +
               " ORVANTA_RANDOM_EDITS=" + std::to_string(count));

  // The files the sources are loaded from: a clip of a picture and a sound, and one of stills
  // and a sound.
  testing::ScriptedStatsLoader loader;
  loader.setFile(
      RandomEditor::kFiles[0],
      {Rect<int>(0, 0, 640, 480),
       {testing::videoTrackStats(Range<long long>(0, 300), UnsignedRational(30)),
        testing::audioTrackStats(Range<long long>(0, 480000), UnsignedRational(48000))}});
  loader.setFile(
      RandomEditor::kFiles[1],
      {Rect<int>(0, 0, 640, 480),
       {testing::stillTrackStats(Range<long long>(0, 90), UnsignedRational(30)),
        testing::audioTrackStats(Range<long long>(0, 144000), UnsignedRational(48000))}});
  testing::ScopedStatsLoaders const loaders{&loader};

  CommandScene const scene;
  Elsewhere const elsewhere;
  // A named mixer with two generic tracks, the kind of track that takes groups, unified media and
  // captions: room for all three.
  auto const genericMixer = scene.project->newMixer("generic");
  std::shared_ptr<Track const> const generic = scene.project->newTrack(genericMixer, -1);
  scene.project->newTrack(genericMixer, -1);
  // Linked pairs, placed before the first document: their edits carry the partner along and
  // collide on its track too.
  for (OrvTime start : {100, 700}) {
    auto const box = scene.placedBox(scene.pictures, start, 50);
    scene.placedSound(scene.sounds, start, 50)->joinLinkGroup(box);
  }
  RandomEditor editor(scene, elsewhere, seed);
  for (OrvTime start : {200, 900}) {
    ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(generic, editor.unified(60), start)));
  }
  // Callouts past where new media land, each drawn from a root holding a rectangle.
  for (OrvTime start : {1600, 1750}) {
    std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 100), scene.project));
    refcount_ptr<VectorNode> const root(
        VectorNode::create(scene.project, "g", std::string("shape")));
    VectorNode::create(scene.project, "rect", root.get());
    callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(scene.overlays, callout, start)));
    editor.addTree(root);
  }
  std::size_t const setUp = scene.undoCount();

  std::hash<std::string> const digest;
  std::string const first = documentOf(*scene.project);
  ASSERT_TRUE(testing::parsesAsXml(first));
  // The digest of the document after each entry of the undo list past the set-up, the first
  // document's first.
  std::vector<std::size_t> digests{digest(first)};
  std::string current = first;
  // Whether the project was asked to combine the next command with the one before and has not
  // yet run one.
  bool combining = false;
  std::size_t refused = 0;
  std::size_t restructured = 0;
  std::size_t decorated = 0;
  std::size_t hostileRuns = 0;
  std::size_t withGroups = 0;
  std::size_t withCaptions = 0;
  std::size_t grouped = 0;
  std::size_t ungrouped = 0;
  std::size_t treeEdits = 0;
  std::size_t pasted = 0;
  std::size_t assetsPlaced = 0;
  std::size_t sourceEdits = 0;

  for (unsigned long long step = 0; step < count; ++step) {
    Draw draw = editor.next();
    bool const mayMerge = combining || draw.combine;
    std::shared_ptr<Command> command;
    bool recorded = false;
    std::optional<std::string> refusal;
    try {
      command = draw.make();
      if (command != nullptr) {
        if (draw.combine) {
          scene.project->combineNextCommand();
          combining = true;
        }
        recorded = scene.project->execute(command);
        combining = false;
      }
    } catch (std::exception const& exception) {
      refusal = exception.what();
    }
    std::string const what = command != nullptr ? testing::writeXml(*command) : draw.what;
    std::string after = documentOf(*scene.project);
    ASSERT_EQ(unsoundTracks(*scene.project->timeline()), "") << what << " at step " << step;
    if (draw.mustRefuse) {
      ASSERT_TRUE(refusal.has_value()) << what << " at step " << step << " was not refused";
      if (!draw.refusals.empty()) {
        ASSERT_NE(std::find(draw.refusals.begin(), draw.refusals.end(), *refusal),
                  draw.refusals.end())
            << what << " at step " << step << " was refused with \"" << *refusal << '"';
      }
    }
    // A combination merges the two newest entries even when the command is refused or answers
    // false: the entries below stay, the newest holds the document now.
    std::size_t const entries = scene.undoCount() - setUp;
    if (!mayMerge) {
      ASSERT_EQ(entries, digests.size() - (recorded ? 0 : 1)) << what << " at step " << step;
    }
    if (!recorded) {
      ASSERT_TRUE(after == current)
          << "a refused " << what << " at step " << step << " changed the project";
      ++refused;
    } else {
      ASSERT_LE(entries, digests.size()) << what << " at step " << step;
    }
    if (entries != digests.size() - 1 || recorded) {
      ASSERT_GE(entries + 1, digests.size() - 1) << what << " at step " << step;
      digests.resize(entries);
      digests.push_back(digest(after));
    }
    if (!recorded) {
      continue;
    }
    restructured += editor.drewStructure() ? 1 : 0;
    decorated += editor.drewDecoration() ? 1 : 0;
    hostileRuns += editor.drewHostile() ? 1 : 0;
    grouped += dynamic_cast<GroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    treeEdits += dynamic_cast<AddVectorNodeChildCmd const*>(command.get()) != nullptr ||
                         dynamic_cast<RemoveVectorNodeChildCmd const*>(command.get()) != nullptr
                     ? 1
                     : 0;
    ungrouped += dynamic_cast<UnGroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    pasted += dynamic_cast<PutClippingCmd const*>(command.get()) != nullptr ||
                      dynamic_cast<InsertClippingCmd const*>(command.get()) != nullptr
                  ? 1
                  : 0;
    assetsPlaced +=
        dynamic_cast<AddProjectAssetToTrackAsGroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    sourceEdits += dynamic_cast<LoadSourceCmd const*>(command.get()) != nullptr ||
                           dynamic_cast<UnloadSourceCmd const*>(command.get()) != nullptr
                       ? 1
                       : 0;
    current = std::move(after);
    withGroups += current.find("<Group ") != std::string::npos ? 1 : 0;
    withCaptions += current.find("<Caption ") != std::string::npos ? 1 : 0;

    // A trim of one unit after it undoes to the document it found: no command leaves a timing
    // that a later undo cannot put back.
    if (std::shared_ptr<Command> const trim = editor.unitTrim(draw.subject)) {
      bool trimmed = false;
      try {
        trimmed = scene.project->execute(trim);
      } catch (std::exception const&) {
      }
      // A refused trim is a refusal like those of the sequence, whose documents are compared:
      // only the undo of one that ran is compared here.
      if (trimmed) {
        ASSERT_NO_THROW(scene.project->undo()) << "the undo of a trim after step " << step;
        ASSERT_EQ(documentOf(*scene.project), current) << "a trim after step " << step;
      }
      ASSERT_EQ(scene.undoCount(), setUp + digests.size() - 1);
    }

    // Now and then a few undos and as many redos come back to the same document.
    if (editor.below(16) == 0) {
      std::size_t const back =
          1 + editor.below(static_cast<int>(std::min<std::size_t>(5, digests.size() - 1)));
      for (std::size_t i = 1; i <= back; ++i) {
        ASSERT_NO_THROW(scene.project->undo()) << "undo " << i << " after step " << step;
        ASSERT_EQ(digest(documentOf(*scene.project)), digests[digests.size() - 1 - i])
            << "undo " << i << " of " << back << " after step " << step;
      }
      for (std::size_t i = 0; i < back; ++i) {
        ASSERT_NO_THROW(scene.project->redo()) << "redo " << i << " after step " << step;
      }
      ASSERT_EQ(documentOf(*scene.project), current) << "redo after step " << step;
    }
  }
  // The sequence must have both kinds of outcome to mean anything.
  ASSERT_GT(refused, count / 10);
  ASSERT_GT(restructured, count / 40);
  ASSERT_GT(decorated, count / 40);
  ASSERT_GT(hostileRuns, count / 100) << "hostile draws must have run too";
  ASSERT_GT(withGroups, count / 40) << "groups must have been edited too";
  ASSERT_GT(withCaptions, count / 40) << "captions must have been edited too";
  ASSERT_GT(grouped, 0u) << "media must have been grouped";
  ASSERT_GT(ungrouped, 0u) << "groups must have been dissolved";
  ASSERT_GT(treeEdits, 0u) << "callout trees must have been edited";
  ASSERT_GT(pasted, 0u) << "clippings must have been pasted";
  ASSERT_GT(assetsPlaced, 0u) << "assets must have been placed";
  ASSERT_GT(sourceEdits, 0u) << "sources must have been loaded and unloaded";
  ASSERT_GT(editor.drewBackAfterSourceLeft(), 0u)
      << "tracks and mixers must have come back after their sources left";
  ASSERT_GT(digests.size(), count / 10);
  ASSERT_TRUE(testing::parsesAsXml(current));

  for (std::size_t left = digests.size() - 1; left > 0; --left) {
    ASSERT_NO_THROW(scene.project->undo()) << "undo to " << left - 1;
    ASSERT_EQ(digest(documentOf(*scene.project)), digests[left - 1]) << "undo to " << left - 1;
  }
  EXPECT_EQ(documentOf(*scene.project), first);
  CommandHistoryState const undoneToTheFirst = scene.project->commandState();
  for (std::size_t done = 1; done < digests.size(); ++done) {
    ASSERT_NO_THROW(scene.project->redo()) << "redo to " << done;
    ASSERT_EQ(digest(documentOf(*scene.project)), digests[done]) << "redo to " << done;
  }
  EXPECT_EQ(documentOf(*scene.project), current);

  // A fatal failure ends the editing (a pair whose first half cannot be taken back): every
  // later step is refused with it and changes nothing, and the document still writes.
  auto const stuck = testing::ScriptedCommand::create(
      [](CommandHandler*) { return true; },
      [](CommandHandler*) -> bool { throw std::runtime_error("stuck"); });
  auto const refusing = testing::ScriptedCommand::create(
      [](CommandHandler*) -> bool { throw std::runtime_error("the host refused"); });
  ASSERT_THROW(scene.project->execute(CommandPair::create(stuck, refusing)), OrvantaFatalException);
  for (int step = 0; step < 50; ++step) {
    std::shared_ptr<Command> command;
    try {
      command = editor.next().make();
    } catch (std::exception const&) {
    }
    expectTheHistoryRefusesAChange(*scene.project, editor, command, undoneToTheFirst);
    std::string const before = documentOf(*scene.project);
    ASSERT_TRUE(testing::parsesAsXml(before)) << "after the fatal failure, step " << step;
    if (command != nullptr) {
      EXPECT_THROW(scene.project->execute(command), OrvantaFatalException) << "step " << step;
    }
    EXPECT_THROW(scene.project->undo(), OrvantaFatalException) << "step " << step;
    EXPECT_THROW(scene.project->redo(), OrvantaFatalException) << "step " << step;
    ASSERT_EQ(documentOf(*scene.project), before) << "after the fatal failure, step " << step;
  }
}

}  // namespace
}  // namespace Orvanta
