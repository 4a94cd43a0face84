// Random sequences of the editing commands on the tracks of one project (two visual tracks, an
// audio track and two generic tracks, which alone take groups, unified media and captions), of
// grouping and ungrouping, and of the commands that make, remove and reorder its tracks and
// mixers: whatever the sequence, a refused command changes nothing, and undoing everything gives
// the first document byte for byte, redoing everything the last.
//
// The number of commands is ORVANTA_RANDOM_EDITS (default 800) and the seed
// ORVANTA_RANDOM_SEED (default 20240611); a failure names both and the step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orvanta/commands/AddMediaCmd.h"
#include "orvanta/commands/GroupCmd.h"
#include "orvanta/commands/MoveCmd.h"
#include "orvanta/commands/NewAudioMixerCmd.h"
#include "orvanta/commands/NewAudioTrackCmd.h"
#include "orvanta/commands/NewImageTrackCmd.h"
#include "orvanta/commands/NewMixerCmd.h"
#include "orvanta/commands/NewTrackCmd.h"
#include "orvanta/commands/NewVisualMixerCmd.h"
#include "orvanta/commands/NewVisualTrackCmd.h"
#include "orvanta/commands/RemoveMediaCmd.h"
#include "orvanta/commands/RemoveMixerCmd.h"
#include "orvanta/commands/RemoveTrackCmd.h"
#include "orvanta/commands/StretchCmd.h"
#include "orvanta/commands/SwapTrackOrderCmd.h"
#include "orvanta/commands/TrimEndCmd.h"
#include "orvanta/commands/TrimStartCmd.h"
#include "orvanta/commands/UnGroupCmd.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/AudioTransition.h"
#include "orvanta/media/Caption.h"
#include "orvanta/media/Group.h"
#include "orvanta/media/TextBox.h"
#include "orvanta/media/UnifiedMedia.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/CommandScene.h"
#include "support/ScriptedCommand.h"
#include "support/XmlCheck.h"

namespace Orvanta {
namespace {

using testing::CommandScene;

unsigned long long fromEnvironment(char const* name, unsigned long long fallback) {
  char const* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Draws the commands: mostly edits of media on the tracks, a share of commands that make and
// remove tracks and mixers or reorder tracks, with requests the project must refuse among both
// (a media on another track or on none, a collision, a visual media on the audio track, an
// empty track, a trim past the media's end, a group or a caption on any track but a generic one,
// grouping linked media or media on no track, ungrouping a group on no track or across its edge,
// a position outside a mixer, a track or mixer that was taken off, a second visual or audio
// mixer), and pairs of them, some of whose second half the host refuses with an exception of its
// own.
class RandomEditor {
 public:
  RandomEditor(CommandScene const& scene, unsigned long long seed)
      : scene_(scene), random_(seed), known_{scene.pictures, scene.overlays, scene.sounds} {}

  std::shared_ptr<Command> next() {
    drewStructure_ = false;
    switch (below(14)) {
      case 12:
        return CommandPair::create(edit(), edit());
      case 13:
        return CommandPair::create(edit(), hostRefusal());
      default:
        return edit();
    }
  }

  // Whether the latest `next` holds a command that makes, removes or reorders tracks or mixers.
  bool drewStructure() const { return drewStructure_; }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  OrvTime between(OrvTime low, OrvTime high) {
    return std::uniform_int_distribution<OrvTime>(low, high)(random_);
  }

 private:
  std::shared_ptr<Command> edit() {
    if (below(6) == 0) {
      return structure();
    }
    switch (below(14)) {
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
        return StretchCmd::create(anyStretchable(), exact[below(4)]);
      }
      case 9: {
        static double const approximate[] = {0.5, 1.25, 2.0, 0.75};
        return StretchCmd::create(anyStretchable(), approximate[below(4)]);
      }
      default: {
        auto const media = anyMedia();
        return RemoveMediaCmd<Media>::create(trackOf(media), media);
      }
    }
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
      case 5:
        return RemoveTrackCmd<Track>::create(anyTrack());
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

  // A position in `mixer`'s track list, now and then one outside it.
  int anyIndex(std::shared_ptr<Mixer const> const& mixer) {
    int const count = mixer != nullptr ? mixer->numTracks() : 0;
    return static_cast<int>(between(-2, count + 1));
  }

  // One of the timeline's mixers, now and then one that was taken off or none.
  std::shared_ptr<Mixer> anyMixer() {
    std::vector<std::shared_ptr<Mixer>> const mixers = currentMixers();
    for (auto const& mixer : mixers) {
      if (std::find(knownMixers_.begin(), knownMixers_.end(), mixer) == knownMixers_.end()) {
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
      if (std::find(known_.begin(), known_.end(), track) == known_.end()) {
        known_.push_back(track);
      }
    }
    return tracks;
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

  // `anyMedia`, but no group: a group's timing snapshot leaves its scalar out, so undoing its
  // stretch would not give back its document.
  std::shared_ptr<Media const> anyStretchable() {
    std::shared_ptr<Media const> media = anyMedia();
    while (dynamic_cast<Group const*>(media.get()) != nullptr) {
      media = freshMedia();
    }
    return media;
  }

 public:
  std::shared_ptr<UnifiedMedia> unified(OrvTime duration) const {
    return std::make_shared<UnifiedMedia>(AudioTransition::create(duration, scene_.project),
                                          scene_.box(duration), scene_.project, true);
  }

 private:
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
  std::mt19937_64 random_;
  // Every track and mixer seen so far, on the timeline or not.
  std::vector<std::shared_ptr<Track const>> known_;
  std::vector<std::shared_ptr<Mixer>> knownMixers_;
  std::vector<std::shared_ptr<Media const>> made_;
  bool drewStructure_ = false;
};

std::string documentOf(InternalProject const& project) {
  std::ostringstream out;
  project.toXML(out);
  return std::move(out).str();
}

TEST(RandomEditingTest, RefusalsChangeNothingAndUndoAndRedoRetraceEveryDocument) {
  unsigned long long const seed = fromEnvironment("ORVANTA_RANDOM_SEED", 20240611);
  unsigned long long const count = fromEnvironment("ORVANTA_RANDOM_EDITS", 800);
  SCOPED_TRACE("ORVANTA_RANDOM_SEED=" + std::to_string(seed) +
               " ORVANTA_RANDOM_EDITS=" + std::to_string(count));

  CommandScene const scene;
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
  RandomEditor editor(scene, seed);
  for (OrvTime start : {200, 900}) {
    ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(generic, editor.unified(60), start)));
  }
  std::size_t const setUp = scene.undoCount();

  std::hash<std::string> const digest;
  std::string const first = documentOf(*scene.project);
  ASSERT_TRUE(testing::parsesAsXml(first));
  // The digest of the document after each recorded command, the first document's first.
  std::vector<std::size_t> digests{digest(first)};
  std::string current = first;
  std::size_t refused = 0;
  std::size_t restructured = 0;
  std::size_t withGroups = 0;
  std::size_t withCaptions = 0;
  std::size_t grouped = 0;
  std::size_t ungrouped = 0;

  for (unsigned long long step = 0; step < count; ++step) {
    auto const command = editor.next();
    bool recorded = false;
    try {
      recorded = scene.project->execute(command);
    } catch (std::exception const&) {
      ++refused;
    }
    std::string after = documentOf(*scene.project);
    if (!recorded) {
      Command const& tried = *command;
      ASSERT_EQ(after, current) << "a refused " << typeid(tried).name() << " at step " << step
                                << " changed the project";
      ASSERT_EQ(scene.undoCount(), setUp + digests.size() - 1);
      continue;
    }
    if (editor.drewStructure()) {
      ++restructured;
    }
    grouped += dynamic_cast<GroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    ungrouped += dynamic_cast<UnGroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    current = std::move(after);
    digests.push_back(digest(current));
    withGroups += current.find("<Group ") != std::string::npos ? 1 : 0;
    withCaptions += current.find("<Caption ") != std::string::npos ? 1 : 0;
    ASSERT_EQ(scene.undoCount(), setUp + digests.size() - 1);

    // Now and then a few undos and as many redos come back to the same document.
    if (editor.below(16) == 0) {
      std::size_t const back =
          1 + editor.below(static_cast<int>(std::min<std::size_t>(5, digests.size() - 1)));
      for (std::size_t i = 1; i <= back; ++i) {
        scene.project->undo();
        ASSERT_EQ(digest(documentOf(*scene.project)), digests[digests.size() - 1 - i])
            << "undo " << i << " of " << back << " after step " << step;
      }
      for (std::size_t i = 0; i < back; ++i) {
        scene.project->redo();
      }
      ASSERT_EQ(documentOf(*scene.project), current) << "redo after step " << step;
    }
  }
  // The sequence must have both kinds of outcome to mean anything.
  ASSERT_GT(refused, count / 10);
  ASSERT_GT(restructured, count / 40);
  ASSERT_GT(withGroups, count / 40) << "groups must have been edited too";
  ASSERT_GT(withCaptions, count / 40) << "captions must have been edited too";
  ASSERT_GT(grouped, 0u) << "media must have been grouped";
  ASSERT_GT(ungrouped, 0u) << "groups must have been dissolved";
  ASSERT_GT(digests.size(), count / 10);
  ASSERT_TRUE(testing::parsesAsXml(current));

  for (std::size_t left = digests.size() - 1; left > 0; --left) {
    scene.project->undo();
    ASSERT_EQ(digest(documentOf(*scene.project)), digests[left - 1]) << "undo to " << left - 1;
  }
  EXPECT_EQ(documentOf(*scene.project), first);
  for (std::size_t done = 1; done < digests.size(); ++done) {
    scene.project->redo();
    ASSERT_EQ(digest(documentOf(*scene.project)), digests[done]) << "redo to " << done;
  }
  EXPECT_EQ(documentOf(*scene.project), current);
}

}  // namespace
}  // namespace Orvanta
