/*
 * Exercises DiffParameter, a layer of edits laid over a source parameter. Reads show the source's
 * keyframes with the layer's additions, replacements and removals applied, while edits are stored
 * in the layer and leave the source as it was. The fixture fills a source with three keyframes,
 * lays an empty diff over it and attaches a counter, so a test can compare the whole View and the
 * number of notifications after each edit. Changes to the source travel the other way, through the
 * diff to its observers.
 */
#include "orvanta/parameters/DiffParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/commands/ExactRefusal.h"
#include "support/parameters/KeyFrameRefusal.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/Times.h"
#include "support/threads/ReadTogether.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::UpdateCounter;
using testing::writeXml;

using testing::t;

std::vector<RationalTime> times(std::initializer_list<long long> values) {
  std::vector<RationalTime> result;
  for (long long value : values) {
    result.push_back(t(value));
  }
  return result;
}

// What the combined view shows, for comparing whole states at once.
struct View {
  int count;
  std::vector<RationalTime> times;
  // Counts what the layer itself stores. A removed source keyframe takes an entry too, so this can
  // grow while count shrinks.
  int layerEntries;
  bool operator==(View const&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a View when a comparison
// fails.
void PrintTo(View const& view, std::ostream* out) {
  *out << view.count << " keyframes at";
  for (RationalTime const time : view.times) {
    *out << " " << time;
  }
  *out << ", " << view.layerEntries << " layer entries";
}

// A linear source with keyframes 1, 2 and 3 at 0, 10 and 20, seen through an empty layer.
class DiffParameterTest : public ::testing::Test {
 protected:
  DiffParameterTest() {
    source_->setKeyFrame(t(0), 1.0, t(0));
    source_->setKeyFrame(t(10), 2.0, t(0));
    source_->setKeyFrame(t(20), 3.0, t(0));
    // Attached only after the source is filled, so the set-up is not counted and each test starts
    // from zero.
    diff_->attach(&counter_);
  }
  // counter_ is declared last and so destroyed first; detaching here happens while both it and
  // diff_ still exist.
  ~DiffParameterTest() override { diff_->detach(&counter_); }

  View view() const {
    return {diff_->numKeyFrames(), *diff_->keyFrameTimes(), diff_->numDiffKeyFrames()};
  }
  // Makes a keyframe that no parameter holds yet, with lead-in 0. One that is already held
  // elsewhere would be refused by the layer.
  std::shared_ptr<KeyFrame<double>> keyFrame(long long time, double value) const {
    return std::make_shared<KeyFrame<double>>(project_, t(time), value, t(0));
  }

  // The order of these members matters: project_ is used to build source_, and both are used to
  // build diff_.
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  std::shared_ptr<InterpolatingParam<double>> source_ =
      std::make_shared<InterpolatingParam<double>>(project_, "recorded", nullptr);
  std::shared_ptr<DiffParameter<double>> diff_ =
      std::make_shared<DiffParameter<double>>(project_, "opacity", source_);
  UpdateCounter counter_;
};

TEST_F(DiffParameterTest, ANewOneShowsItsSourceAndWritesNoLayer) {
  EXPECT_EQ(view(), (View{3, times({0, 10, 20}), 0}));
  EXPECT_EQ(diff_->valueAtTime(t(0)), 1.0);
  EXPECT_EQ(diff_->valueAtTime(t(10)), 2.0);
  // Halfway between 2 at 10 and 3 at 20. Before the first keyframe and after the last one, the
  // nearest value holds.
  EXPECT_EQ(diff_->valueAtTime(t(15)), 2.5);
  EXPECT_EQ(diff_->valueAtTime(t(-5)), 1.0);
  EXPECT_EQ(diff_->valueAtTime(t(25)), 3.0);
  EXPECT_EQ(diff_->name(), "opacity");
  EXPECT_EQ(diff_->projectMutex().lock(), project_);
  // The same object is expected, not an equal copy: a keyframe the layer does not touch is the
  // source's own.
  EXPECT_EQ(std::as_const(*diff_).keyFrameAtTime(t(10)),
            std::as_const(*source_).keyFrameAtTime(t(10)));
  EXPECT_EQ(diff_->interpolaterParameter(), source_->interpolaterParameter());
  // With an empty layer there is no Keyframes element, just a reference to the source by its id.
  EXPECT_EQ(writeXml(*diff_), "<DiffParameter id=\"1\" srcParam=\"2\" name=\"opacity\"  />\n");
}

TEST_F(DiffParameterTest, EditsLandInTheLayerAndLeaveTheSourceAlone) {
  // The entry counts follow from what an edit needs. Moving the source's 20 to 25 adds two
  // entries, a removal at 20 and a keyframe at 25, so 1 becomes 3. Moving the layer's own 10 to 12
  // keeps it at 1 and lets the source's 10 show again. Setting the source's value back at 10 drops
  // the entry altogether.
  struct Step {
    std::string what;
    std::function<void(DiffParameter<double>&)> edit;
    View after;
  };
  // Each step starts from the state the previous one left.
  std::vector<Step> const steps = {
      {"add at 15",
       [&](auto& d) { d.setKeyFrame(keyFrame(15, 4.0)); },
       {4, times({0, 10, 15, 20}), 1}},
      {"remove the added 15", [](auto& d) { d.removeKeyFrame(t(15)); }, {3, times({0, 10, 20}), 0}},
      {"remove the source's 10", [](auto& d) { d.removeKeyFrame(t(10)); }, {2, times({0, 20}), 1}},
      {"set 10 back with the source's value",
       [&](auto& d) { d.setKeyFrame(keyFrame(10, 2.0)); },
       {3, times({0, 10, 20}), 0}},
      {"remove 10 again", [](auto& d) { d.removeKeyFrame(t(10)); }, {2, times({0, 20}), 1}},
      {"set 10 with another value",
       [&](auto& d) { d.setKeyFrame(keyFrame(10, 7.0)); },
       {3, times({0, 10, 20}), 1}},
      {"move the layer's 10 to 12",
       [](auto& d) { d.moveKeyFrame(t(10), t(12)); },
       {4, times({0, 10, 12, 20}), 1}},
      {"move the source's 20 to 25",
       [](auto& d) { d.moveKeyFrame(t(20), t(25)); },
       {4, times({0, 10, 12, 25}), 3}},
      {"move the layer's 25 to 30",
       [](auto& d) { d.moveKeyFrame(t(25), t(30)); },
       {4, times({0, 10, 12, 30}), 3}},
  };
  int notifications = 0;
  for (Step const& step : steps) {
    step.edit(*diff_);
    EXPECT_EQ(view(), step.after) << step.what;
    // One edit gives one notification, even for a move, which changes the view at two times.
    EXPECT_EQ(counter_.count(), ++notifications) << step.what;
  }
  EXPECT_EQ(diff_->valueAtTime(t(12)), 7.0);
  // The value 3 came from the source's keyframe at 20 and was carried through both moves.
  EXPECT_EQ(diff_->valueAtTime(t(30)), 3.0);
  EXPECT_EQ(std::as_const(*diff_).keyFrameAtTime(t(30))->time(), t(30));
  EXPECT_EQ(*source_->keyFrameTimes(), times({0, 10, 20}));
  EXPECT_EQ(source_->valueAtTime(t(10)), 2.0);
}

TEST_F(DiffParameterTest, ReplacingAndSettingValuesCopyTheSourceKeyFrame) {
  // The time 99 is deliberately wrong: replaceKeyFrame gives the keyframe the time of the place it
  // takes, which is checked below.
  auto const kf = keyFrame(99, 5.0);
  std::shared_ptr<KeyFrame<double>> const replaced = diff_->replaceKeyFrame(t(10), kf);
  // The source still holds its keyframe at 10, so the caller gets a copy of it with the same time,
  // value and lead-in.
  EXPECT_NE(replaced, std::as_const(*source_).keyFrameAtTime(t(10)));
  EXPECT_EQ(replaced->time(), t(10));
  EXPECT_EQ(replaced->value(), 2.0);
  EXPECT_EQ(replaced->leadInLength(), t(0));
  EXPECT_EQ(kf->time(), t(10));
  EXPECT_EQ(std::as_const(*diff_).keyFrameAtTime(t(10)), kf);
  EXPECT_EQ(view(), (View{3, times({0, 10, 20}), 1}));

  // Replacing the layer's keyframe by the source's value uncovers the source's keyframe.
  EXPECT_EQ(diff_->replaceKeyFrame(t(10), keyFrame(10, 2.0)), kf);
  // The layer did hold kf, so that very object came back, and no entry is left.
  EXPECT_EQ(view(), (View{3, times({0, 10, 20}), 0}));
  EXPECT_EQ(std::as_const(*diff_).keyFrameAtTime(t(10)),
            std::as_const(*source_).keyFrameAtTime(t(10)));

  // A new value over the source's keyframe: the old value back, a lead-in 0 keyframe stored.
  EXPECT_EQ(diff_->setKeyFrameValue(t(20), 8.0), 3.0);
  EXPECT_EQ(diff_->valueAtTime(t(20)), 8.0);
  // Halfway between the source's 2 at 10 and the layer's 8 at 20, so interpolation runs across
  // both.
  EXPECT_EQ(diff_->valueAtTime(t(15)), 5.0);
  EXPECT_EQ(source_->valueAtTime(t(20)), 3.0);
  EXPECT_EQ(diff_->numDiffKeyFrames(), 1);
}

TEST_F(DiffParameterTest, RefusedEditsChangeAndReportNothing) {
  // Leaves 0, 15 and 20 visible with two layer entries, so the edits below can meet a source
  // keyframe, a layer keyframe and a removed one.
  diff_->removeKeyFrame(t(10));
  diff_->setKeyFrame(keyFrame(15, 4.0));
  int const before = counter_.count();
  View const state = view();
  // Checks the time carried by the exception as well as its type, since that tells which place was
  // refused.
  auto const refusedAt = [](long long time, std::function<void()> const& edit) {
    try {
      edit();
      ADD_FAILURE() << "no exception";
    } catch (KeyFrameException const& e) {
      EXPECT_EQ(e.time(), t(time));
    }
  };
  refusedAt(0, [&] { diff_->setKeyFrame(keyFrame(0, 9.0)); });    // the source's keyframe
  refusedAt(15, [&] { diff_->setKeyFrame(keyFrame(15, 9.0)); });  // the layer's keyframe
  // A removed keyframe counts as absent, so there is nothing to replace, although the source still
  // has one at 10.
  refusedAt(10, [&] { diff_->replaceKeyFrame(t(10), keyFrame(10, 9.0)); });  // removed
  refusedAt(5, [&] { diff_->removeKeyFrame(t(5)); });
  refusedAt(10, [&] { diff_->setKeyFrameValue(t(10), 9.0); });
  refusedAt(10, [&] { diff_->moveKeyFrame(t(10), t(12)); });
  // The moved keyframe exists but its target is taken, so the exception names the target 15. In
  // the line above it names 10, where nothing is found to move.
  refusedAt(15, [&] { diff_->moveKeyFrame(t(20), t(15)); });
  refusedAt(10, [&] { std::as_const(*diff_).keyFrameAtTime(t(10)); });
  // Nothing stands at 30, so the refusal can only come from the value, which is not a number.
  EXPECT_THROW(diff_->setKeyFrame(t(30), std::nan(""), t(0)), OrvantaException);
  EXPECT_EQ(view(), state);
  EXPECT_EQ(counter_.count(), before);
}

// The layer takes no keyframe another parameter holds (the source's shown ones among them) and
// none of another project; its own keyframe counts as held, and may take its own place.
TEST_F(DiffParameterTest, TakesNoKeyFrameHeldElsewhereOrOfAnotherProject) {
  auto const other = std::make_shared<LeftParameter<double>>(project_, "other", nullptr);
  other->setKeyFrame(t(15), 4.0, t(0));
  diff_->setKeyFrame(keyFrame(5, 6.0));
  // One held by the layer and one by the source, both fetched through the diff.
  std::shared_ptr<KeyFrame<double>> const layers = diff_->keyFrameAtTime(t(5));
  std::shared_ptr<KeyFrame<double>> const sources = diff_->keyFrameAtTime(t(10));
  auto const elsewhere = std::make_shared<FakeProject>();
  auto const theirs = std::make_shared<KeyFrame<double>>(elsewhere, t(15), 4.0, t(0));
  View const state = view();
  int const before = counter_.count();

  EXPECT_TRUE(testing::refusedAt([&] { diff_->setKeyFrame(other->keyFrameAtTime(t(15))); }, t(15)));
  // The exception names the place asked for, 5, and not the time 10 of the keyframe offered.
  EXPECT_TRUE(testing::refusedAt([&] { diff_->replaceKeyFrame(t(5), sources); }, t(5)));
  EXPECT_TRUE(testing::refusedAt([&] { other->replaceKeyFrame(t(15), layers); }, t(15)));
  EXPECT_EQ(testing::exactRefusal<OrvantaException>([&] { diff_->setKeyFrame(theirs); }),
            "keyframe doesn't belong to project");
  EXPECT_EQ(testing::exactRefusal<OrvantaException>([&] { diff_->replaceKeyFrame(t(10), theirs); }),
            "keyframe doesn't belong to project");
  EXPECT_EQ(view(), state);
  EXPECT_EQ(counter_.count(), before);
  // An accepted replacement takes on the time of its new place, so a refused one must be turned
  // down before its time is touched.
  EXPECT_EQ(sources->time(), t(10));
  EXPECT_EQ(layers->time(), t(5));
  EXPECT_EQ(theirs->time(), t(15));

  EXPECT_TRUE(layers->held());
  // Replacing a keyframe by itself is accepted and hands back the same object.
  EXPECT_EQ(diff_->replaceKeyFrame(t(5), layers), layers);
  EXPECT_EQ(diff_->removeKeyFrame(t(5)), layers);
  EXPECT_FALSE(layers->held());
  // Once removed it is no longer held, so another parameter may take it, and it brings its value 6
  // along.
  other->replaceKeyFrame(t(15), layers);
  EXPECT_EQ(other->valueAtTime(t(15)), 6.0);
}

TEST_F(DiffParameterTest, RemovedKeyFramesAreSteppedOverByTimeQueriesAndValues) {
  diff_->removeKeyFrame(t(0));
  diff_->removeKeyFrame(t(10));
  EXPECT_EQ(diff_->firstKeyFrameTime(), t(20));
  // Nothing visible lies before 20, and the lowest representable time stands for that.
  EXPECT_EQ(diff_->previousKeyFrameTime(t(20)),
            RationalTime(std::numeric_limits<long long>::min(), 1));
  EXPECT_EQ(diff_->nextKeyFrameTime(t(-1)), t(20));
  EXPECT_FALSE(diff_->hasKeyFrameAtTime(t(10)));
  // Only the keyframe at 20 is left, so its value holds for earlier times as well.
  EXPECT_EQ(diff_->valueAtTime(t(5)), 3.0);
  // A Range is a start and a length. From 1 with length 18 it ends at 19 and misses the keyframe
  // at 20; with length 19 it ends at 20, and the end counts as inside. The removed keyframe at 10
  // lies in both but does not count.
  EXPECT_FALSE(diff_->hasKeyFrameInRange(Range<RationalTime>(t(1), t(18))));
  EXPECT_TRUE(diff_->hasKeyFrameInRange(Range<RationalTime>(t(1), t(19))));

  diff_->setKeyFrame(keyFrame(5, 0.0));
  EXPECT_EQ(diff_->valueAtTime(t(10)), 1.0);  // a third of the way from 0 at 5 to 3 at 20
  diff_->removeKeyFrame(t(20));
  diff_->removeKeyFrame(t(5));
  EXPECT_EQ(diff_->numKeyFrames(), 0);
  try {
    diff_->valueAtTime(t(10));
    ADD_FAILURE() << "no exception";
  } catch (KeyFrameException const& e) {
    // With no keyframe left, the exception carries time 0 and not the time 10 that was asked for.
    EXPECT_EQ(e.time(), t(0));
  }
}

TEST_F(DiffParameterTest, TheRangeSpansTheSourceAndTheLayer) {
  EXPECT_EQ(diff_->keyFrameRange(), Range<RationalTime>(t(0), t(20)));
  diff_->setKeyFrame(keyFrame(30, 1.0));
  EXPECT_EQ(diff_->keyFrameRange(), Range<RationalTime>(t(0), t(30)));
  // Keyframes the layer removes still count through the source's range.
  diff_->removeKeyFrame(t(0));
  EXPECT_EQ(diff_->keyFrameRange(), Range<RationalTime>(t(0), t(30)));

  auto const empty = std::make_shared<LeftParameter<double>>(project_, "empty", nullptr);
  DiffParameter<double> added(project_, "added", empty);
  // Neither the source nor the layer has a keyframe, so there is no range to give.
  EXPECT_THROW(added.keyFrameRange(), KeyFrameException);
  added.setKeyFrame(keyFrame(4, 1.0));
  added.setKeyFrame(keyFrame(9, 1.0));
  // The source adds nothing here, so the range comes from the layer: from 4 to 9, a start of 4 and
  // a length of 5.
  EXPECT_EQ(added.keyFrameRange(), Range<RationalTime>(t(4), t(5)));
}

TEST_F(DiffParameterTest, WhatItCannotDoIsRefusedOrIgnored) {
  // This call and the next two are accepted without effect: the view stays the same and no
  // observer is told.
  EXPECT_EQ(diff_->setKeyFrameLeadInLength(t(10), t(5)), t(0));
  diff_->shiftKeyFrames(t(5));
  diff_->setScalable(nullptr);
  EXPECT_EQ(view(), (View{3, times({0, 10, 20}), 0}));
  EXPECT_EQ(counter_.count(), 0);
  // The second round shows that a refusal leaves nothing behind that would change the next answer.
  for (int i = 0; i < 2; ++i) {
    try {
      diff_->switchThreadsafe(project_);
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), "impossible switchThreadsafe call");
    }
    try {
      diff_->setKeyFrameInterpolater(t(10), nullptr);
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), "DiffParameter< A>::setKeyFrameInterpolater not implemented");
    }
  }
}

TEST_F(DiffParameterTest, FollowsItsSourcesChanges) {
  EXPECT_EQ(diff_->numKeyFrames(), 3);
  source_->setKeyFrame(t(30), 4.0, t(0));
  EXPECT_EQ(counter_.count(), 1);
  EXPECT_EQ(diff_->numKeyFrames(), 4);
  {
    // While this object lives, the source's change is held back from the counter; it arrives when
    // the block closes.
    NotifyDelay delay;
    source_->removeKeyFrame(t(30));
    EXPECT_EQ(counter_.count(), 1);
  }
  EXPECT_EQ(counter_.count(), 2);
  EXPECT_EQ(diff_->numKeyFrames(), 3);
}

TEST(DiffParameter, KeystrokesOverARemovedKeyFrameCompareByCharacterOnly) {
  auto const project = std::make_shared<FakeProject>();
  auto const source = std::make_shared<LeftParameter<KeystrokeData>>(project, "keys", nullptr);
  source->setKeyFrame(t(0), KeystrokeData('a', KeystrokeData::Position{1}), t(0));
  DiffParameter<KeystrokeData> keys(project, "keys", source);
  // The removal comes first because setting a keyframe where the source's one still shows would be
  // refused.
  keys.removeKeyFrame(t(0));
  KeystrokeData same('a', KeystrokeData::Position{7});
  same.setEventFlags(3);
  keys.setKeyFrame(t(0), same, t(0));
  // The position 7 and the flags differ from the source's, but the character is the same, so the
  // value counts as the source's and the removal entry is dropped.
  EXPECT_EQ(keys.numDiffKeyFrames(), 0);
  EXPECT_EQ(std::as_const(keys).keyFrameAtTime(t(0)), std::as_const(*source).keyFrameAtTime(t(0)));
}

TEST_F(DiffParameterTest, WritesOnlyItsLayerWithItsRemovals) {
  diff_->removeKeyFrame(t(10));
  diff_->setKeyFrame(keyFrame(15, 4.0));
  diff_->setKeyFrameValue(t(20), 0.5);
  // The source's keyframe at 0 is visible but not written. Removals and keyframes appear together
  // in time order, a removal with just its time, and ids go on from those of the diff and its
  // source.
  EXPECT_EQ(writeXml(*diff_),
            "<DiffParameter id=\"1\" srcParam=\"2\" name=\"opacity\"  >\n"
            " <Keyframes>\n"
            " <RemovedKeyframe time=\"10/1\" />\n"
            " <Keyframe id=\"3\"  time=\"15/1\" value=\"4\" leadInLength=\"0/1\" />\n"
            " <Keyframe id=\"4\"  time=\"20/1\" value=\"0.5\" leadInLength=\"0/1\" />\n"
            " </Keyframes>\n"
            "</DiffParameter>\n");
}

TEST_F(DiffParameterTest, AClonesLayerIsItsOwn) {
  diff_->removeKeyFrame(t(10));
  diff_->setKeyFrame(keyFrame(15, 4.0));
  std::shared_ptr<DiffParameter<double>> const copy(diff_->clone());
  // Takes the owning pointer, so it has to follow the line that puts the raw result of clone()
  // into a shared_ptr.
  diff_->setupSharedClone(copy);
  EXPECT_EQ(copy->name(), "opacity");
  // The source is shared and not cloned; only the layer's entries are duplicated.
  EXPECT_EQ(copy->source(), diff_->source());
  EXPECT_EQ(*copy->keyFrameTimes(), times({0, 15, 20}));
  EXPECT_EQ(copy->numDiffKeyFrames(), 2);
  EXPECT_NE(std::as_const(*copy).keyFrameAtTime(t(15)),
            std::as_const(*diff_).keyFrameAtTime(t(15)));

  copy->removeKeyFrame(t(15));
  diff_->setKeyFrame(keyFrame(5, 1.0));
  EXPECT_EQ(*copy->keyFrameTimes(), times({0, 20}));
  EXPECT_EQ(*diff_->keyFrameTimes(), times({0, 5, 15, 20}));
  EXPECT_EQ(counter_.count(), 3);  // the copy has no observers of its own

  // Both still follow the source.
  source_->setKeyFrame(t(40), 1.0, t(0));
  // The source's new 40 joins 0 and 20 in the copy, and 0, 5, 15 and 20 in the original.
  EXPECT_EQ(copy->numKeyFrames(), 3);
  EXPECT_EQ(diff_->numKeyFrames(), 5);
}

TEST_F(DiffParameterTest, DispatchesAsAParameterOfItsValueType) {
  testing::ParameterDispatchRecorder recorder;
  diff_->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, 8);
  // The cast brings both pointers to the same base type, and equality shows that the diff passed
  // itself and not its source.
  EXPECT_EQ(recorder.parameter, static_cast<Parameter<double> const*>(diff_.get()));
}

TEST_F(DiffParameterTest, ConcurrentReadersAgreeOnTheCount) {
  diff_->removeKeyFrame(t(10));
  diff_->setKeyFrame(keyFrame(15, 4.0));
  diff_->setKeyFrame(keyFrame(17, 4.0));
  // The visible keyframes are 0, 15, 17 and 20: three from the source, less one removal, plus two
  // additions.
  for (int const count :
       testing::readTogether(*project_->mutex(), 8, [&] { return diff_->numKeyFrames(); })) {
    EXPECT_EQ(count, 4);
  }
}

}  // namespace
}  // namespace Orvanta
