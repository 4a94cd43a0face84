/*
 * Builds a small project with two mixers and three tracks, fills it through executed commands, and
 * judges commands by the project's written document. Text boxes and sounds are made first and then
 * placed by an AddMediaCmd, so the scene is filled by the same route as the edits under test. The
 * round trip compares whole documents, so a change anywhere in the written project shows up.
 */
#include "support/commands/CommandScene.h"

#include <sstream>
#include <string>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/project/XmlWrite.h"

namespace Orvanta::testing {

namespace {

std::shared_ptr<InternalProject> stage() {
  // Held until the function returns, so it spans making the project and both mixers.
  ProjectWriter::Claim const writer;
  auto project = InternalProject::create(UnsignedRational(30, 1));
  project->newVisualMixer(640, 480);
  project->newAudioMixer(44100, 16, 2);
  return project;
}

}  // namespace

// Members are initialized in the order of their declaration: the project with its mixers must
// exist before a track can be asked of it, and pictures is made before overlays.
CommandScene::CommandScene()
    : project(stage()),
      pictures(project->newVisualTrack(-1)),
      overlays(project->newVisualTrack(-1)),
      sounds(project->newAudioTrack(-1)) {}

std::shared_ptr<TextBox> CommandScene::box(OrvTime duration) const {
  return std::make_shared<TextBox>("Title", duration, 200.0F, 100.0F, project);
}

std::shared_ptr<TextBox> CommandScene::placedBox(std::shared_ptr<Track const> const& track,
                                                 OrvTime start, OrvTime duration) const {
  auto placed = box(duration);
  project->execute(AddMediaCmd::create(track, placed, start));
  return placed;
}

std::shared_ptr<AudioTransition> CommandScene::placedSound(
    std::shared_ptr<Track const> const& track, OrvTime start, OrvTime duration) const {
  auto placed = AudioTransition::create(duration, project);
  project->execute(AddMediaCmd::create(track, placed, start));
  return placed;
}

std::string CommandScene::document() const {
  return writeXml(*project);
}

std::size_t CommandScene::undoCount() const {
  return project->commandHistory()->numUndoCommands();
}

void CommandScene::expectRoundTrip(std::shared_ptr<Command> const& command,
                                   std::function<void()> const& checkAfter, CallSite where) const {
  ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "round trip");
  std::string const before = document();
  // A failed assertion returns from this function only; the test that called it carries on.
  ASSERT_TRUE(project->execute(command));
  std::string const after = document();
  if (checkAfter) {
    checkAfter();
  }
  // The second pass undoes a state that redo produced, not the first execution, so it catches a
  // redo that leaves the command unable to undo again.
  for (int pass = 0; pass < 2; ++pass) {
    project->undo();
    EXPECT_EQ(document(), before);
    project->redo();
    EXPECT_EQ(document(), after);
  }
}

std::string trackSpans(Track const& track) {
  std::string text;
  std::shared_ptr<Track::MediaList const> const medias = track.allMedias();
  for (std::shared_ptr<Media const> const& media : *medias) {
    Range<OrvTime> const range = media->trackRange();
    // The end is derived: a start of 20 with a duration of 10 gives "20-30". The blank goes before
    // each entry but the first, and an empty track gives an empty string.
    text += (text.empty() ? "" : " ") + std::to_string(range.start) + "-" +
            std::to_string(range.start + range.duration);
  }
  return text;
}

}  // namespace Orvanta::testing
