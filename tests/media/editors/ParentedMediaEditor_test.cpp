#include "orvanta/media/editors/ParentedMediaEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/timeline/GenericTrack.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;

// Only a track makes one, after its checks: a host holding a placed media cannot edit it around
// its track.
static_assert(!std::is_constructible_v<ParentedMediaEditor, std::shared_ptr<Media>>);
static_assert(!std::is_constructible_v<ParentedMediaEditor, std::shared_ptr<FakeClip>>);

// A media kind that forgets the track that holds it when told.
class ForgetfulClip : public FakeClip {
 public:
  using FakeClip::FakeClip;
  void forgetTrack() { setParentTrack(std::weak_ptr<Track>()); }
};

// A media of the track that no longer knows its parent track: the track finds it at its start,
// but its editor refuses it before the media changes.
TEST(ParentedMediaEditorTest, RefusesForTheTrackAMediaThatHasNoParentTrack) {
  auto const project = std::make_shared<FakeProject>();
  auto const track = GenericTrack::create(project);
  auto const media = std::make_shared<ForgetfulClip>(project, Range<OrvTime>(0, 50), 0, 100,
                                                     FakeClip::Kind::TimeBased);
  track->addMedia(media, 10);
  media->forgetTrack();

  struct Case {
    char const* edit;
    std::function<void()> run;
  };
  std::vector<Case> const cases = {
      {"move", [&] { track->move(media, 5, false); }},
      {"trimStart", [&] { track->trimStart(media, 5, false); }},
      {"trimEnd", [&] { track->trimEnd(media, 5, false); }},
      {"stretch", [&] { track->stretch(media, 2.0, false); }},
      {"rationalStretch", [&] { track->stretch(media, SafeRational(2), false); }},
      {"restoreMediaState", [&] { track->restoreMediaState(media, media->state()); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.edit);
    try {
      c.run();
      ADD_FAILURE() << "edited a media with no parent track";
    } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
      EXPECT_STREQ(refusal.what(), "trying to edit a parentless media like a parented media");
      EXPECT_EQ(refusal.value(), media);
    }
    EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 50));
    EXPECT_TRUE(track->hasMedia(media));
  }
}

}  // namespace
}  // namespace Orvanta
