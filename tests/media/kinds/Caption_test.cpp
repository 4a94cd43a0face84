/*
 * Checks captions, clips that hold a text and a position over a length of track time. The tests
 * build a caption through the fixture, change it through ParentlessMediaEditor or through its
 * parameters, then read back its ranges, trim limits, key frames, dispatch and exact XML. Much
 * depends on the allowTrimOut flag, which decides whether the media is held to the length it was
 * created with or has no bound. Expected ranges are pairs of start and duration, not of start and
 * end.
 */
#include "orvanta/media/kinds/Caption.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/Caption.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::caption;
using testing::exactRefusal;
using testing::FailingAllocations;
using testing::FakeEffect;
using testing::FakeProject;
using testing::MediaDispatchRecorder;
using testing::UpdateCounter;
using testing::writeXml;

// These two values mean "no bound" for a caption that allows trimming out. Where a limit is a
// double, the tests cast them the same way, because a double can't hold the largest value exactly.
constexpr OrvTime kEarliest = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kLatest = std::numeric_limits<OrvTime>::max();

// GoogleTest constructs a new fixture object for each test, so no project or caption carries over
// from one test to the next.
class CaptionTest : public ::testing::Test {
 protected:
  // "Hello" at position 2, `length` long.
  std::shared_ptr<Caption> hello(bool allowTrimOut, OrvTime length = 50) {
    // The result has no parent track yet, so the tests can edit it through ParentlessMediaEditor.
    return Caption::create("Hello", CaptionData::Position{2}, length, project, allowTrimOut);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(CaptionTest, ANewCaptionShowsItsTextOverItsWholeLength) {
  // Both settings must give the same starting ranges and parameters; the flag matters once the
  // caption is trimmed or written.
  for (bool const allowTrimOut : {false, true}) {
    SCOPED_TRACE(allowTrimOut);
    auto const media = hello(allowTrimOut);
    Caption const& reading = *media;

    EXPECT_EQ(media->allowTrimOut(), allowTrimOut);
    EXPECT_TRUE(reading.hasCaptions());
    EXPECT_EQ(reading.captions(), media->captions());
    EXPECT_EQ(reading.captions()->name(), "captionData");
    EXPECT_EQ(reading.captions()->numKeyFrames(), 1);
    // The single key frame at 0 holds its value from there on, so even 500, far past the length of
    // 50, reads the same caption.
    for (RationalTime const time : {RationalTime(0), RationalTime(49), RationalTime(500)}) {
      EXPECT_EQ(reading.captions()->valueAtTime(time), caption("Hello", 2));
    }
    EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
    EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(0, 50));
    EXPECT_EQ(media->rationalScalar(), SafeRational(1));
    // Reading toc and quiz through the const caption gives empty parameters, not null, although
    // nothing has set them.
    EXPECT_EQ(reading.toc()->numKeyFrames(), 0);
    EXPECT_EQ(reading.quiz()->numKeyFrames(), 0);
    EXPECT_EQ(media->identAttribute()->value(), "");
    EXPECT_EQ(media->numEffects(), 0);
    // The link to the track is a weak pointer, so "on no track" shows as expired.
    EXPECT_TRUE(media->parentTrack().expired());
    EXPECT_EQ(media->linkBegin(), media->linkEnd());
  }
}

TEST_F(CaptionTest, WithoutTrimOutItsMediaStaysWithinTheLengthItWasMadeWith) {
  auto const media = hello(false);
  EXPECT_EQ(media->minMediaStart(), 0.0);
  EXPECT_EQ(media->maxMediaEnd(), 50.0);
  // A limit is the lowest offset a trim may take, and negative offsets extend the caption. At full
  // length both limits are 0, so it can be shortened but not extended.
  EXPECT_EQ(media->trimStartLimit(), 0);
  EXPECT_EQ(media->trimEndLimit(), 0);

  EXPECT_EQ(
      exactRefusal<ValueException<OrvTime>>([&] { ParentlessMediaEditor(media).trimStart(-1); }),
      "invalid media trim start offset");
  EXPECT_EQ(
      exactRefusal<ValueException<OrvTime>>([&] { ParentlessMediaEditor(media).trimEnd(-1); }),
      "invalid media trim end offset");
  // The two refused trims must leave the range as it was.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));

  // Shortened at both ends, it grows back to its length and no further.
  ParentlessMediaEditor(media).trimStart(10);
  // Trimming 10 off the start and 15 off the end leaves 50 - 10 - 15 = 25, starting at 10.
  ParentlessMediaEditor(media).trimEnd(15);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 25));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 25));
  // The limits now equal the hidden parts: 10 units before the media start, and 50 - 35 = 15 after
  // the media end.
  EXPECT_EQ(media->trimStartLimit(), -10);
  EXPECT_EQ(media->trimEndLimit(), -15);
  // One unit past each limit is refused: the end would reach 35 + 16 = 51, and the start 10 - 11 =
  // -1.
  EXPECT_EQ(
      exactRefusal<ValueException<OrvTime>>([&] { ParentlessMediaEditor(media).trimEnd(-16); }),
      "invalid media trim end offset");
  EXPECT_EQ(
      exactRefusal<ValueException<OrvTime>>([&] { ParentlessMediaEditor(media).trimStart(-11); }),
      "invalid media trim start offset");
  // Offsets exactly at the limits are accepted and bring back the full range.
  ParentlessMediaEditor(media).trimEnd(-15);
  ParentlessMediaEditor(media).trimStart(-10);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(0, 50));
}

TEST_F(CaptionTest, WithTrimOutNoBoundStopsATrim) {
  auto const media = hello(true);
  EXPECT_EQ(media->minMediaStart(), static_cast<double>(kEarliest));
  EXPECT_EQ(media->maxMediaEnd(), static_cast<double>(kLatest));
  // Both limits are the lowest time, the end's too, because extending either side takes a negative
  // offset.
  EXPECT_EQ(media->trimStartLimit(), kEarliest);
  EXPECT_EQ(media->trimEndLimit(), kEarliest);

  ParentlessMediaEditor(media).trimStart(-100);
  ParentlessMediaEditor(media).trimEnd(-1000);
  // The start trim gives start -100 and duration 150, and the end trim adds 1000 to make 1150. The
  // media range follows to the same negative start.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(-100, 1150));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(-100, 1150));
  EXPECT_EQ(media->trimStartLimit(), kEarliest);
  EXPECT_EQ(media->trimEndLimit(), kEarliest);
}

TEST_F(CaptionTest, HasNoCaptionsOnceItsLastKeyFrameIsGone) {
  auto const media = hello(false);
  // With key frames at 0 and 20, time 30 reads the later one.
  media->captions()->setKeyFrame(RationalTime(20), caption("Bye", 1), RationalTime(0));
  EXPECT_EQ(std::as_const(*media).captions()->valueAtTime(RationalTime(30)), caption("Bye", 1));

  // The second key frame keeps hasCaptions true here. The answer depends on key frames being left,
  // not on the parameter existing.
  media->captions()->removeKeyFrame(RationalTime(0));
  EXPECT_TRUE(media->hasCaptions());
  media->captions()->removeKeyFrame(RationalTime(20));
  EXPECT_FALSE(media->hasCaptions());
}

TEST_F(CaptionTest, ListsThreeParametersOnItsMediaTime) {
  auto const media = hello(false, 100);
  EXPECT_EQ(media->numParameters(), 2);
  EXPECT_EQ(media->numAttributes(), 4);
  {
    // The inner scope lets go of the list before the trims below change the caption.
    auto const parameters = media->parameterVector();
    ASSERT_EQ(parameters->size(), 3U);
    EXPECT_EQ((*parameters)[0], std::as_const(*media).captions());
    EXPECT_EQ((*parameters)[1], std::as_const(*media).toc());
    EXPECT_EQ((*parameters)[2], std::as_const(*media).quiz());
  }

  // Media start 10 at scalar 2.
  ParentlessMediaEditor(media).trimStart(10);
  ParentlessMediaEditor(media).rationalStretch(SafeRational(2));
  ASSERT_EQ(media->rationalMediaRange().start, SafeRational(10));
  // Track time 4 at scalar 2 is 2 units of media, and adding the media start 10 gives 12. The next
  // line goes back: (12 - 10) * 2 = 4.
  EXPECT_EQ(media->toParameterTime(media->captions(), SafeRational(4)), RationalTime(12));
  EXPECT_EQ(media->fromParameterTime(media->toc(), RationalTime(12)), SafeRational(4));
}

TEST_F(CaptionTest, IsVisitedAsACaptionAndShowsCaptionsOnly) {
  auto const media = hello(false);
  MediaDispatchRecorder recorder;
  // The recorder can be passed as either kind of dispatcher, so the cast picks the overload, and
  // viaConst tells which one was called.
  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "Caption");
  EXPECT_EQ(recorder.media, media.get());
  EXPECT_FALSE(recorder.viaConst);
  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "Caption");
  EXPECT_TRUE(recorder.viaConst);

  // Dispatch hands out a shared pointer to the caption itself. A clone held by a unique_ptr has no
  // shared owner, so asking for one throws bad_weak_ptr.
  std::unique_ptr<Caption> const unowned(media->clone());
  EXPECT_THROW(unowned->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder)),
               std::bad_weak_ptr);

  EXPECT_FALSE(media->isInstanceOf(nullptr));
  EXPECT_EQ(MediaUtil::contentKinds(media),
            (MediaUtil::ContentKinds{.visual = false, .audio = false, .caption = true}));

  // A group shows the captions of a caption it holds.
  auto const group = Group::create(Range<OrvTime>(0, 50), project);
  // The empty group is checked first, so the later true can only come from the caption added to
  // it.
  EXPECT_FALSE(MediaUtil::contentKinds(group).caption);
  group->mixer()->newTrack<GenericTrack>(-1)->addMedia(media, 0);
  EXPECT_TRUE(MediaUtil::contentKinds(group).caption);
}

TEST_F(CaptionTest, ACloneIsIndependentOfItsOriginal) {
  auto const media = hello(false, 100);
  // The trim comes before cloning so that the current length, 90, differs from the original
  // length, 100, and the clone must carry both.
  ParentlessMediaEditor(media).trimStart(10);
  media->addEffect(std::make_shared<FakeEffect>("Glow", project));
  media->setLeftEdgeModificationLength("fade", SafeRational(3));
  media->setRightEdgeModificationLength("fade", SafeRational(2));
  media->toc()->setKeyFrame(RationalTime(1), std::string("Intro"), RationalTime(0));
  media->identAttribute()->setValue("c1");
  UpdateCounter counter;
  // Attached after the edits above, so the count stays at 0 unless something later notifies the
  // original.
  media->attachWithoutNotifyDelay(&counter);

  // Cloning goes through the Media base, and the cast below proves that the copy is still a
  // Caption.
  std::shared_ptr<Media> const copy = sharedClone<Media>(*media);
  auto const clone = std::dynamic_pointer_cast<Caption>(copy);
  ASSERT_NE(clone, nullptr);

  EXPECT_EQ(clone->trackRange(), Range<OrvTime>(10, 90));
  EXPECT_EQ(clone->rationalMediaRange(), Range<SafeRational>(10, 90));
  // The bound is the 100 the original was made with, not the end of a range that starts afresh at
  // the trimmed length.
  EXPECT_EQ(clone->maxMediaEnd(), 100.0);
  EXPECT_FALSE(clone->allowTrimOut());
  EXPECT_EQ(clone->leftEdgeModificationLength("fade"), SafeRational(3));
  EXPECT_EQ(clone->rightEdgeModificationLength("fade"), SafeRational(2));
  ASSERT_EQ(clone->numEffects(), 1);
  EXPECT_NE(clone->effectAtIndex(0), media->effectAtIndex(0));
  EXPECT_EQ(clone->toc()->valueAtTime(RationalTime(1)), "Intro");
  EXPECT_EQ(clone->identAttribute()->value(), "c1");
  // Equal documents are possible because ids are numbered anew in each write, so two separate
  // objects get the same ones.
  EXPECT_EQ(writeXml(*clone), writeXml(*media));

  // Equal content must not mean shared objects; otherwise an edit of one caption would show in the
  // other.
  EXPECT_NE(clone->captions(), media->captions());
  EXPECT_NE(clone->toc(), media->toc());
  EXPECT_NE(clone->quiz(), media->quiz());
  EXPECT_NE(clone->identAttribute(), media->identAttribute());
  EXPECT_NE(clone->mediaEditor(), media->mediaEditor());
  EXPECT_NE(std::as_const(*clone).rationalMediaEditor(),
            std::as_const(*media).rationalMediaEditor());

  // Edits of the clone reach neither the original nor its observers.
  clone->captions()->setKeyFrameValue(RationalTime(0), caption("Other"));
  ParentlessMediaEditor(clone).trimEnd(20);
  EXPECT_EQ(media->captions()->valueAtTime(RationalTime(0)), caption("Hello", 2));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 90));
  EXPECT_EQ(counter.count(), 0);
  // The counter is declared after the caption and so is destroyed before it. Detaching keeps the
  // caption from holding a pointer to a dead observer.
  media->detach(&counter);
}

// The allocations that writing `media` takes.
int allocationsToWrite(Media const& media) {
  // The stream is built before counting starts, so its own construction isn't counted.
  std::ostringstream out;
  // The allowance of 1 << 30 is far above what a write needs, so the object serves here as a
  // counter, not to make anything fail.
  FailingAllocations const counting(1 << 30);
  media.toXML(out);
  return counting.succeeded();
}

// Writing makes nothing the caption keeps: its toc and quiz, never asked for, are written as the
// empty parameters they would be. So a caption written before and one never written take the
// same allocations to write.
TEST_F(CaptionTest, WritingLeavesItAsItWas) {
  auto const written = hello(false);
  writeXml(*written);
  auto const fresh = hello(false);
  // The count for `fresh` must come before the next line writes it, or it would no longer be a
  // caption that was never written.
  EXPECT_EQ(allocationsToWrite(*fresh), allocationsToWrite(*written));
  EXPECT_EQ(writeXml(*fresh), writeXml(*written));
}

TEST_F(CaptionTest, WritesItsParametersAndAnEmptyAttributesBlock) {
  auto const media = hello(false);
  // Ids follow the order of writing: the caption, its captions parameter, that parameter's key
  // frame, then toc and quiz. In "{5,Hello,2}" the 5 is the length of the text and the 2 its
  // position. A parameter without key frames closes its own tag.
  EXPECT_EQ(writeXml(*media),
            "<Caption id=\"1\" start=\"0\" duration=\"50\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"50/1\" maxMediaDuration=\"50\"  allowTrimOut=\"0\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"captionData\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"{5,Hello,2}\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            "  <Parameter id=\"4\"  name=\"toc\"/>\n"
            "  <Parameter id=\"5\"  name=\"quiz\"/>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            " </Attributes>\n"
            "</Caption>\n");

  // "A & B" is still written with length 5: the count is of the text itself, not of the longer
  // escaped form. Without a bound, the maximum duration is the largest time, printed as a rounded
  // double. The key frame in quiz opens that element and takes id 6.
  auto const open = Caption::create("A & B", CaptionData::Position{0}, 7, project, true);
  open->quiz()->setKeyFrame(RationalTime(3), std::string("Q"), RationalTime(0));
  EXPECT_EQ(writeXml(*open),
            "<Caption id=\"1\" start=\"0\" duration=\"7\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"7/1\" maxMediaDuration=\"9.22337e+18\"  allowTrimOut=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"captionData\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"{5,A &amp; B,0}\" leadInLength=\"0/1\" "
            "/>\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            "  <Parameter id=\"4\"  name=\"toc\"/>\n"
            "  <Parameter id=\"5\"  name=\"quiz\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"6\"  time=\"3/1\" value=\"Q\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            " </Attributes>\n"
            "</Caption>\n");
}

TEST_F(CaptionTest, OnlyGenericTracksTakeIt) {
  struct Case {
    char const* track;
    std::shared_ptr<Track> made;
    // Null means the track accepts the caption; otherwise this is the exact message of the
    // refusal.
    char const* refusal;
  };
  std::vector<Case> const cases = {
      {"GenericTrack", GenericTrack::create(project), nullptr},
      {"AudioTrack", AudioTrack::create(project), "Trying to add a Caption to an AudioTrack"},
      {"ImageTrack", ImageTrack::create(project), "Trying to add a Caption to an ImageTrack"},
      {"VisualTrack", VisualTrack::create(project), "can't add caption media to visual tracks"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.track);
    // A new caption for each track keeps one case's outcome from affecting the next.
    auto const media = hello(false);
    if (c.refusal != nullptr) {
      EXPECT_EQ(exactRefusal<TypeException>([&] { c.made->addMedia(media, 25); }), c.refusal);
      // A refused add must leave both sides alone: the caption has no parent, the track is empty
      // at 25, and the range isn't moved.
      EXPECT_TRUE(media->parentTrack().expired());
      EXPECT_EQ(c.made->mediaAtTime(25).second, nullptr);
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
      continue;
    }
    c.made->addMedia(media, 25);
    EXPECT_EQ(media->parentTrack().lock(), c.made);
    EXPECT_EQ(c.made->mediaAtTime(30).second, media);
    // Adding at 25 sets the start and keeps the duration, so the caption covers 25 up to 75, and
    // the lookup at 30 finds it.
    EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 50));
  }
}

}  // namespace
}  // namespace Orvanta
