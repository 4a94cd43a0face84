#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/project/InternalProject.h"
#include "support/commands/ExactRefusal.h"
#include "support/text/CallSite.h"

namespace Orvanta {

class AudioTrack;
class AudioTransition;
class TextBox;
class Track;
class VisualTrack;

namespace testing {

// A project at 30 frames a second with a visual mixer of two visual tracks and an audio mixer
// of one audio track, made through the project's handler: the stage of the editing-command
// tests. They place text boxes and sounds through executed `AddMediaCmd`s, run a command through
// the project, and compare the project's whole document before and after, byte for byte.
//
//   CommandScene scene;
//   auto const title = scene.placedBox(scene.pictures, 10, 40);
//   scene.expectRoundTrip(MoveCmd::create(scene.pictures, title, 5));
class CommandScene {
 public:
  CommandScene();

  // A text box of `duration` on no track.
  std::shared_ptr<TextBox> box(OrvTime duration) const;
  // A text box (a sound) of `duration` placed on `track` at `start` by an executed command.
  std::shared_ptr<TextBox> placedBox(std::shared_ptr<Track const> const& track, OrvTime start,
                                     OrvTime duration) const;
  std::shared_ptr<AudioTransition> placedSound(std::shared_ptr<Track const> const& track,
                                               OrvTime start, OrvTime duration) const;

  // The project's document, as a host writes it.
  std::string document() const;
  // The number of entries on the project's undo list.
  std::size_t undoCount() const;

  // Executes `command` through the project (it must answer true) and checks that undo, redo and
  // a second undo and redo give, byte for byte, the document from before, after, before and
  // after. `checkAfter`, when given, runs once the command has first run. The project ends in
  // the state after the command.
  void expectRoundTrip(std::shared_ptr<Command> const& command,
                       std::function<void()> const& checkAfter = {},
                       CallSite where = CallSite::current()) const;

  // Checks that executing `command` through the project throws exactly `Exception` with
  // `message`, and leaves the document and the undo list as they were.
  template <typename Exception>
  void expectRefusal(std::shared_ptr<Command> const& command, std::string const& message,
                     CallSite where = CallSite::current()) const;

  std::shared_ptr<InternalProject> const project;
  std::shared_ptr<VisualTrack> const pictures;
  std::shared_ptr<VisualTrack> const overlays;
  std::shared_ptr<AudioTrack> const sounds;
};

template <typename Exception>
void CommandScene::expectRefusal(std::shared_ptr<Command> const& command,
                                 std::string const& message, CallSite where) const {
  ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "refusal");
  std::string const before = document();
  std::size_t const undone = undoCount();
  EXPECT_EQ(exactRefusal<Exception>([&] { project->execute(command); }), message);
  EXPECT_EQ(document(), before);
  EXPECT_EQ(undoCount(), undone);
}

// A track's media as "start-end" in start order, separated by blanks: "0-10 20-30".
std::string trackSpans(Track const& track);

}  // namespace testing
}  // namespace Orvanta
