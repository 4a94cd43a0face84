/*
 * Checks the helpers that answer questions about media without editing them: whether two may be
 * linked, which track range an edit would give, how an edge modification changes a value, and
 * whether a media has picture, sound or captions. The range previews work on plain numbers and
 * throw when a result does not fit. The content checks go from single kinds to nested groups,
 * whose answer is gathered from the media on their mixers' tracks.
 */
#include "orvanta/media/core/MediaUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "support/media/FakeClip.h"
#include "support/media/KindedMedia.h"
#include "support/project/FakeProject.h"
#include "support/text/Limits.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::kLargest;
using testing::kSmallest;

class MediaUtilTest : public ::testing::Test {
 protected:
  // Clips made here differ in nothing but their media range, so a test changes one property at a
  // time.
  std::shared_ptr<FakeClip> clip(Range<OrvTime> const& mediaRange) {
    return FakeClip::create(project, mediaRange, 0, 1000);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(MediaUtilTest, LinksOnlyDifferentUnlinkedMediaShowingTheSameSpanInTheSamePlace) {
  auto const a = clip(Range<OrvTime>(10, 50));
  auto const same = clip(Range<OrvTime>(10, 50));
  auto const otherSpan = clip(Range<OrvTime>(20, 50));
  auto const elsewhere = clip(Range<OrvTime>(10, 50));
  // This clip keeps the same media range and moves on the track alone, so its refusal below can
  // come from the place and not from the span.
  ParentlessMediaEditor(elsewhere).setTrackStart(5);

  EXPECT_TRUE(MediaUtil::canLink(a, same));
  EXPECT_FALSE(MediaUtil::canLink(a, a));
  EXPECT_FALSE(MediaUtil::canLink(a, otherSpan));
  EXPECT_FALSE(MediaUtil::canLink(a, elsewhere));
  EXPECT_FALSE(MediaUtil::canLink(a, nullptr));
  EXPECT_FALSE(MediaUtil::canLink(nullptr, a));
  // The link is recorded on the first media alone: linking a to same again is refused, while the
  // opposite direction stays open.
  a->addLink(same);
  EXPECT_FALSE(MediaUtil::canLink(a, same));
  EXPECT_TRUE(MediaUtil::canLink(same, a));
  EXPECT_TRUE(same->canLink(a));
}

// A start trim keeps the end in place: trimming 10 from start 100, length 50 gives start 110,
// length 40, and the end stays at 150. A positive end trim shortens and a negative one lengthens,
// so -20 turns length 50 into 70.
TEST_F(MediaUtilTest, PreviewsTheTrackRangeOfEachEdit) {
  Range<OrvTime> const range(100, 50);

  EXPECT_EQ(MediaUtil::movedRange(range, -30), Range<OrvTime>(70, 50));
  EXPECT_EQ(MediaUtil::trimmedStartRange(range, 10), Range<OrvTime>(110, 40));
  EXPECT_EQ(MediaUtil::trimmedEndRange(range, -20), Range<OrvTime>(100, 70));
  // Whether a length below 0 is taken is each editor's rule.
  EXPECT_EQ(MediaUtil::trimmedEndRange(range, 60), Range<OrvTime>(100, -10));
  // The limit itself is allowed: start kLargest - 50 plus length 50 ends exactly at kLargest.
  EXPECT_EQ(MediaUtil::movedRange(Range<OrvTime>(kLargest - 50, 50), 0).end(), kLargest);
}

TEST_F(MediaUtilTest, RefusesAnEditWhoseStartLengthOrEndIsNoSixtyFourBitTime) {
  struct Case {
    char const* what;
    // The call is wrapped so that it throws inside the try block of the loop and not while the
    // table is being built.
    std::function<Range<OrvTime>()> preview;
    // The refusal must carry the offset the caller passed, not the range it would have led to.
    OrvTime offset;
    char const* message;
  };
  Case const cases[] = {
      {"a move past the largest start",
       [] {
         return MediaUtil::movedRange({kLargest, 0}, 1);
       },
       1, "invalid media move offset"},
      {"a move whose end passes the largest time",
       [] {
         // The new start, kLargest - 49, still fits; adding the length 50 passes the limit by one,
         // so checking the start alone would miss this case.
         return MediaUtil::movedRange({kLargest - 50, 50}, 1);
       },
       1, "invalid media move offset"},
      {"a move before the smallest time",
       [] {
         return MediaUtil::movedRange({kSmallest, 10}, -1);
       },
       -1, "invalid media move offset"},
      {"a start trim before the smallest time",
       [] {
         // kSmallest + 5 - 6 lies one below the smallest time.
         return MediaUtil::trimmedStartRange({kSmallest + 5, 10}, -6);
       },
       -6, "invalid media trim start offset"},
      {"a start trim by the smallest time",
       [] {
         // The new start would be kSmallest, which fits, but the length 10 - kSmallest is too
         // large.
         return MediaUtil::trimmedStartRange({0, 10}, kSmallest);
       },
       kSmallest, "invalid media trim start offset"},
      {"an end trim by the smallest time",
       [] {
         return MediaUtil::trimmedEndRange({0, 10}, kSmallest);
       },
       kSmallest, "invalid media trim end offset"},
      {"an end trim past the largest time",
       [] {
         // The length grows to 11, which fits, while the end becomes kLargest + 1.
         return MediaUtil::trimmedEndRange({kLargest - 10, 10}, -1);
       },
       -1, "invalid media trim end offset"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.preview();
      // This failure does not stop the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (ValueException<OrvTime> const& refusal) {
      EXPECT_STREQ(refusal.what(), c.message);
      EXPECT_EQ(refusal.value(), c.offset);
    }
  }
}

TEST_F(MediaUtilTest, AppliesTheMediasEdgeModificationsOverItsTrackDuration) {
  auto const media = clip(Range<OrvTime>(0, 100));
  // With the media away from 0, the positions 5 and 20 below can only work if they count from the
  // start of the media and not from that of the track.
  ParentlessMediaEditor(media).setTrackStart(500);
  media->addLeftEdgeModification("fade", EdgeModification(media->opacity(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 20);

  // A quarter of the 20 unit fade has passed at 5, so 0.8 becomes 0.8 * 5/20 = 0.2; at 20 the fade
  // is complete and the value comes back whole. With no parameter given, nothing is applied, even
  // inside the fade.
  EXPECT_DOUBLE_EQ(MediaUtil::edgeModifiedValue(*media, media->opacity(), 0.8, 5), 0.2);
  EXPECT_DOUBLE_EQ(MediaUtil::edgeModifiedValue(*media, media->opacity(), 0.8, 20), 0.8);
  EXPECT_DOUBLE_EQ(MediaUtil::edgeModifiedValue(*media, nullptr, 0.8, 5), 0.8);
}

TEST_F(MediaUtilTest, TheContentOfAMediaFollowsItsKind) {
  using Kinds = MediaUtil::ContentKinds;
  Kinds const picture{.visual = true};
  Kinds const sound{.audio = true};
  Kinds const captions{.caption = true};
  Kinds const none;
  // A unified media always has a picture and sound; a group shows what its parts show, so a text
  // box naming that kind has none.
  std::map<std::string, Kinds> const expected = {{"UnifiedMedia", {.visual = true, .audio = true}},
                                                 {"TextBox", picture},
                                                 {"StandardVMFile", picture},
                                                 {"ScreenVMFile", picture},
                                                 {"ScreenIMFile", picture},
                                                 {"ImageTransition", picture},
                                                 {"IMFile", picture},
                                                 {"Group", none},
                                                 {"Caption", captions},
                                                 {"Callout", picture},
                                                 {"AudioTransition", sound},
                                                 {"AMFile", sound}};
  for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
    SCOPED_TRACE(kind);
    // The object is a text box each time and the dispatch names the kind, so the answer follows
    // that kind and not the C++ class. The lookup with at() throws for a kind that has no entry,
    // so a new kind needs a line in the table.
    EXPECT_EQ(MediaUtil::contentKinds(std::make_shared<testing::KindedTextBox>(project, dispatch)),
              expected.at(kind));
  }
  EXPECT_EQ(MediaUtil::contentKinds(std::make_shared<TextBox>("Title", 10, 20.0F, 10.0F, project)),
            picture);
  EXPECT_EQ(MediaUtil::contentKinds(AudioTransition::create(10, project)), sound);
  // The fake clip belongs to none of the kinds with content, and a null media is answered in the
  // same way instead of being refused.
  EXPECT_EQ(MediaUtil::contentKinds(clip(Range<OrvTime>(0, 10))), none);
  EXPECT_EQ(MediaUtil::contentKinds(nullptr), none);
}

TEST_F(MediaUtilTest, AGroupShowsWhatTheMediaOfItsMixerShowAtAnyDepth) {
  using Kinds = MediaUtil::ContentKinds;
  auto const outer = Group::create(Range<OrvTime>(0, 100), project);
  EXPECT_EQ(MediaUtil::contentKinds(outer), Kinds());

  auto const inner = Group::create(Range<OrvTime>(0, 50), project);
  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 0);
  // The sound lies two levels down, and the outer group has no sound of its own, so it is found
  // only by going through the inner group.
  inner->mixer()->newTrack<GenericTrack>(-1)->addMedia(AudioTransition::create(10, project), 0);
  EXPECT_EQ(MediaUtil::contentKinds(outer), Kinds{.audio = true});

  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(
      std::make_shared<TextBox>("Title", 10, 20.0F, 10.0F, project), 60);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(MediaUtil::contentKinds(outer), (Kinds{.visual = true, .audio = true}));
  // The text box lies beside the inner group, so what the inner group shows does not change.
  EXPECT_EQ(MediaUtil::contentKinds(inner), Kinds{.audio = true});
}

}  // namespace
}  // namespace Orvanta
