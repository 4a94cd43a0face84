/*
 * Exercises the state and behaviour a media gets from its implementation, mostly through
 * `FakeClip`: ranges, limits, scalars, effects, edge modifications, time conversion, copying, XML,
 * locking and notification. Edits of a clip's place go through a `ParentlessMediaEditor`, while
 * effects, links and edge modifications are changed on the media itself. The tests then read the
 * ranges back and compare the count of an attached `UpdateCounter`. The fixture's project is
 * shared by its clips, and one test drops it to tell operations that take the read lock from those
 * that don't.
 */
#include "orvanta/media/components/MediaImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/VMFile.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "support/commands/ExactRefusal.h"
#include "support/media/FakeClip.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/Limits.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::kLargest;
using testing::kSmallest;
using testing::UpdateCounter;
using testing::writeXml;

// Passed as a source limit, this is far outside 64-bit time, so the media has to hold it to the
// smallest or largest time.
constexpr double kHuge = std::numeric_limits<double>::max();

// A converter that adds a fixed offset, standing in for a track.
class Offset : public EffectTimeConverter {
 public:
  explicit Offset(SafeRational offset) : offset_(offset) {}
  // Effect time passes through unchanged; only the conversion to this converter's own time
  // subtracts the offset.
  SafeRational parentTimeToEffectTime(SafeRational t) const override { return t; }
  SafeRational parentTimeToThisTime(SafeRational t) const override { return t - offset_; }
  // The offset has no length to clip against, so both conversions agree.
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override {
    return parentTimeToThisTime(t);
  }
  EffectTimeConverter* timeConverterParent() const override { return nullptr; }
  void setTimeConverterParent(EffectTimeConverter*) override {}

 private:
  SafeRational offset_;
};

class MediaImplTest : public ::testing::Test {
 protected:
  // By default the clip shows all of its source, 0 to 100, so neither end can be extended until it
  // has been trimmed.
  std::shared_ptr<FakeClip> clip(Range<OrvTime> const& mediaRange = {0, 100}, double min = 0,
                                 double max = 100,
                                 FakeClip::Kind kind = FakeClip::Kind::TimeBased) {
    return FakeClip::create(project, mediaRange, min, max, kind);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(MediaImplTest, StartsAtTheTrackOriginShowingItsMediaRange) {
  // A range is a start and a duration, so this shows source times 10 to 60. The track range takes
  // only the duration and starts at 0.
  auto const media = clip(Range<OrvTime>(10, 50), 0, 100);

  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 50));
  EXPECT_EQ(media->mediaRange(), Range<double>(10, 50));
  EXPECT_EQ(media->rationalScalar(), SafeRational(1));
  EXPECT_EQ(media->minRationalMediaStart(), SafeRational(0));
  EXPECT_EQ(media->maxRationalMediaEnd(), SafeRational(100));
  EXPECT_EQ(media->startTime(), 0);
  EXPECT_EQ(media->endTime(), 50);
  EXPECT_EQ(media->duration(), 50);
  EXPECT_EQ(writeXml(*media),
            "<FakeClip id=\"1\" start=\"0\" duration=\"50\" scalar=\"1/1\" mediaStart=\"10/1\" "
            "mediaDuration=\"50/1\" />\n");
}

TEST_F(MediaImplTest, HoldsLimitsToWholeSixtyFourBitTimes) {
  auto const unlimited = clip(Range<OrvTime>(0, 10), -kHuge, kHuge);
  EXPECT_EQ(unlimited->minRationalMediaStart(), SafeRational(kSmallest));
  EXPECT_EQ(unlimited->maxRationalMediaEnd(), SafeRational(kLargest));

  // The fractions are cut toward zero, -2.75 to -2 and 99.9 to 99, so the whole limits stay inside
  // the given ones.
  auto const fractional = clip(Range<OrvTime>(0, 10), -2.75, 99.9);
  EXPECT_EQ(fractional->minRationalMediaStart(), SafeRational(-2));
  EXPECT_EQ(fractional->maxRationalMediaEnd(), SafeRational(99));

  // NaN has no nearest whole time, so it is refused rather than held to a limit.
  EXPECT_THROW(clip(Range<OrvTime>(0, 10), std::nan(""), 10), ValueException<double>);
}

// Every kind, made with a length it cannot have, refuses before anything is made: a negative
// duration (the smallest one too), and a range whose end is no 64-bit time. A length of 0 is
// accepted.
TEST_F(MediaImplTest, EveryKindRefusesALengthItCannotHaveWhenMade) {
  // One row for each way of making a media, so that the same lengths can be tried on all of them.
  struct Kind {
    char const* name;
    std::function<void(Range<OrvTime> const&)> make;
    // Whether the kind is made from a whole range, whose end is checked too.
    bool fromRange;
  };
  // Each `make` builds a media and drops it at once. Kinds made from a duration alone use only
  // `r.duration` and ignore the start.
  std::vector<Kind> const kinds{
      {"FakeClip", [&](Range<OrvTime> const& r) { clip(r, -kHuge, kHuge); }, true},
      {"TextBox", [&](Range<OrvTime> const& r) { TextBox("Title", r.duration, 20, 10, project); },
       false},
      {"ImageTransition",
       [&](Range<OrvTime> const& r) { ImageTransition::create(r.duration, project); }, false},
      {"AudioTransition",
       [&](Range<OrvTime> const& r) { AudioTransition::create(r.duration, project); }, false},
      {"MixerEffect", [&](Range<OrvTime> const& r) { MixerEffect(r.duration, project); }, false},
      {"Caption",
       [&](Range<OrvTime> const& r) {
         Caption::create("Line", CaptionData::Position{1}, r.duration, project, false);
       },
       false},
      {"CaptionTrimmedOut",
       [&](Range<OrvTime> const& r) {
         Caption::create("Line", CaptionData::Position{1}, r.duration, project, true);
       },
       false},
      {"Callout",
       [&](Range<OrvTime> const& r) {
         // `create` hands over a raw pointer here, so the result is owned at once and freed when a
         // length is accepted.
         std::unique_ptr<Callout> const made(Callout::create(r, project));
       },
       true},
      {"VMFile",
       [&](Range<OrvTime> const& r) {
         std::unique_ptr<VMFile> const made(
             VMFile::create(r, Rect<float>(0, 0, 640, 480), project, "clip.avi", kHuge, -kHuge, 0));
       },
       true},
      {"AMFile",
       [&](Range<OrvTime> const& r) {
         AMFile(r, 48000, 16, project, "clip.wav", kHuge, -kHuge, 0, 0u);
       },
       true},
      {"Group", [&](Range<OrvTime> const& r) { Group::create(r, project); }, true},
  };
  for (Kind const& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // The smallest time is tried beside -5 because it has no positive counterpart in 64 bits, so a
    // check that negates the duration could miss it.
    for (OrvTime const duration : {OrvTime{-5}, kSmallest}) {
      EXPECT_EQ(testing::exactRefusal<ValueException<OrvTime>>(
                    [&] { kind.make(Range<OrvTime>(0, duration)); }),
                "invalid media duration");
    }
    EXPECT_NO_THROW(kind.make(Range<OrvTime>(0, 0)));
    // A kind made from a duration alone is given no start, so it has no end that could overflow.
    if (kind.fromRange) {
      // The duration 10 is valid by itself, but the end would lie 5 past the largest time. The
      // refusal therefore carries the whole range, not just a duration.
      EXPECT_EQ(testing::exactRefusal<ValueException<Range<OrvTime>>>(
                    [&] { kind.make(Range<OrvTime>(kLargest - 5, 10)); }),
                "invalid media range");
    }
  }
}

TEST_F(MediaImplTest, FindsTheNearestScalarOfAWholeDuration) {
  auto const media = clip(Range<OrvTime>(0, 3), 0, 100);

  // 3 times 3/2 is 4.5, which rounds to a whole duration of 5, so the scalar that gives exactly
  // that duration is 5/3.
  EXPECT_EQ(media->findRationalScalar(SafeRational(3, 2)), SafeRational(5, 3));
  EXPECT_EQ(media->trackRangeWithRationalStretch(SafeRational(3, 2)), Range<OrvTime>(0, 5));
  EXPECT_DOUBLE_EQ(media->findScalar(1.5), 5.0 / 3);
  EXPECT_EQ(media->trackRangeWithStretch(1.5), Range<OrvTime>(0, 5));
  // Halves round away from zero on the negative side too: -4.5 becomes -5.
  EXPECT_EQ(media->findRationalScalar(SafeRational(-3, 2)), SafeRational(-5, 3));

  // With a duration of 0 no scalar can be derived, since it would mean dividing by 0. The type of
  // the exception is left open.
  auto const empty = clip(Range<OrvTime>(0, 0), 0, 100);
  EXPECT_ANY_THROW(empty->findRationalScalar(2));
}

TEST_F(MediaImplTest, PreviewsChangeNothing) {
  auto const media = clip(Range<OrvTime>(0, 50), 0, 100);
  ParentlessMediaEditor(media).setTrackStart(100);

  // A move shifts the start alone, and trimming the start by 10 also takes 10 off the duration, so
  // the end stays at 150.
  EXPECT_EQ(media->trackRangeWithMove(-30), Range<OrvTime>(70, 50));
  EXPECT_EQ(media->trackRangeWithTrimStart(10), Range<OrvTime>(110, 40));
  // A negative end trim lengthens: 50 + 500 gives 550. The source holds only 100, so a preview
  // doesn't apply the limits that an actual trim obeys.
  EXPECT_EQ(media->trackRangeWithTrimEnd(-500), Range<OrvTime>(100, 550));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(100, 50));
}

TEST_F(MediaImplTest, EditsGoThroughTheEditorAndNotifyOnce) {
  auto const media = clip(Range<OrvTime>(0, 100), 0, 100);
  UpdateCounter counter;
  media->attach(&counter);

  // Trimming the start moves the track start and the media start together, so the remaining
  // content keeps its place on the track.
  ParentlessMediaEditor(media).trimStart(10);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 90));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 90));
  EXPECT_EQ(counter.count(), 1);
  // Limits are signed trim amounts: the start can go back the 10 just trimmed, while the end
  // already sits at the source's end, 100, and can't grow.
  EXPECT_EQ(media->trimStartLimit(), -10);
  EXPECT_EQ(media->trimEndLimit(), 0);
  EXPECT_TRUE(media->validTrimStart(-10));
  EXPECT_FALSE(media->validTrimEnd(-1));

  // A refused edit must leave both the range and the count as they were.
  EXPECT_THROW(ParentlessMediaEditor(media).trimEnd(-1), ValueException<OrvTime>);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 90));
  EXPECT_EQ(counter.count(), 1);

  // The move takes the start from 10 to 15 and leaves the media range alone; the end trim then
  // cuts 90 to 50. Each notifies once, which brings the count to 3.
  ParentlessMediaEditor(media).move(5);
  ParentlessMediaEditor(media).trimEnd(40);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(15, 50));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 50));
  EXPECT_EQ(counter.count(), 3);
  media->detach(&counter);
}

TEST_F(MediaImplTest, StretchToTheSameSpeedChangesNothingAndNotifiesOnce) {
  auto const media = clip(Range<OrvTime>(0, 30), 0, 100);
  UpdateCounter counter;
  media->attach(&counter);

  // The editor returns the scalar it applied. It notifies even when the speed is unchanged, so
  // observers can't take a notification as proof of a difference.
  EXPECT_EQ(ParentlessMediaEditor(media).stretch(1.0), 1.0);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(ParentlessMediaEditor(media).rationalStretch(SafeRational(1)), SafeRational(1));
  EXPECT_EQ(counter.count(), 2);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 30));

  // 30 times 3/2 is exactly 45, so no rounding is needed and the requested scalar comes back
  // unaltered.
  EXPECT_EQ(ParentlessMediaEditor(media).rationalStretch(SafeRational(3, 2)), SafeRational(3, 2));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 45));
  EXPECT_EQ(media->scalar(), 1.5);
  EXPECT_EQ(counter.count(), 3);
  media->detach(&counter);
}

TEST_F(MediaImplTest, RestoresASnapshotExactly) {
  auto const media = clip(Range<OrvTime>(0, 100), 0, 100);
  // Taken before the edits and unaffected by them. Restoring it has to undo the trim, the stretch
  // and the move in one step, with no rounding left over.
  auto const before = media->state();

  ParentlessMediaEditor(media).trimStart(10);
  ParentlessMediaEditor(media).rationalStretch(SafeRational(3));
  ParentlessMediaEditor(media).move(7);
  ParentlessMediaEditor(media).restoreState(before);

  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 100));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(0, 100));
  EXPECT_EQ(media->rationalScalar(), SafeRational(1));
}

// The default state spans the whole source from its minimum, also when the minimum is not 0.
TEST_F(MediaImplTest, DefaultStateShowsTheWholeSourceAtNormalSpeed) {
  auto const media = clip(Range<OrvTime>(30, 20), 10, 100);
  // Leaves a scalar of 2 behind, so that the default state's scalar of 1 can't simply be the
  // current one.
  ParentlessMediaEditor(media).rationalStretch(2);
  auto const state = media->defaultState();

  EXPECT_EQ(state->scalar(), SafeRational(1));
  // The source runs from 10 to 100, so the duration is 100 - 10 = 90, not 100.
  EXPECT_EQ(state->mediaRange(), Range<SafeRational>(10, 90));
  EXPECT_EQ(state->trackRange(), Range<OrvTime>(0, 90));
  ParentlessMediaEditor(media).restoreState(state);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 90));

  auto const unlimited = clip(Range<OrvTime>(0, 10), -kHuge, kHuge);
  auto const open = unlimited->defaultState();
  EXPECT_EQ(open->mediaRange().start, SafeRational(kSmallest));
  EXPECT_EQ(open->mediaRange().duration, SafeRational(kSmallest) + SafeRational(kLargest));
}

TEST_F(MediaImplTest, EffectsConvertTimeThroughTheMedia) {
  auto const media = clip();
  auto const first = std::make_shared<GenericEffect>("Glow", project);
  auto const second = std::make_shared<GenericEffect>("Reflection", project);
  UpdateCounter counter;
  media->attach(&counter);

  EXPECT_EQ(media->addEffect(first), 0);
  // Inserting at 0 pushes `first` to index 1; the swap below brings it back to the front.
  media->insertEffect(second, 0);
  EXPECT_EQ(first->effectTimeConverter(), media.get());
  EXPECT_EQ(second->effectTimeConverter(), media.get());
  // Adding sets the time converter but leaves the effect without a parent effectable; effects of a
  // cloned clip do get one.
  EXPECT_EQ(first->parentEffectable().lock(), nullptr);
  EXPECT_EQ(media->numEffects(), 2);
  EXPECT_EQ(media->effectAtIndex(0), second);
  media->swapEffectOrder(0, 1);
  EXPECT_EQ(media->allEffects(), (std::vector<std::shared_ptr<Effect const>>{first, second}));
  EXPECT_EQ(counter.count(), 3);

  auto const removed = media->removeEffect(second);
  // Removal returns the effect together with the index it had, 1 after the swap.
  EXPECT_EQ(removed, std::make_pair(std::shared_ptr<Effect>(second), 1));
  // The removed effect must let go of the converter, which may not live as long as the effect
  // does.
  EXPECT_EQ(second->effectTimeConverter(), nullptr);
  EXPECT_THROW(media->addEffect(nullptr), ValueException<std::shared_ptr<Effect const>>);
  // Only the removal added to the three earlier notifications; the refused null effect added none.
  EXPECT_EQ(counter.count(), 4);

  Offset outer(0);
  // Replaces the converter of the effects already present and is remembered for those added later,
  // so `second` gets it as well.
  media->setEffectsTimeConverter(&outer);
  EXPECT_EQ(first->effectTimeConverter(), &outer);
  media->addEffect(second);
  EXPECT_EQ(second->effectTimeConverter(), &outer);

  int listed = 0;
  for (auto effect = std::as_const(*media).effectBegin();
       effect != std::as_const(*media).effectEnd(); ++effect) {
    ++listed;
  }
  EXPECT_EQ(listed, 2);
  media->detach(&counter);
}

TEST_F(MediaImplTest, EffectsLetGoOfADeadMedia) {
  auto const effect = std::make_shared<GenericEffect>("Glow", project);
  // The clip is a temporary and dies at the end of this statement while the effect lives on, so
  // the clip has to clear the effect's converter pointer as it goes.
  clip()->addEffect(effect);

  EXPECT_EQ(effect->effectTimeConverter(), nullptr);
}

TEST_F(MediaImplTest, CopyHasItsOwnEffectsAndNothingOfItsPlace) {
  auto const media = clip(Range<OrvTime>(10, 50), 0, 100);
  auto const effect = std::make_shared<GenericEffect>("Glow", project);
  media->addEffect(effect);
  media->addMetaData("title", "A");
  auto const other = clip(Range<OrvTime>(10, 50), 0, 100);
  // The link is added while both clips still start at 0, because linking asks for equal track
  // ranges. Both are moved to 40 afterwards.
  media->addLink(other);
  media->addLeftEdgeModification("fade", EdgeModification(media->opacity(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 10);
  ParentlessMediaEditor(media).setTrackStart(40);
  ParentlessMediaEditor(other).setTrackStart(40);
  Offset track(40);
  media->setTimeConverterParent(&track);
  UpdateCounter counter;
  media->attach(&counter);

  auto const copy = sharedClone(*media);

  // The track range is copied, start included. What the copy drops is the time converter parent,
  // the parent track and the links.
  EXPECT_EQ(copy->trackRange(), Range<OrvTime>(40, 50));
  EXPECT_EQ(copy->rationalMediaRange(), Range<SafeRational>(10, 50));
  EXPECT_EQ(copy->timeConverterParent(), nullptr);
  EXPECT_EQ(copy->parentTrack().lock(), nullptr);
  EXPECT_FALSE(copy->isLinked(other));
  EXPECT_EQ(copy->linkBegin(), copy->linkEnd());
  ASSERT_EQ(copy->numEffects(), 1);
  auto const copiedEffect = copy->effectAtIndex(0);
  EXPECT_NE(copiedEffect, effect);
  // The effect is a new object tied to the copy; pointing at the original would convert its time
  // through the wrong media.
  EXPECT_EQ(copiedEffect->effectTimeConverter(), copy.get());
  EXPECT_EQ(copiedEffect->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  EXPECT_EQ(copy->metaDataValue("title"), "A");
  // The clip's own clone carried the modification over to its own opacity.
  auto const fades = copy->leftEdgeModifications("fade");
  ASSERT_EQ(fades.size(), 1u);
  // If the modification still named the original's opacity, the copy's fade would act on a
  // parameter the copy doesn't own.
  EXPECT_EQ(fades[0].parameter(), copy->opacity());
  // The count stays 0, so the copy neither took over the observer nor reports through the
  // original.
  ParentlessMediaEditor(copy).move(1);
  EXPECT_EQ(counter.count(), 0);
  media->detach(&counter);
}

TEST_F(MediaImplTest, ConvertsTimeLevelByLevel) {
  auto const media = clip(Range<OrvTime>(20, 50), 0, 100);
  ParentlessMediaEditor(media).setTrackStart(100);
  Offset track(30);
  media->setTimeConverterParent(&track);

  // Only the media's own start is subtracted, 130 - 100 = 30; the track's offset isn't applied at
  // this level.
  EXPECT_EQ(media->parentTimeToThisTime(130), SafeRational(30));
  // 90 lies 10 before the clip and is held to 0; 170 lies 70 in and is held to the duration, 50.
  EXPECT_EQ(media->clippingParentTimeToThisTime(90), SafeRational(0));
  EXPECT_EQ(media->clippingParentTimeToThisTime(170), SafeRational(50));
  // From global time the track comes first, 160 - 30 = 130, and then the media, 130 - 100 = 30.
  // The clipping form gets 370 from 500 and holds it to 50.
  EXPECT_EQ(media->fromGlobalToParametricTime(160), SafeRational(30));
  EXPECT_EQ(media->clippingFromGlobalToParametricTime(500), SafeRational(50));
  EXPECT_EQ(media->timeConverterParent(), &track);

  // At scalar 2 the media advances half a unit per track unit, so the track time 181 below gives
  // 90.5, cut to 90, and an effect time of 10.
  ParentlessMediaEditor(media).rationalStretch(2);
  // Media start 20 + t / 2, truncated, minus the track start.
  EXPECT_EQ(media->parentTimeToEffectTime(SafeRational(181)), SafeRational(20 + 90 - 100));
}

TEST_F(MediaImplTest, AppliesItsEdgeModificationsOverItsTrackDuration) {
  auto const media = clip(Range<OrvTime>(0, 100), 0, 100);
  media->addLeftEdgeModification("fade", EdgeModification(media->opacity(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 20);
  media->addRightEdgeModification("fade", EdgeModification(media->opacity(), FadeOutFunc()));
  media->setRightEdgeModificationLength("fade", 20);

  // Halfway through the left fade: 10 of 20 gives 0.5. At 50 neither edge reaches, so the opacity
  // keeps its full value.
  EXPECT_DOUBLE_EQ(media->transformedDoubleParameterValueAtTime(media->opacity(), 10), 0.5);
  EXPECT_DOUBLE_EQ(media->transformedDoubleParameterValueAtTime(media->opacity(), 50), 1.0);
  // The halfway point on the right is 89, not 90, because the distance is counted to the last
  // unit, 99: (99 - 89) / 20 = 0.5.
  EXPECT_DOUBLE_EQ(media->transformedDoubleParameterValueAtTime(media->opacity(), 89), 0.5);
  EXPECT_EQ(media->leftEdgeModificationLength("fade"), SafeRational(20));
  // Both edges use the group name, yet it is listed once.
  EXPECT_EQ(*media->edgeModGroupNames(), std::vector<std::string>{"fade"});
}

TEST_F(MediaImplTest, WritesEffectsLinksAndEdgeModificationsWhole) {
  auto const media = clip(Range<OrvTime>(0, 40), 0, 100);
  auto const other = clip(Range<OrvTime>(0, 40), 0, 100);
  media->addEffect(std::make_shared<GenericEffect>("Captions", project));
  media->addLink(other);
  media->addLeftEdgeModification("fade", EdgeModification(media->opacity(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 10);

  // Identifiers are handed out in the order the writer first needs them: clip 1, effect 2, linked
  // clip 3, opacity 4, function 5. The linked clip and the opacity get one although only
  // references to them are written.
  EXPECT_EQ(writeXml(*media),
            "<FakeClip id=\"1\" start=\"0\" duration=\"40\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"40/1\" >\n"
            " <Effects>\n"
            "  <GenericEffect id=\"2\" name = \"Captions\" >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </GenericEffect>\n"
            " </Effects>\n"
            " <LinkedMedia>\n"
            "  <MediaLink link=\"3\"/>\n"
            " </LinkedMedia>\n"
            " <LeftEdgeMods length=\"10/1\" groupName=\"fade\">\n"
            "  <EdgeMod parameter=\"4\">\n"
            "   <FadeInFunc id=\"5\"  />\n"
            "  </EdgeMod>\n"
            " </LeftEdgeMods>\n"
            "</FakeClip>\n");
}

TEST_F(MediaImplTest, ReportsToAnOpenCollectionOnce) {
  auto const media = clip();
  UpdateCounter counter;
  media->attach(&counter);
  {
    // While the collection is open, notifications are held back; closing it delivers a single one
    // for both moves.
    UpdateCollector::Collection collection;
    ParentlessMediaEditor(media).move(1);
    ParentlessMediaEditor(media).move(1);
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_EQ(counter.count(), 1);
  media->detach(&counter);
}

// One operation to run on a clip whose project is gone, and whether it is expected to fail for
// want of the read lock.
struct LockCase {
  char const* operation;
  std::function<void(FakeClip&)> run;
  bool locked;
};

// A clip whose track start a test sets itself, as the track and the editors do.
class StartSetClip : public FakeClip {
 public:
  using FakeClip::FakeClip;
  using FakeClip::setTrackStart;
};

// An operation that takes the project's read lock fails once the project is gone; one that
// takes none still works. The forwarded effect and edge-modification operations follow the
// same rule as the media's own.
TEST_F(MediaImplTest, ReadsLockAsAMediaDoes) {
  // Held as a `StartSetClip` because the `setTrackStart` case calls the setter through this
  // pointer rather than through the `FakeClip` it is passed.
  auto const media = std::make_shared<StartSetClip>(project, Range<OrvTime>(0, 100), 0, 100,
                                                    FakeClip::Kind::TimeBased);
  // The opacity, the effect and the modification are prepared while the project still exists. The
  // cases that take no lock need them to work on, such as the effect at index 0.
  auto const opacity = media->opacity();
  media->addEffect(std::make_shared<testing::FakeEffect>("Glow", project));
  media->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 10);
  // Drops the project, which the clip refers to only weakly, so taking its lock now throws.
  project.reset();

  // Forces the const overload. `parentTrack` and `effectAtIndex` have both forms, and only the
  // const one takes the lock.
  auto const constOf = [](FakeClip& on) -> FakeClip const& { return on; };
  // The cases share one clip and run in order, so the one that removes the modification comes
  // last.
  std::vector<LockCase> const cases = {
      {"trackRange", [&](FakeClip& on) { constOf(on).trackRange(); }, true},
      {"mediaRange", [&](FakeClip& on) { constOf(on).mediaRange(); }, true},
      {"rationalScalar", [&](FakeClip& on) { constOf(on).rationalScalar(); }, true},
      {"maxRationalMediaEnd", [&](FakeClip& on) { constOf(on).maxRationalMediaEnd(); }, true},
      {"trimEndLimit", [&](FakeClip& on) { constOf(on).trimEndLimit(); }, true},
      {"trackRangeWithStretch", [&](FakeClip& on) { constOf(on).trackRangeWithStretch(2); }, true},
      {"parentTrack const", [&](FakeClip& on) { constOf(on).parentTrack(); }, true},
      {"numEffects", [&](FakeClip& on) { constOf(on).numEffects(); }, true},
      {"effectAtIndex const", [&](FakeClip& on) { constOf(on).effectAtIndex(0); }, true},
      {"allEffects", [&](FakeClip& on) { constOf(on).allEffects(); }, true},
      {"leftEdgeModificationLength",
       [&](FakeClip& on) { constOf(on).leftEdgeModificationLength("fade"); }, true},
      {"rightEdgeModifications", [&](FakeClip& on) { constOf(on).rightEdgeModifications("fade"); },
       true},
      {"linkBegin const", [&](FakeClip& on) { constOf(on).linkBegin(); }, true},
      {"parentTimeToThisTime", [&](FakeClip& on) { constOf(on).parentTimeToThisTime(5); }, true},
      {"timeConverterParent", [&](FakeClip& on) { constOf(on).timeConverterParent(); }, true},
      {"storedTrackRange", [&](FakeClip& on) { constOf(on).storedTrackRange(); }, false},
      {"startTime", [&](FakeClip& on) { constOf(on).startTime(); }, false},
      {"duration", [&](FakeClip& on) { constOf(on).duration(); }, false},
      {"findRationalScalar", [&](FakeClip& on) { constOf(on).findRationalScalar(2); }, false},
      {"parentTrack", [&](FakeClip& on) { on.parentTrack(); }, false},
      {"effectAtIndex", [&](FakeClip& on) { on.effectAtIndex(0); }, false},
      {"edgeModGroupNames", [&](FakeClip& on) { constOf(on).edgeModGroupNames(); }, false},
      {"setTrackStart", [&](FakeClip&) { media->setTrackStart(3); }, false},
      {"swapEffectOrder", [&](FakeClip& on) { on.swapEffectOrder(0, 0); }, false},
      {"removeLeftEdgeModification",
       [&](FakeClip& on) { on.removeLeftEdgeModification("fade", opacity); }, false},
  };
  using Dangling = DanglingWeakPtrException<ThreadSafe const>;
  for (LockCase const& c : cases) {
    if (c.locked) {
      // Only the dangling-pointer exception counts; a failure for another reason isn't taken as
      // proof of a lock.
      EXPECT_THROW(c.run(*media), Dangling) << c.operation;
    } else {
      EXPECT_NO_THROW(c.run(*media)) << c.operation;
    }
  }
}

// A media whose notify is redirected, as the implementation a visual media owns hands its
// notifications to that media.
class RedirectedClip : public FakeClip {
 public:
  using FakeClip::FakeClip;
  // Counts without calling the base version, so observers of this clip hear nothing.
  void notify() const override { ++notified; }
  // Mutable because `notify` is const.
  mutable int notified = 0;
};

TEST_F(MediaImplTest, EveryChangeIsReportedThroughNotify) {
  auto const media = std::make_shared<RedirectedClip>(project, Range<OrvTime>(0, 100), 0, 100,
                                                      FakeClip::Kind::TimeBased);
  UpdateCounter counter;
  media->attach(&counter);
  // The order matters: the effect added here is the one swapped with itself and then removed, and
  // the length is set for group "g" before it holds a modification.
  std::vector<std::pair<char const*, std::function<void()>>> const changes = {
      {"move", [&] { ParentlessMediaEditor(media).move(1); }},
      {"setTrackStart", [&] { ParentlessMediaEditor(media).setTrackStart(0); }},
      {"addEffect", [&] { media->addEffect(std::make_shared<testing::FakeEffect>("A", project)); }},
      {"swapEffectOrder", [&] { media->swapEffectOrder(0, 0); }},
      {"removeEffect", [&] { media->removeEffect(0); }},
      {"setLeftEdgeModificationLength", [&] { media->setLeftEdgeModificationLength("g", 5); }},
      {"addRightEdgeModification",
       [&] {
         media->addRightEdgeModification("g", EdgeModification(media->opacity(), FadeOutFunc()));
       }},
  };
  int expected = 0;
  for (auto const& [change, run] : changes) {
    run();
    // The expected total grows by one per change, so a change that reports twice or not at all
    // fails under its own name.
    EXPECT_EQ(media->notified, ++expected) << change;
  }
  // The observer was never reached, so none of these changes notifies it by a path around
  // `notify`.
  EXPECT_EQ(counter.count(), 0);
  media->detach(&counter);
}

}  // namespace
}  // namespace Orvanta
