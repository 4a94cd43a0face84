// The functions of a host's header written against the forward-declaration header alone
// (forward_declared.h), called with the library's real objects: each hands back the object it
// was given, so the program links, and each check holds, only if every declaration there names
// the type the library defines.
#include <gtest/gtest.h>

#include <memory>

#include "forward_declared.h"
#include "orvanta/Orvanta.h"

namespace Orvanta {
namespace {

TEST(ForwardDeclarationsTest, HostFunctionsDeclaredWithoutDefinitionsTakeTheLibrarysTypes) {
  auto const project = InternalProject::create(UnsignedRational(30));
  project->execute(NewVisualMixerCmd::create(1280, 720));
  auto const newTrack = NewVisualTrackCmd::create(-1);
  project->execute(newTrack);
  std::shared_ptr<Track const> const track = newTrack->visualTrack();
  auto const box = std::make_shared<TextBox>("Title", 30, 200.0F, 100.0F, project);
  auto const group = Group::create(Range<OrvTime>(0, 30), project);
  auto const move = MoveCmd::create(newTrack->visualTrack(), box, 60);
  auto const trim = TrimStartCmd::create(newTrack->visualTrack(), box, 10);
  Range<OrvTime> const range(5, 10);
  FadeInFunc const fade;

  EXPECT_EQ(&forward::sameProject(*project), project.get());
  EXPECT_EQ(forward::trackOf(*track), track.get());
  EXPECT_EQ(forward::sameBox(box), box);
  EXPECT_EQ(&forward::sameRange(range), &range);
  EXPECT_EQ(forward::effectSideOf(*track), track.get());
  EXPECT_EQ(forward::linkSideOf(*group), group.get());
  EXPECT_EQ(forward::moveOf(move), move.get());
  EXPECT_EQ(&forward::sameTrimStart(*trim), trim.get());
  EXPECT_EQ(forward::newTrackOf(newTrack), newTrack.get());
  EXPECT_EQ(&forward::sameFadeIn(fade), &fade);
}

}  // namespace
}  // namespace Orvanta
