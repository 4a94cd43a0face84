/*
 * Checks groups, clips whose content is a mixer with tracks of their own. The fixture makes a
 * group with no parent, and the tests trim, stretch, restore, nest, write and clone it, reading
 * back ranges, notifications and exact XML. Time passes down through a chain: the parent track,
 * the group, a converter for the group's children, the mixer's tracks and the media on them, with
 * the group's trim added on the way to the children. Effects are kept in the mixer but name the
 * group as their parent and time converter. Several tests take a snapshot first and check that a
 * refused edit, or an edit to a copy, leaves it unchanged.
 */
#include "orvanta/media/kinds/Group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/components/GroupMediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceAt.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaAddresses.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/media/NestedGroups.h"
#include "support/media/SourcedClip.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::addressesOf;
using testing::exactRefusal;
using testing::FakeEffect;
using testing::FakeProject;
using testing::freshTransformerXml;
using testing::MediaDispatchRecorder;
using testing::nestedGroups;
using testing::sourceAt;
using testing::SourcedClip;
using testing::UpdateCounter;
using testing::writeXml;

// The "<Parameters>" block of `xml`, from its opening line to its closing line.
std::string groupParametersBlock(std::string const& xml) {
  // The search takes the first match. A group writes its own parameters before its mixer, so
  // blocks of effects or nested media further on aren't picked up.
  auto const begin = xml.find(" <Parameters>\n");
  auto const end = xml.find(" </Parameters>\n");
  // If either tag is missing the result is an empty string, which fails the comparison in the
  // calling test instead of throwing from substr.
  return begin == std::string::npos || end == std::string::npos
             ? std::string()
             : xml.substr(begin, end + std::string(" </Parameters>\n").size() - begin);
}

// A new fixture, and with it a new project, is built for each test, so tests can't affect one
// another through it.
class GroupTest : public ::testing::Test {
 protected:
  // The second argument is a duration, not an end: group(1000, 100) covers 1000 up to 1100.
  std::shared_ptr<Group> group(OrvTime start = 0, OrvTime duration = 100) {
    return Group::create(Range<OrvTime>(start, duration), project);
  }

  // A 200 by 100 text box at `start` on a new generic track at the end of `holder`'s mixer.
  std::shared_ptr<TextBox> boxIn(Group& holder, OrvTime start, OrvTime duration = 100) {
    // The box must be owned by a shared pointer before it goes on a track. Because a new track is
    // made per call, boxes with overlapping times never compete for the same track.
    auto box = std::make_shared<TextBox>("Title", duration, 200.0F, 100.0F, project);
    holder.mixer()->newTrack<GenericTrack>(-1)->addMedia(box, start);
    return box;
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(GroupTest, ANewGroupIsAnEmptyClipOfItsOwnMixer) {
  auto const media = group(1000, 100);

  EXPECT_EQ(media->numEffects(), 0);
  EXPECT_FALSE(media->hasCaptions());
  // With nothing in the mixer there is nothing to take a size from, so both sides are 0.
  EXPECT_EQ(media->width(SafeRational(50)), 0.0F);
  EXPECT_EQ(media->height(SafeRational(0)), 0.0F);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1000, 100));
  // Media time starts at 0 wherever the group sits on its track, here at 1000.
  EXPECT_EQ(media->mediaRange(), Range<double>(0.0, 100.0));
  EXPECT_EQ(media->scalar(), 1.0);
  for (SafeRational const time : {SafeRational(0), SafeRational(60)}) {
    EXPECT_EQ(media->transformedDoubleParameterValueAtTime(media->opacity(), time), 1.0);
    EXPECT_EQ(media->transformedDoubleParameterValueAtTime(media->volume(), time), 1.0);
    // The two crop parameters are vectors of four values, and a new group crops nothing on any of
    // them.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(media->parameterValueAtTime<double>(media->sourceCropParam()->at(i), time), 0.0);
      EXPECT_EQ(media->parameterValueAtTime<double>(media->geometryCropParam()->at(i), time), 0.0);
    }
  }
  EXPECT_EQ(media->numChannels(), 0U);
  EXPECT_EQ(media->attributeSampleRate(), nullptr);
  EXPECT_EQ(media->attributeBitDepth(), nullptr);
  EXPECT_EQ(media->splitChannels(), nullptr);
  EXPECT_EQ(media->screenMetaData(), nullptr);
  EXPECT_EQ(media->defaultState(), nullptr);
  EXPECT_FALSE(media->isInstanceOf(nullptr));

  // The exact views are fixed, and the exact stretch does nothing.
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(1, 1));
  EXPECT_EQ(media->trackRangeWithRationalStretch(SafeRational(3)), Range<OrvTime>(1, 1));
  EXPECT_EQ(ParentlessMediaEditor(media).rationalStretch(SafeRational(3)), SafeRational(1));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1000, 100));
  EXPECT_EQ(media->minMediaStart(), std::numeric_limits<double>::min());
  EXPECT_EQ(media->minRationalMediaStart(), SafeRational(std::numeric_limits<OrvTime>::min()));
  EXPECT_EQ(media->trimStartLimit(), std::numeric_limits<OrvTime>::min());

  // Its mixer is its own, converting time through the group.
  EXPECT_EQ(media->mixer()->parentGroup().lock(), media);
  // The mixer doesn't point at the group directly. Its converter parent is an object between the
  // two that adds the group's trim, and that object's parent is the group.
  EffectTimeConverter const* const children = media->mixer()->timeConverterParent();
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->timeConverterParent(), static_cast<EffectTimeConverter*>(media.get()));

  // One clip whichever side it is reached from, and dispatched as a group.
  std::shared_ptr<AudioMedia> const audio = media;
  // Group is reached through both an audio and a visual base. If each base had its own Media part,
  // the two casts would give different addresses.
  std::shared_ptr<VisualMedia> const visual = media;
  EXPECT_EQ(static_cast<Media*>(audio.get()), static_cast<Media*>(visual.get()));
  MediaDispatchRecorder recorder;
  // The cast chooses the const overload, since the recorder can act as either kind of dispatcher.
  visual->receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "Group");
  EXPECT_EQ(recorder.media, media.get());

  // Asking for the parameter list makes the captions.
  EXPECT_EQ(media->numParameters(), 28);
  EXPECT_EQ(media->parameterVector()->size(), 28U);
  // Unlike a Caption, a group answers true as soon as the parameter exists, even without a key
  // frame.
  EXPECT_TRUE(media->hasCaptions());
}

// The ids pin the order of writing: the group, the crops, opacity and volume take 1 to 13, the
// transformer 14 to 33, and the mixer 34. Captions and toc are absent because nothing has asked
// for them, so a write that created either would shift the ids and fail here.
TEST_F(GroupTest, WritesItsTimingParametersTransformerAndMixer) {
  // The attributes end with a blank, and the document with the mixer: no links, no metadata.
  EXPECT_EQ(writeXml(*group(1000, 100)),
            "<Group id=\"1\" start=\"1000\" duration=\"100\" scalar=\"1\" mediaStart=\"0\" "
            "mediaDuration=\"100\" baseWidthAttr=\"0\" baseHeightAttr=\"0\"  >\n"
            " <Parameters>\n"
            "  <VectorParam id=\"2\"  name=\"sourceCrop\">\n"
            "   <InterpolatingParam id=\"3\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"4\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"5\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"6\" interp=\"linr\" value=\"0\"  />\n"
            "  </VectorParam>\n"
            "  <VectorParam id=\"7\"  name=\"geometryCrop\">\n"
            "   <InterpolatingParam id=\"8\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"9\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"10\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"11\" interp=\"linr\" value=\"0\"  />\n"
            "  </VectorParam>\n"
            "  <InterpolatingParam id=\"12\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
            "  <InterpolatingParam id=\"13\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
            " </Parameters>\n" +
                freshTransformerXml(14) +
                " <GenericMixer id=\"34\"  >\n"
                "  <Tracks>\n"
                "  </Tracks>\n"
                " </GenericMixer>\n"
                "</Group>\n");
}

// Groups nested to the limit are written, copied and let go of: each recurses once per level.
TEST_F(GroupTest, AChainAtTheNestingLimitIsWrittenCopiedAndLetGoOf) {
  // Just the outermost group is held here; the levels below stay alive through the mixers that
  // hold them.
  std::shared_ptr<Group> chain = nestedGroups(project, kMaxGroupNesting).outermost;
  std::string const written = writeXml(*chain);
  std::size_t groups = 0;
  // The blank after the name makes the search match opening tags with attributes and no closing
  // tags, so the count is the number of levels.
  for (std::size_t at = written.find("<Group "); at != std::string::npos;
       at = written.find("<Group ", at + 1)) {
    ++groups;
  }
  EXPECT_EQ(groups, static_cast<std::size_t>(kMaxGroupNesting));
  std::shared_ptr<Media> copy = sharedClone<Media>(*chain);
  // Comparing whole documents shows that the copy reaches the innermost level as well.
  EXPECT_EQ(writeXml(*copy), written);
  // Releasing the outermost group destroys the chain level by level. The copy goes second, so it
  // must not depend on groups that are already gone.
  chain.reset();
  copy.reset();
}

TEST_F(GroupTest, WritesItsEffectsInItsMixerThenItsLinksAndMetadata) {
  auto const media = group(1000, 100);
  // This moves the start to 1010, cuts the duration to 90 and sets the media start to 10, as the
  // expected attributes show.
  ParentlessMediaEditor(media).trimStart(10);
  media->addEffect(std::make_shared<FakeEffect>("blur", project));
  auto const partner = group(1010, 90);
  media->joinLinkGroup(partner);
  media->addMetaData("title", "A&B");
  media->addLeftEdgeModification("fade", EdgeModification(media->opacity(), FadeInFunc()));
  // The partner isn't part of this document, so it gets an id up front for the link to name. It
  // takes 1, which is why the group is 2 and the mixer 35 instead of 34.
  std::string const xml =
      writeXml(*media, [&](XMLOptions& options) { options.assignNewIdent(partner.get()); });
  EXPECT_EQ(xml.substr(0, xml.find(" <Parameters>")),
            "<Group id=\"2\" start=\"1010\" duration=\"90\" scalar=\"1\" mediaStart=\"10\" "
            "mediaDuration=\"90\" baseWidthAttr=\"0\" baseHeightAttr=\"0\"  >\n");
  // The effects are written in the mixer's element; the edge modifications are not written.
  EXPECT_EQ(xml.substr(xml.find(" <GenericMixer")),
            " <GenericMixer id=\"35\"  >\n"
            "  <Effects>\n"
            "   <Effect id=\"36\"  >\n"
            "    <Parameters>\n"
            "    </Parameters>\n"
            "   </Effect>\n"
            "  </Effects>\n"
            "  <Tracks>\n"
            "  </Tracks>\n"
            " </GenericMixer>\n"
            " <LinkedMedia>\n"
            "  <MediaLink link=\"1\"/>\n"
            " </LinkedMedia>\n"
            " <MetaData>\n"
            "  <entry key=\"title\" val=\"A&amp;B\"/>\n"
            " </MetaData>\n"
            "</Group>\n");
}

TEST_F(GroupTest, WritesCaptionsAfterTheOpacityAndATocWithAKeyFrame) {
  auto const media = group(0, 100);
  // Called for its side effect: it makes the captions parameter, which is then written even though
  // it has no key frame.
  media->captions();
  media->toc()->setKeyFrame(RationalTime(5), "Intro", RationalTime(0));
  // Captions take id 13 between opacity and volume, so volume moves to 14. The toc comes last,
  // with its key frame numbered after it.
  EXPECT_EQ(groupParametersBlock(writeXml(*media)),
            " <Parameters>\n"
            "  <VectorParam id=\"2\"  name=\"sourceCrop\">\n"
            "   <InterpolatingParam id=\"3\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"4\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"5\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"6\" interp=\"linr\" value=\"0\"  />\n"
            "  </VectorParam>\n"
            "  <VectorParam id=\"7\"  name=\"geometryCrop\">\n"
            "   <InterpolatingParam id=\"8\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"9\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"10\" interp=\"linr\" value=\"0\"  />\n"
            "   <InterpolatingParam id=\"11\" interp=\"linr\" value=\"0\"  />\n"
            "  </VectorParam>\n"
            "  <InterpolatingParam id=\"12\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
            "  <Parameter id=\"13\"  name=\"captions\"/>\n"
            "  <InterpolatingParam id=\"14\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
            "  <Parameter id=\"15\"  name=\"toc\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"16\"  time=\"5/1\" value=\"Intro\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n");
}

TEST_F(GroupTest, TrimsMovesAndPlacesItsTrackRangeReportingEachEditOnce) {
  auto const media = group(1000, 100);
  UpdateCounter notified;
  media->attach(&notified);

  // A start trim moves the track start and the media start by the same amount and shortens both
  // durations, so the content that remains keeps its place on the track.
  ParentlessMediaEditor(media).trimStart(10);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1010, 90));
  EXPECT_EQ(media->mediaRange(), Range<double>(10.0, 90.0));
  // Time 0 in the group is now 10 in its parameters, because the trimmed part still counts there.
  // A null parameter is accepted by this conversion.
  EXPECT_EQ(media->toParameterTime(nullptr, SafeRational(0)), RationalTime(10));
  // An end trim changes durations and leaves both starts alone.
  ParentlessMediaEditor(media).trimEnd(20);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1010, 70));
  EXPECT_EQ(media->mediaRange(), Range<double>(10.0, 70.0));
  EXPECT_EQ(notified.count(), 2);

  // A trim by the whole duration is refused before anything changes.
  EXPECT_FALSE(media->validTrimStart(70));
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { ParentlessMediaEditor(media).trimStart(70); }),
            "invalid trimStart");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { ParentlessMediaEditor(media).trimEnd(70); }),
            "invalid trimEnd");
  // Taking the lowest time away from the duration would overflow, so this offset has to be
  // recognised as invalid instead of being subtracted.
  EXPECT_FALSE(media->validTrimEnd(std::numeric_limits<OrvTime>::min()));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1010, 70));
  EXPECT_EQ(media->mediaRange(), Range<double>(10.0, 70.0));
  EXPECT_EQ(notified.count(), 2);

  // A negative trim extends the group, and its start back into the children's timeline.
  ParentlessMediaEditor(media).trimStart(-5);
  // 1010 - 5 = 1005 and 70 + 5 = 75, with the media start going back from 10 to 5.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1005, 75));
  EXPECT_EQ(media->mediaRange(), Range<double>(5.0, 75.0));
  EXPECT_EQ(media->toParameterTime(nullptr, SafeRational(0)), RationalTime(5));

  // This computes the range a move would give and changes nothing; the edit on the next line does
  // the move.
  EXPECT_EQ(media->trackRangeWithMove(-5), Range<OrvTime>(1000, 75));
  ParentlessMediaEditor(media).move(-5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1000, 75));
  // The argument is an absolute start, whereas move takes an offset.
  ParentlessMediaEditor(media).setTrackStart(0);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 75));
  // Five edits succeeded: three trims, one move and one placement. The refused trims and the range
  // queries added nothing.
  EXPECT_EQ(notified.count(), 5);
  // The counter is destroyed before the group, so it has to be detached first.
  media->detach(&notified);
}

TEST_F(GroupTest, StretchesRelativeToItsUnscaledDuration) {
  auto const media = group(40, 100);
  // A query: it gives the range the stretch below should produce, without changing the group.
  EXPECT_EQ(media->trackRangeWithStretch(1.5), Range<OrvTime>(40, 150));
  EXPECT_EQ(ParentlessMediaEditor(media).stretch(1.5), 1.5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(40, 150));
  EXPECT_EQ(media->scalar(), 1.5);
  EXPECT_EQ(media->mediaRange(), Range<double>(0.0, 100.0));
  // The factor replaces the scalar and isn't multiplied onto it. With the group at 150, a factor
  // of 1.0 gives 100 again, because it applies to the media duration.
  EXPECT_EQ(media->trackRangeWithStretch(1.0), Range<OrvTime>(40, 100));
  EXPECT_EQ(ParentlessMediaEditor(media).stretch(1.0), 1.0);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(40, 100));

  // A factor that leaves no whole unit, or no duration a track can hold, changes nothing.
  auto const refusedFactor = [&](std::shared_ptr<Group> const& stretched, double factor) {
    try {
      ParentlessMediaEditor(stretched).stretch(factor);
      ADD_FAILURE() << "nothing thrown for " << factor;
    } catch (ValueException<double> const& refusal) {
      EXPECT_STREQ(refusal.what(), "invalid duration after media stretch (<=0)");
      return refusal.value();
    }
    return 0.0;
  };
  // 100 * 0.004 is 0.4, less than one whole unit.
  EXPECT_EQ(refusedFactor(media, 0.004), 0.004);
  // NaN never compares equal to itself, so isnan takes the place of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(refusedFactor(media, std::nan(""))));
  // The product, 1e302, is far beyond what a track time can hold. It is refused with the same
  // message as a duration of zero or less.
  EXPECT_EQ(refusedFactor(media, 1e300), 1e300);
  EXPECT_EQ(refusedFactor(media, -2.0), -2.0);
  // The query refuses what the edit refuses, so it can't report a range that stretching would
  // never give.
  EXPECT_THROW(media->trackRangeWithStretch(1e300), ValueException<double>);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(40, 100));
  EXPECT_EQ(media->scalar(), 1.0);

  // A group of no duration has nothing to stretch.
  auto const empty = group(0, 0);
  // 0 * 2 is still 0, so even an ordinary factor is refused here.
  EXPECT_EQ(refusedFactor(empty, 2.0), 2.0);
  EXPECT_EQ(empty->trackRange(), Range<OrvTime>(0, 0));
}

TEST_F(GroupTest, RestoresOnlyAConsistentStateOfItsOwnKind) {
  auto const media = group(1000, 100);
  // States are snapshots: the edits below must not alter this one, since it is restored later as
  // the original position.
  std::shared_ptr<MediaState> const before = media->state();
  ParentlessMediaEditor(media).trimStart(10);
  // The 90 units left after the trim become 180 on the track; the media range keeps 90.
  ParentlessMediaEditor(media).stretch(2.0);
  std::shared_ptr<MediaState> const trimmed = media->state();
  EXPECT_EQ(std::dynamic_pointer_cast<GroupMediaState>(trimmed)->trimStartAmount(),
            RationalTime(10));

  UpdateCounter notified;
  media->attach(&notified);
  // One restore undoes both the trim and the stretch, and the observer hears of it once.
  ParentlessMediaEditor(media).restoreState(before);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1000, 100));
  EXPECT_EQ(media->mediaRange(), Range<double>(0.0, 100.0));
  EXPECT_EQ(media->toParameterTime(nullptr, SafeRational(0)), RationalTime(0));
  EXPECT_EQ(media->scalar(), 1.0) << "the scalar is part of the state";
  ParentlessMediaEditor(media).restoreState(trimmed);
  // Restoring the later state brings the edits back, so states can be applied in either direction.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1010, 180));
  EXPECT_EQ(media->scalar(), 2.0);
  EXPECT_EQ(notified.count(), 2);

  // A state whose media start is not its trim-start amount, an empty one, and one of another
  // kind of media are refused before anything changes.
  auto const inconsistent = std::make_shared<GroupMediaState>(media.get(), RationalTime(21, 2));
  // The const in the template argument is part of the exception's type; a handler for
  // ValueException<RationalTime> wouldn't catch this one.
  try {
    ParentlessMediaEditor(media).restoreState(inconsistent);
    ADD_FAILURE() << "nothing thrown";
  } catch (ValueException<RationalTime const> const& refusal) {
    EXPECT_STREQ(refusal.what(), "restored trimStartAmount is inconsistent with restored ranges");
    EXPECT_EQ(refusal.value(), RationalTime(21, 2));
  }
  auto const box = std::make_shared<TextBox>("Title", 5, 10.0F, 10.0F, project);
  // A null state and a text box's state get the same refusal, so callers needn't check for null
  // separately.
  for (std::shared_ptr<MediaState> const& state : {std::shared_ptr<MediaState>(), box->state()}) {
    EXPECT_EQ(
        exactRefusal<OrvantaException>([&] { ParentlessMediaEditor(media).restoreState(state); }),
        "Cannot restore state with non-GroupMediaState MediaState");
  }
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(1010, 180));
  EXPECT_EQ(media->mediaRange(), Range<double>(10.0, 90.0));
  EXPECT_EQ(media->scalar(), 2.0);
  // The count is still 2, so none of the three refused restores told the observer anything.
  EXPECT_EQ(notified.count(), 2);
  media->detach(&notified);
}

TEST_F(GroupTest, ConvertsTimeForItselfItsEffectsAndItsChildren) {
  auto const media = group(1000, 100);
  ParentlessMediaEditor(media).trimStart(10);
  // The trim moved the start to 1010. Placing it at 1000 again keeps the trim of 10 and the
  // duration of 90, which gives round numbers below.
  ParentlessMediaEditor(media).setTrackStart(1000);

  // The group's own level, at track start 1000 and duration 90.
  EXPECT_EQ(media->parentTimeToThisTime(SafeRational(1050)), SafeRational(50));
  // The clipping form holds the result to 0 up to 90: 990 lies before the start and gives 0, and
  // 2000 lies past the end and gives 90.
  EXPECT_EQ(media->clippingParentTimeToThisTime(SafeRational(990)), SafeRational(0));
  EXPECT_EQ(media->clippingParentTimeToThisTime(SafeRational(1050)), SafeRational(50));
  EXPECT_EQ(media->clippingParentTimeToThisTime(SafeRational(2000)), SafeRational(90));
  // Effects run on untrimmed time, so the trim is added: 1050 - 1000 + 10 = 60.
  EXPECT_EQ(media->parentTimeToEffectTime(SafeRational(1050)), SafeRational(60));
  EXPECT_EQ(media->toParameterTime(nullptr, SafeRational(5)), RationalTime(15));
  EXPECT_EQ(media->fromParameterTime(nullptr, RationalTime(15)), SafeRational(5));

  // The children's level: trim-start amount 10, duration 90.
  EffectTimeConverter* const children = media->mixer()->timeConverterParent();
  // Clipping comes first and the trim is added afterwards: -5 becomes 0 and then 10. Below, 200
  // becomes 90 and then 100.
  EXPECT_EQ(children->clippingParentTimeToThisTime(SafeRational(-5)), SafeRational(10));
  EXPECT_EQ(children->parentTimeToThisTime(SafeRational(50)), SafeRational(60));
  EXPECT_EQ(children->parentTimeToEffectTime(SafeRational(50)), SafeRational(60));
  EXPECT_EQ(children->clippingParentTimeToThisTime(SafeRational(200)), SafeRational(100));
  // 5/2 + 10 is 12.5, but the children's level works in whole units and drops the fraction.
  EXPECT_EQ(children->parentTimeToThisTime(SafeRational(5, 2)), SafeRational(12));
  try {
    // The parent of this converter is the group it belongs to, so an attempt to set another must
    // throw, even with null.
    children->setTimeConverterParent(nullptr);
    ADD_FAILURE() << "nothing thrown";
  } catch (std::runtime_error const& refusal) {
    EXPECT_STREQ(refusal.what(), "ChildrensTimeConverter::setTimeConverterParent not supported");
  }

  // Without a group: no trim, no duration, no parent.
  GroupChildrensTimeConverter const alone(nullptr);
  EXPECT_EQ(alone.timeConverterParent(), nullptr);
  // The trim counts as 0, and 7/2 still loses its fraction.
  EXPECT_EQ(alone.parentTimeToThisTime(SafeRational(7, 2)), SafeRational(3));
  // With a duration of 0, the range to clip to is the single point 0.
  EXPECT_EQ(alone.clippingParentTimeToThisTime(SafeRational(7)), SafeRational(0));
}

TEST_F(GroupTest, ConvertsGlobalTimeThroughTwoNestedGroups) {
  // A box at 50 in a group trimmed by 5 to start at 200, in a group trimmed by 10 to start at
  // 1010 on a track.
  auto const outer = group(0, 500);
  ParentlessMediaEditor(outer).trimStart(10);
  std::shared_ptr<GenericTrack> const track = GenericTrack::create(project);
  // Adding to the track sets the start to 1010 and leaves the trim and the duration of 490 alone.
  track->addMedia(outer, 1010);
  auto const inner = group(0, 300);
  ParentlessMediaEditor(inner).trimStart(5);
  // The inner group is 295 long after its trim and starts at 200 in the outer group's children's
  // time.
  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 200);
  auto const box = boxIn(*inner, 50);

  // Global 1500: 490 in the outer group, 500 in its children, 300 in the inner group, 305 in
  // its children, 255 in the box.
  EXPECT_EQ(outer->fromGlobalToParametricTime(SafeRational(1500)), SafeRational(490));
  EXPECT_EQ(inner->fromGlobalToParametricTime(SafeRational(1500)), SafeRational(300));
  // This form doesn't clip: 255 is past the end of the box, which is 100 long.
  EXPECT_EQ(box->fromGlobalToParametricTime(SafeRational(1500)), SafeRational(255));
  // Held to each level's extent on the way down: 3000 is past the end of the outer group.
  EXPECT_EQ(box->clippingFromGlobalToParametricTime(SafeRational(3000)), SafeRational(100));
}

TEST_F(GroupTest, TakesItsMixersEffectsAsItsOwn) {
  auto const media = group(0, 100);
  UpdateCounter notified;
  media->attach(&notified);
  auto const first = std::make_shared<FakeEffect>("first", project);
  auto const second = std::make_shared<FakeEffect>("second", project);

  // The return value is the index the effect was given.
  EXPECT_EQ(media->addEffect(first), 0);
  // Inserting at 0 pushes `first` to index 1.
  media->insertEffect(second, 0);
  EXPECT_EQ(media->numEffects(), 2);
  EXPECT_EQ(media->mixer()->effectAtIndex(0), second);
  for (auto const& effect : {first, second}) {
    // The effects are stored in the mixer, yet their parent and converter must be the group, or
    // their times would miss the group's position and trim.
    EXPECT_EQ(effect->parentEffectable().lock(), std::shared_ptr<Effectable>(media));
    EXPECT_EQ(effect->effectTimeConverter(), static_cast<EffectTimeConverter*>(media.get()));
  }
  media->swapEffectOrder(0, 1);
  EXPECT_EQ(media->effectAtIndex(0), first);
  // The add, the insert and the swap reported once each.
  EXPECT_EQ(notified.count(), 3);

  // Removal returns the effect with the index it had, which is 0 after the swap.
  EXPECT_EQ(media->removeEffect(first), std::make_pair(std::shared_ptr<Effect>(first), 0));
  // A removed effect must forget its converter, since it may outlive the group.
  EXPECT_EQ(first->effectTimeConverter(), nullptr);
  EXPECT_EQ(notified.count(), 4);

  // A refused effect is left as it was.
  auto const refused = std::make_shared<FakeEffect>("refused", project);
  // One effect is left, so index 5 is out of range.
  EXPECT_THROW(media->insertEffect(refused, 5), IndexException);
  EXPECT_THROW(media->addEffect(nullptr), ValueException<std::shared_ptr<Effect const>>);
  EXPECT_EQ(refused->effectTimeConverter(), nullptr);
  EXPECT_TRUE(refused->parentEffectable().expired());
  EXPECT_EQ(media->numEffects(), 1);
  EXPECT_EQ(notified.count(), 4);
  media->detach(&notified);

  // A group no shared pointer owns takes no effect.
  std::unique_ptr<Group> const bare(media->clone());
  EXPECT_THROW(bare->addEffect(refused), std::bad_weak_ptr);
  EXPECT_THROW(bare->insertEffect(refused, 0), std::bad_weak_ptr);
  // The one effect is the copy of `second` that came with the clone; the two failed calls must add
  // nothing.
  EXPECT_EQ(bare->numEffects(), 1);
  EXPECT_EQ(refused->effectTimeConverter(), nullptr);
}

TEST_F(GroupTest, AnswersForTheMediaAndEffectsOfItsMixer) {
  auto const media = group(0, 100);
  // The two tags hold equal values, so it is their identity that tells the sources apart.
  int const shownTag = 0;
  int const otherTag = 0;
  auto const onFirst = boxIn(*media, 40);
  // Starts earlier than the box on the first track, so an ordering by time would put it first and
  // fail the check below.
  auto const onSecond = boxIn(*media, 0, 30);
  auto const sourced = std::make_shared<SourcedClip>(project, sourceAt(shownTag).get());
  media->mixer()->newTrack<GenericTrack>(-1)->addMedia(sourced, 0);

  // Track by track, whatever their starts.
  EXPECT_EQ(addressesOf(*media->allMedias()),
            (std::vector<Media const*>{onFirst.get(), onSecond.get(), sourced.get()}));
  // The group has no source of its own and answers for the clip on its third track. The other
  // source appears nowhere inside it.
  EXPECT_TRUE(media->isInstanceOf(sourceAt(shownTag)));
  EXPECT_FALSE(media->isInstanceOf(sourceAt(otherTag)));

  auto const first = std::make_shared<FakeEffect>("first", project);
  auto const second = std::make_shared<FakeEffect>("second", project);
  media->addEffect(first);
  media->addEffect(second);
  // Reading through a const group selects the const overloads, which hand out pointers to const
  // effects.
  Group const& reader = *media;
  EXPECT_EQ(reader.allEffects(), (std::vector<std::shared_ptr<Effect const>>{first, second}));
  EXPECT_EQ(reader.effectAtIndex(1), second);
  std::vector<std::shared_ptr<Effect const>> walked(reader.effectBegin(), reader.effectEnd());
  EXPECT_EQ(walked, reader.allEffects());

  // Removal by index gives the same pair as removal by pointer.
  EXPECT_EQ(media->removeEffect(0), std::make_pair(std::shared_ptr<Effect>(first), 0));
  EXPECT_EQ(first->effectTimeConverter(), nullptr);
  EXPECT_EQ(reader.allEffects(), (std::vector<std::shared_ptr<Effect const>>{second}));
}

TEST_F(GroupTest, OnlyAGenericTrackTakesAGroup) {
  struct Case {
    char const* kind;
    std::shared_ptr<Track> track;
    // Null marks the track that accepts a group; otherwise this is the exact message expected.
    char const* refusal;
  };
  std::vector<Case> const cases = {
      {"generic", GenericTrack::create(project), nullptr},
      {"audio", AudioTrack::create(project), "Trying to add a Group to an AudioTrack"},
      {"visual", VisualTrack::create(project), "can't add group media to visual tracks"},
      {"image", ImageTrack::create(project), "Trying to add a Group to an ImageTrack"},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(each.kind);
    auto const media = group(0, 10);
    if (each.refusal == nullptr) {
      each.track->addMedia(media, 25);
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 10));
      EXPECT_EQ(media->parentTrack().lock(), each.track);
      // Once the group is on a track, its times are converted through that track.
      EXPECT_EQ(media->timeConverterParent(), static_cast<EffectTimeConverter*>(each.track.get()));
    } else {
      EXPECT_EQ(exactRefusal<TypeException>([&] { each.track->addMedia(media, 25); }),
                each.refusal);
      // A refusal must leave the track empty and the group without a parent, still at its old
      // start.
      EXPECT_EQ(each.track->numMedias(), 0);
      EXPECT_TRUE(media->parentTrack().expired());
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 10));
    }
  }
}

TEST_F(GroupTest, SizesItsCropRectanglesByTheMediaInside) {
  auto const media = group(0, 100);
  // The one box inside, 200 by 100, gives the group its size.
  boxIn(*media, 0);
  TransformMatrix const identity;
  // Geometry is centred on the origin, so x runs from -100 to 100. The source rectangle below has
  // the same size but starts at 0, 0. The four values are x, y, width and height.
  EXPECT_EQ(media->geometryCropRectAtTime(SafeRational(10), identity),
            Rect<double>(-100.0, -50.0, 200.0, 100.0));
  EXPECT_EQ(media->sourceCropRectAtTime(10, identity), Rect<double>(0.0, 0.0, 200.0, 100.0));
  // The first crop value moves the left edge in by 20, so x becomes -80 and the width 180. The
  // second takes 10 off the height and leaves y alone.
  media->geometryCropParam()->at(0)->setKeyFrameValue(RationalTime(0), 20.0);
  media->geometryCropParam()->at(1)->setKeyFrameValue(RationalTime(0), 10.0);
  EXPECT_EQ(media->geometryCropRectAtTime(SafeRational(10), identity),
            Rect<double>(-80.0, -50.0, 180.0, 90.0));
  EXPECT_EQ(media->sourceCropRectAtTime(10, identity), Rect<double>(20.0, 0.0, 180.0, 90.0));

  // Without a matrix: nothing, or the refusal of a call that is no longer made.
  EXPECT_EQ(media->geometryCropRectAtTime(SafeRational(10)), Rect<double>(0.0, 0.0, 0.0, 0.0));
  try {
    (void)media->sourceCropRectAtTime(10);
    ADD_FAILURE() << "nothing thrown";
  } catch (std::runtime_error const& refusal) {
    EXPECT_STREQ(refusal.what(), "deprecated call sourceCropRectAtTime on Group");
  }
}

TEST_F(GroupTest, ACloneIsIndependentOfItsSource) {
  auto const source = group(0, 100);
  auto const box = boxIn(*source, 10, 50);
  source->addEffect(std::make_shared<FakeEffect>("blur", project));
  source->addLeftEdgeModification("fade", EdgeModification(source->opacity(), FadeInFunc()));
  auto const partner = group(0, 100);
  source->joinLinkGroup(partner);
  std::shared_ptr<GenericTrack> const track = GenericTrack::create(project);
  track->addMedia(source, 0);
  // A precondition for the checks further on: if the source already had captions, they couldn't
  // show that copying makes none.
  ASSERT_FALSE(source->hasCaptions());

  auto const copy = std::dynamic_pointer_cast<Group>(sharedClone<Media>(*source));
  ASSERT_NE(copy, nullptr);
  // Its own mixer, effects and parameters; no links, track or edge modifications.
  EXPECT_NE(copy->mixer(), source->mixer());
  // The copied mixer has to be tied to the copy. If it still named the source, children would
  // convert time through the wrong group.
  EXPECT_EQ(copy->mixer()->parentGroup().lock(), copy);
  EXPECT_EQ(copy->mixer()->timeConverterParent()->timeConverterParent(),
            static_cast<EffectTimeConverter*>(copy.get()));
  ASSERT_EQ(copy->numEffects(), 1);
  EXPECT_EQ(copy->effectAtIndex(0)->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  EXPECT_EQ(copy->effectAtIndex(0)->effectTimeConverter(),
            static_cast<EffectTimeConverter*>(copy.get()));
  EXPECT_NE(copy->opacity(), source->opacity());
  EXPECT_TRUE(std::as_const(*copy).linkBegin() == std::as_const(*copy).linkEnd());
  EXPECT_TRUE(copy->parentTrack().expired());
  EXPECT_TRUE(copy->leftEdgeModifications("fade").empty());
  EXPECT_EQ(copy->trackRange(), source->trackRange());
  // Copying changed nothing of the source: neither has captions until they are asked for, and
  // then each makes its own; a copy made once they exist has a clone of them.
  EXPECT_FALSE(source->hasCaptions());
  EXPECT_FALSE(copy->hasCaptions());
  // This line also creates both parameters, which the clone taken next depends on.
  EXPECT_NE(copy->captions(), source->captions());
  auto const later = std::dynamic_pointer_cast<Group>(sharedClone<Media>(*source));
  ASSERT_TRUE(later->hasCaptions());
  EXPECT_NE(later->captions(), source->captions());

  // Editing either leaves the other's document as it was.
  std::string const copyXml = writeXml(*copy);
  track->move(source, 5, false);
  source->opacity()->setKeyFrame(RationalTime(20), 0.5, RationalTime(0));
  box->text()->setKeyFrame(RationalTime(5), "Edited", RationalTime(0));
  // The first box covers 10 up to 60, so a box at 80 fits on the same track without overlapping.
  source->mixer()->trackAtIndex(0)->addMedia(
      std::make_shared<TextBox>("More", 10, 20.0F, 20.0F, project), 80);
  source->addEffect(std::make_shared<FakeEffect>("second", project));
  source->baseWidthAttr()->setValue(640.0F);
  EXPECT_EQ(writeXml(*copy), copyXml);

  // Taken after the edits above, so that it records the source as it is before the copy is
  // changed.
  std::string const sourceXml = writeXml(*source);
  ParentlessMediaEditor(copy).trimStart(10);
  copy->volume()->setKeyFrame(RationalTime(30), 0.25, RationalTime(0));
  // The copied box still covers 10 up to 60 on its track, because trimming the group doesn't move
  // its children, so time 20 finds it.
  std::dynamic_pointer_cast<TextBox>(copy->mixer()->trackAtIndex(0)->mediaAtTime(20).second)
      ->text()
      ->setKeyFrame(RationalTime(5), "Copied", RationalTime(0));
  copy->removeEffect(0);
  copy->baseHeightAttr()->setValue(480.0F);
  EXPECT_EQ(writeXml(*source), sourceXml);
}

TEST_F(GroupTest, ASourceDestroyedBeforeItsCloneLeavesNothingDangling) {
  // Not const, unlike in the other tests, because the pointer is reset below.
  auto source = group(0, 100);
  boxIn(*source, 0);
  // Opacity falls linearly from 1 at time 0 to 0 at time 10, so it reads 0.5 at time 5.
  source->opacity()->setKeyFrame(RationalTime(10), 0.0, RationalTime(0));
  auto const effect = std::make_shared<FakeEffect>("blur", project);
  source->addEffect(effect);
  auto const copy = std::dynamic_pointer_cast<Group>(sharedClone<Media>(*source));
  // These pointers keep the source's opacity, mixer and box alive after the group is gone, so each
  // can be asked afterwards whether it still refers to it.
  std::shared_ptr<InterpolatingParam<double>> const kept = source->opacity();
  std::shared_ptr<Mixer> const keptMixer = source->mixer();
  std::shared_ptr<Media> const inside = keptMixer->trackAtIndex(0)->mediaAtTime(0).second;
  std::string const copyXml = writeXml(*copy);

  source.reset();
  // The copy's parameters consult the copy; the source's, held elsewhere, consult nobody; its
  // mixer and that mixer's effects no longer convert time through it.
  EXPECT_EQ(copy->opacity()->valueAtTime(RationalTime(5)), 0.5);
  EXPECT_EQ(kept->valueAtTime(RationalTime(5)), 0.5);
  EXPECT_EQ(keptMixer->timeConverterParent(), nullptr);
  EXPECT_EQ(effect->effectTimeConverter(), nullptr);
  // The box starts at 0 and nothing above its track converts time any more, so 30 stays 30.
  EXPECT_EQ(inside->fromGlobalToParametricTime(SafeRational(30)), SafeRational(30));
  EXPECT_EQ(writeXml(*copy), copyXml);
}

}  // namespace
}  // namespace Orvanta
