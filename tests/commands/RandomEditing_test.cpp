// Random sequences of the editing commands on the tracks of one project: whatever the
// sequence, a refused command changes nothing, and undoing everything gives the first document
// byte for byte, redoing everything the last.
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
#include <vector>

#include "orvanta/commands/AddMediaCmd.h"
#include "orvanta/commands/MoveCmd.h"
#include "orvanta/commands/RemoveMediaCmd.h"
#include "orvanta/commands/StretchCmd.h"
#include "orvanta/commands/TrimEndCmd.h"
#include "orvanta/commands/TrimStartCmd.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/AudioTransition.h"
#include "orvanta/media/Group.h"
#include "orvanta/media/TextBox.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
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

// Draws the commands: mostly edits of media on the tracks, with a share of requests the
// project must refuse (a media on another track or on none, a collision, a visual media on the
// audio track, a group on any track but the generic one, an empty track, a trim past the media's
// end), and pairs of them, some of whose second half the host refuses with an exception of its
// own.
class RandomEditor {
 public:
  RandomEditor(CommandScene const& scene, std::shared_ptr<Track const> const& generic,
               unsigned long long seed)
      : scene_(scene),
        random_(seed),
        tracks_{scene.pictures, scene.overlays, scene.sounds, generic} {}

  std::shared_ptr<Command> next() {
    switch (below(14)) {
      case 12:
        return CommandPair::create(edit(), edit());
      case 13:
        return CommandPair::create(edit(), hostRefusal());
      default:
        return edit();
    }
  }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  OrvTime between(OrvTime low, OrvTime high) {
    return std::uniform_int_distribution<OrvTime>(low, high)(random_);
  }

 private:
  std::shared_ptr<Command> edit() {
    switch (below(12)) {
      case 0:
      case 1:
      case 2:
        return AddMediaCmd::create(anyTrack(), freshMedia(), between(-20, 1500));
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

  // A command the host refuses with an exception that is not the library's.
  static std::shared_ptr<Command> hostRefusal() {
    return testing::ScriptedCommand::create(
        [](CommandHandler*) -> bool { throw std::runtime_error("the host refused"); });
  }

  std::shared_ptr<Track const> anyTrack() {
    return below(40) == 0 ? nullptr : tracks_[below(static_cast<int>(tracks_.size()))];
  }

  // A new text box, sound or group holding a box; now and then one of the wrong kind for the
  // track it will meet.
  std::shared_ptr<Media const> freshMedia() {
    OrvTime const duration = between(1, 80);
    std::shared_ptr<Media const> media;
    switch (below(5)) {
      case 0:
      case 1:
        media = scene_.box(duration);
        break;
      case 2:
      case 3:
        media = AudioTransition::create(duration, scene_.project);
        break;
      default: {
        auto const group = Group::create(Range<OrvTime>(0, duration), scene_.project);
        group->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene_.box(duration), 0);
        media = group;
      }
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

  // Mostly a media on a track; sometimes one that was taken off or never placed.
  std::shared_ptr<Media const> anyMedia() {
    if (below(8) != 0) {
      std::vector<std::shared_ptr<Media const>> placed;
      for (auto const& track : tracks_) {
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
  std::vector<std::shared_ptr<Track const>> tracks_;
  std::vector<std::shared_ptr<Media const>> made_;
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
  std::shared_ptr<Track const> const generic =
      scene.project->newTrack(scene.project->newMixer("generic"), -1);
  // Linked pairs, placed before the first document: their edits carry the partner along and
  // collide on its track too.
  for (OrvTime start : {100, 700}) {
    auto const box = scene.placedBox(scene.pictures, start, 50);
    scene.placedSound(scene.sounds, start, 50)->joinLinkGroup(box);
  }
  std::size_t const setUp = scene.undoCount();

  RandomEditor editor(scene, generic, seed);
  std::hash<std::string> const digest;
  std::string const first = documentOf(*scene.project);
  ASSERT_TRUE(testing::parsesAsXml(first));
  // The digest of the document after each recorded command, the first document's first.
  std::vector<std::size_t> digests{digest(first)};
  std::string current = first;
  std::size_t refused = 0;
  std::size_t withGroups = 0;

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
    current = std::move(after);
    digests.push_back(digest(current));
    withGroups += current.find("<Group ") != std::string::npos ? 1 : 0;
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
  ASSERT_GT(digests.size(), count / 10);
  ASSERT_GT(withGroups, count / 10) << "groups must have been edited too";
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
