/*
 * Checks that a UMediaState captures the ranges of a two-part media and of its audio and visual
 * halves at construction. TwoHalves supplies the halves through accessInternals, and the tests
 * read them back as part states, also after an edit, with one half absent, and with part states
 * passed in directly.
 */
#include "orvanta/media/components/UMediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/media/TestMedia.h"

namespace Orvanta {
namespace {

using testing::TestMedia;
using testing::TestTiming;

// A media made of an audio and a visual half, reached as the unified media kind reaches them.
class TwoHalves : public TestMedia {
 public:
  using Internals = std::function<void(std::shared_ptr<Media const> const& audio,
                                       std::shared_ptr<Media const> const& visual)>;

  TwoHalves(TestTiming const& timing, std::shared_ptr<TestMedia> audio,
            std::shared_ptr<TestMedia> visual)
      : TestMedia(Kind::TimeBased, timing), audio_(std::move(audio)), visual_(std::move(visual)) {}

  // Both arguments convert to temporary pointers to const, so a callback that keeps a half must
  // copy the pointer, not the reference. Audio comes first, and either may be null.
  void accessInternals(Internals const& function) const { function(audio_, visual_); }

 private:
  std::shared_ptr<TestMedia> audio_;
  std::shared_ptr<TestMedia> visual_;
};

// The media range starts at 0 whatever the track start: (10, 40) on the track gives (0, 40) in the
// media.
TestTiming timingAt(OrvTime start, OrvTime duration) {
  TestTiming timing;
  timing.track = Range<OrvTime>(start, duration);
  timing.media = Range<SafeRational>(SafeRational(0), SafeRational(duration));
  return timing;
}

TEST(UMediaState, HoldsThreeIndependentSnapshots) {
  auto const audio = std::make_shared<TestMedia>(TestMedia::Kind::TimeBased, timingAt(10, 40));
  auto const visual = std::make_shared<TestMedia>(TestMedia::Kind::TimeBased, timingAt(20, 30));
  TwoHalves const unified(timingAt(20, 30), audio, visual);

  UMediaState const state(&unified);
  EXPECT_EQ(state.trackRange(), Range<OrvTime>(20, 30));
  ASSERT_NE(state.audioState(), nullptr);
  ASSERT_NE(state.visualState(), nullptr);
  EXPECT_EQ(state.audioState()->trackRange(), Range<OrvTime>(10, 40));
  EXPECT_EQ(state.visualState()->trackRange(), Range<OrvTime>(20, 30));

  // Edits the live audio after the snapshot; the state must still answer (10, 40).
  ParentlessMediaEditor(audio).move(5);
  EXPECT_EQ(state.audioState()->trackRange(), Range<OrvTime>(10, 40));
}

TEST(UMediaState, AMissingHalfGivesNoPartState) {
  auto const visual = std::make_shared<TestMedia>(TestMedia::Kind::TimeBased, timingAt(0, 5));
  TwoHalves const unified(timingAt(0, 5), nullptr, visual);
  UMediaState const state(&unified);
  EXPECT_EQ(state.audioState(), nullptr);
  EXPECT_EQ(state.visualState()->trackRange(), Range<OrvTime>(0, 5));
}

TEST(UMediaState, ADefaultStateIsEmptyAroundItsParts) {
  auto const audio = std::make_shared<MediaState>();
  auto const visual = std::make_shared<MediaState>();
  // No media is read here: the state's own range and scalar stay zero, and the parts are the very
  // objects passed in.
  UMediaState const state(audio, visual);
  EXPECT_EQ(state.trackRange(), Range<OrvTime>(0, 0));
  EXPECT_EQ(state.scalar(), SafeRational(0));
  EXPECT_EQ(state.audioState(), audio);
  EXPECT_EQ(state.visualState(), visual);
}

}  // namespace
}  // namespace Orvanta
