/*
 * Exercises a timeline through its public calls: making, adopting, naming and removing mixers,
 * reporting changes, writing XML, answering queries, and producing clones and portions. The
 * TimelineTest fixture gives its tests a project, a timeline and two recorders that write into one
 * log, so the order of messages across observers can be compared as a plain vector. Changes are
 * watched on two separate channels: update counters attached to the timeline or its attributes,
 * and add observers that hear about mixers, tracks and media one by one. Refused calls are checked
 * by exact exception type and text. TimelinePortionTest extends the fixture with linked media
 * spread over several mixers, and the tests at the end build their own project to check the
 * listing of sources.
 */
#include "orvanta/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/MixerXSlideInFunc.h"
#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/CaptionAttributes.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/MediaObserver.h"
#include "orvanta/timeline/ThreeDimensionalParameters.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceAt.h"
#include "support/media/FakeClip.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaAddresses.h"
#include "support/media/SourcedClip.h"
#include "support/media/StatsSource.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/TimelineAddRecorder.h"

namespace Orvanta {
namespace {

using testing::addressesOf;
using testing::FakeClip;
using testing::FakeEffect;
using testing::FakeProject;
using testing::freshTransformerXml;
using testing::Signal;
using testing::sourceAt;
using testing::SourcedClip;
using testing::TimelineAddRecorder;
using testing::TimelineMessage;
using testing::UpdateCounter;
using testing::writeXml;

// What an operation threw: the exception's exact type and its message.
struct Refusal {
  // A type_index can be copied and compared like a value, which a type_info cannot. Comparing it
  // means that a subclass of the expected exception counts as a different refusal.
  std::type_index type;
  std::string message;

  // Both members must match, so a right message thrown with the wrong exception type still fails
  // the test.
  bool operator==(Refusal const&) const = default;
};

// Lets GoogleTest print a failed comparison in readable form. The text of type.name() is chosen by
// the compiler and may be mangled, so it is meant for reading and not for comparing.
std::ostream& operator<<(std::ostream& out, Refusal const& refusal) {
  return out << refusal.type.name() << " \"" << refusal.message << '"';
}

// The exception type cannot be deduced from the argument and has to be spelled out by the caller.
// Template arguments count too: ValueException<int> and ValueException<std::shared_ptr<Track
// const>> give different refusals.
template <typename Exception>
Refusal refusal(std::string message) {
  return {typeid(Exception), std::move(message)};
}

// Runs the action and turns an exception into a value that EXPECT_EQ can compare. A normal return
// gives nullopt, which is unequal to every Refusal, so an action that fails to throw fails its
// test. Something thrown that does not derive from std::exception is not caught here and reaches
// GoogleTest.
std::optional<Refusal> thrownBy(std::function<void()> const& action) {
  try {
    action();
  } catch (std::exception const& thrown) {
    // The reference is to a polymorphic class, so typeid yields the type that was really thrown
    // and not std::exception. The message is copied into the string because the exception object
    // may be gone once the handler ends.
    return Refusal{typeid(thrown), thrown.what()};
  }
  return std::nullopt;
}

// GoogleTest constructs a new fixture object for each test, so every test starts with a timeline
// without mixers, a counter at zero and an empty log.
class TimelineTest : public ::testing::Test {
 protected:
  // The size is fixed at 200 by 100, and the slide test further down relies on it: half of the
  // width, 100, is part of its expected offsets.
  std::shared_ptr<TextBox> box(OrvTime duration) {
    return std::make_shared<TextBox>("Title", duration, 200.0F, 100.0F, project);
  }
  // A clip of `duration` placed on `track` at `start`.
  std::shared_ptr<FakeClip> placed(std::shared_ptr<Track> const& track, OrvTime start,
                                   OrvTime duration) {
    auto clip = FakeClip::create(project, Range<OrvTime>(0, duration), 0, 1000);
    // If the track already sits on a watched mixer, this call is heard by the add observers. Tests
    // that want only later messages place their clips before attaching a recorder, or clear the
    // log afterwards.
    track->addMedia(clip, start);
    return clip;
  }
  // A generic mixer holding one track with a clip of 10 at `start`.
  std::shared_ptr<GenericMixer> mixerWithClipAt(OrvTime start) {
    // The clip goes on the track before the track goes on the mixer, and the mixer is returned
    // without a timeline, so a caller can register it complete under a name. The index -1 appends.
    auto mixer = GenericMixer::create(project);
    auto const track = GenericTrack::create(project);
    placed(track, start, 10);
    mixer->addTrack(track, -1);
    return mixer;
  }

  // Declared first because the initializer of the timeline below uses it, and members are
  // initialized in the order of their declaration. Destruction runs in reverse, so the fixture
  // drops its timeline before the recorders, the log and the project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Not attached by the fixture. A test attaches it after its own setup, so that only the steps
  // under test are counted, and detaches it at the end.
  UpdateCounter notified;
  // Shared by both recorders, which is what makes the interleaving of their messages visible. It
  // has to be declared before them, because they are constructed with it.
  std::vector<TimelineMessage> log;
  TimelineAddRecorder first{"first", log};
  TimelineAddRecorder second{"second", log};
  std::shared_ptr<Timeline> timeline = Timeline::create(project);
};

// ---- Structure

TEST_F(TimelineTest, ANewTimelineHasNoMixersAndAnEmptyBlackFrame) {
  // Access through a const reference makes the compiler choose const members, so the test also
  // proves that all these questions can be asked of a timeline that may not be changed.
  Timeline const& reader = *timeline;
  EXPECT_EQ(reader.visualMixer(), nullptr);
  EXPECT_EQ(reader.audioMixer(), nullptr);
  EXPECT_EQ(reader.visualMixerOfTimeline(), nullptr);
  EXPECT_EQ(reader.audioMixerOfTimeline(), nullptr);
  EXPECT_TRUE(reader.mixerNames().empty());
  EXPECT_EQ(reader.greatestNamedMixer(), nullptr);
  EXPECT_EQ(reader.mixer("a"), nullptr);
  EXPECT_EQ(reader.attributeWidth()->value(), 0.0F);
  EXPECT_EQ(reader.attributeHeight()->value(), 0.0F);
  EXPECT_EQ(reader.backgroundColor()->value(), Color::black());
  EXPECT_EQ(reader.captionAttributes()->fontNameAttr()->value(), "Arial");
  // The timeline is its own subject. The pointer is converted to Observable before the comparison
  // because a base class part may lie at another address than the whole object.
  EXPECT_EQ(&reader.timelineSubject(), static_cast<Observable const*>(timeline.get()));
  EXPECT_EQ(reader.description(), "");
  EXPECT_EQ(reader.metaDataPtr(), nullptr);
  EXPECT_EQ(reader.numTracks(), 0);
  EXPECT_TRUE(reader.allMedias()->empty());
  EXPECT_TRUE(reader.allMediasAtTime(0)->empty());
  EXPECT_FALSE(reader.hasInstanceOf(nullptr));
  EXPECT_TRUE(reader.allSources()->empty());
  // With nothing placed, both ends of the time span are 0, and so the duration is 0 as well, not
  // an error or a negative value.
  EXPECT_EQ(reader.startTime(), 0);
  EXPECT_EQ(reader.endTime(), 0);
  EXPECT_EQ(reader.duration(), 0);
}

TEST_F(TimelineTest, MakingTheVisualMixerSetsTheHeightThenTheWidthThenReports) {
  std::vector<std::string> heard;
  // Each counter runs its callback when it is told of an update. All three append to the same
  // vector, so it records the order in which the attributes and the timeline report.
  UpdateCounter height([&heard] { heard.emplace_back("height"); });
  UpdateCounter width([&heard] { heard.emplace_back("width"); });
  UpdateCounter whole([&heard] { heard.emplace_back("timeline"); });
  timeline->attributeHeight()->attach(&height);
  timeline->attributeWidth()->attach(&width);
  timeline->attach(&whole);
  timeline->attachAddObserver(&first);

  std::shared_ptr<VisualMixer> const mixer = timeline->newVisualMixer(640, 480);

  // The timeline reports last, once both attributes have their new values. An observer of the
  // timeline that reads the frame when it is told therefore finds 640 by 480 and not a half-set
  // size.
  EXPECT_EQ(heard, (std::vector<std::string>{"height", "width", "timeline"}));
  EXPECT_TRUE(log.empty());  // making a mixer is not told to the add observers
  EXPECT_EQ(timeline->visualMixer(), mixer);
  EXPECT_EQ(std::as_const(*timeline).visualMixerOfTimeline(), mixer);
  // A mixer refers to its timeline through a weak pointer, so it has to be locked for the
  // comparison and does not keep the timeline alive.
  EXPECT_EQ(std::as_const(*mixer).parentTimeline().lock(), timeline);
  // Width, height and camera are the timeline's own objects.
  EXPECT_EQ(mixer->attributeWidth(), timeline->attributeWidth());
  EXPECT_EQ(mixer->attributeHeight(), timeline->attributeHeight());
  EXPECT_EQ(mixer->attributeWidth()->value(), 640.0F);
  EXPECT_EQ(mixer->attributeHeight()->value(), 480.0F);
  EXPECT_EQ(mixer->eyePositionParam(), timeline->eyePositionParam());
  EXPECT_EQ(mixer->fovParam(), timeline->fovParam());
  // Written through the mixer and read back through the timeline. This works only because both
  // hold the same attribute object, not equal copies.
  mixer->attributeWidth()->setValue(800);
  EXPECT_EQ(std::as_const(*timeline).attributeWidth()->value(), 800.0F);

  // The timeline watches the mixer: its tracks reach the add observers.
  auto const track = timeline->newVisualTrack(mixer, -1);
  EXPECT_EQ(log, (std::vector<TimelineMessage>{
                     first.message("addTrack", timeline.get(), mixer.get(), track.get())}));
  // The counters are locals and end with this test, while the timeline belongs to the fixture and
  // ends later, so they are detached while both sides still exist.
  timeline->attributeHeight()->detach(&height);
  timeline->attributeWidth()->detach(&width);
  timeline->detach(&whole);
}

TEST_F(TimelineTest, TheFrameStaysSharedWhenTheVisualMixerGoesAndComesBack) {
  std::shared_ptr<VisualMixer> const made = timeline->newVisualMixer(640, 480);
  // Keeps the attribute object itself, so the later checks compare identity and not just equal
  // numbers.
  auto const width = timeline->attributeWidth();

  // The refused call asks for 320 by 200. The width must still read 640 afterwards, which shows
  // that the check for an existing mixer comes before the frame is touched.
  EXPECT_EQ(thrownBy([&] { timeline->newVisualMixer(320, 200); }),
            refusal<AddRemoveException>("Can't create a new video mixer if we already have one"));
  EXPECT_EQ(timeline->visualMixer(), made);
  EXPECT_EQ(width->value(), 640.0F);

  timeline->attach(&notified);
  EXPECT_EQ(timeline->removeVisualMixer(), made);
  EXPECT_EQ(notified.count(), 1);
  EXPECT_EQ(timeline->visualMixer(), nullptr);
  EXPECT_TRUE(std::as_const(*made).parentTimeline().expired());
  // The removed mixer and the timeline still share their frame.
  EXPECT_EQ(timeline->attributeWidth(), width);
  EXPECT_EQ(made->attributeWidth(), width);

  // The new mixer is given the attribute objects the timeline already has, and the new size is
  // written into them. The mixer removed earlier still holds the same objects, so its width
  // changes from 640 to 1280 too.
  std::shared_ptr<VisualMixer> const again = timeline->newVisualMixer(1280, 720);
  EXPECT_NE(again, made);
  EXPECT_EQ(again->attributeWidth(), width);
  EXPECT_EQ(made->attributeWidth()->value(), 1280.0F);
  timeline->detach(&notified);
}

TEST_F(TimelineTest, AnAdoptedVisualMixerLendsItsFrameButNotItsCamera) {
  auto const adopted = VisualMixer::create(320, 200, project);
  // Remembered before the adoption, so that the test can tell that the timeline kept its own
  // camera parameter and did not take the one of the adopted mixer.
  auto const camera = timeline->eyePositionParam();
  timeline->attach(&notified);

  EXPECT_EQ(timeline->newVisualMixer(adopted), adopted);

  EXPECT_EQ(notified.count(), 1);
  // Adoption shares the frame in the other direction than newVisualMixer(640, 480) does. There the
  // mixer receives the attributes of the timeline; here the timeline drops its own and takes those
  // of the mixer, so its height becomes 200.
  EXPECT_EQ(timeline->attributeWidth(), adopted->attributeWidth());
  EXPECT_EQ(timeline->attributeHeight(), adopted->attributeHeight());
  EXPECT_EQ(std::as_const(*timeline).attributeHeight()->value(), 200.0F);
  EXPECT_EQ(timeline->eyePositionParam(), camera);
  EXPECT_NE(adopted->eyePositionParam(), camera);
  EXPECT_EQ(std::as_const(*adopted).parentTimeline().lock(), timeline);
  timeline->detach(&notified);
}

TEST_F(TimelineTest, MakesAdoptsAndRemovesTheAudioMixer) {
  timeline->attach(&notified);
  std::shared_ptr<AudioMixer> const made = timeline->newAudioMixer(48000, 24, 6);
  EXPECT_EQ(std::as_const(*made).attributeSampleRate()->value(), 48000u);
  EXPECT_EQ(std::as_const(*made).attributeNumChannels()->value(), 6u);
  EXPECT_EQ(timeline->audioMixer(), made);
  EXPECT_EQ(std::as_const(*timeline).audioMixerOfTimeline(), made);
  EXPECT_EQ(std::as_const(*made).parentTimeline().lock(), timeline);
  // The sample rate, bit depth and channel count differ from the existing mixer, but that does not
  // matter: one audio mixer already present is enough for the refusal.
  EXPECT_EQ(thrownBy([&] { timeline->newAudioMixer(44100, 16, 2); }),
            refusal<AddRemoveException>("Can't create a new audio mixer if we already have one"));
  EXPECT_EQ(timeline->removeAudioMixer(), made);
  EXPECT_TRUE(std::as_const(*made).parentTimeline().expired());

  auto const adopted = AudioMixer::create(44100, 16, 2, project);
  EXPECT_EQ(timeline->newAudioMixer(adopted), adopted);
  EXPECT_EQ(std::as_const(*adopted).parentTimeline().lock(), timeline);
  // One report each for making, removing and adopting. The refused second mixer adds none, which
  // gives 3.
  EXPECT_EQ(notified.count(), 3);
  // Unlike a visual mixer, an audio mixer has no part in the frame, so the width is still the
  // initial 0.
  EXPECT_EQ(std::as_const(*timeline).attributeWidth()->value(), 0.0F);
  timeline->detach(&notified);
}

TEST_F(TimelineTest, ListsItsMixerNamesFromTheGreatestToTheSmallest) {
  // The names are added out of order so that the result cannot depend on the order of insertion.
  for (char const* name : {"b", "a", "c", "ab"}) {
    timeline->addMixer(name, GenericMixer::create(project));
  }
  // Names compare as plain strings and are listed in descending order. \"ab\" comes before \"a\"
  // because, of two strings with the same beginning, the longer is the greater. Lookup is exact,
  // so \"A\" does not find \"a\".
  EXPECT_EQ(timeline->mixerNames(), (std::vector<std::string>{"c", "b", "ab", "a"}));
  EXPECT_NE(timeline->mixer("ab"), nullptr);
  EXPECT_EQ(timeline->mixer("A"), nullptr);
  EXPECT_EQ(std::as_const(*timeline).mixer("ab"), timeline->mixer("ab"));
  EXPECT_EQ(timeline->greatestNamedMixer(), timeline->mixer("c"));
  EXPECT_EQ(std::as_const(*timeline).greatestNamedMixer(), timeline->mixer("c"));
}

TEST_F(TimelineTest, AReplacedNamedMixerKeepsTheTimelineAsParentAndObserver) {
  auto const replaced = GenericMixer::create(project);
  auto const replacing = GenericMixer::create(project);
  timeline->addMixer("fx", replaced);
  timeline->attach(&notified);
  // Adding under a name in use replaces the entry without an error and counts as one change. The
  // mixer that is pushed out is not released from the timeline: it can no longer be found by name,
  // but keeps its parent and is still observed.
  timeline->addMixer("fx", replacing);

  EXPECT_EQ(notified.count(), 1);
  EXPECT_EQ(timeline->mixer("fx"), replacing);
  EXPECT_EQ(timeline->mixerNames(), (std::vector<std::string>{"fx"}));
  EXPECT_EQ(std::as_const(*replaced).parentTimeline().lock(), timeline);
  EXPECT_EQ(std::as_const(*replacing).parentTimeline().lock(), timeline);

  timeline->attachAddObserver(&first);
  auto const track = GenericTrack::create(project);
  replaced->addTrack(track, -1);
  // The message names the replaced mixer as its source, so an add observer can hear about a mixer
  // that mixer(\"fx\") does not return any more. Code handling these messages must not look the
  // mixer up by name and expect to find it.
  EXPECT_EQ(log, (std::vector<TimelineMessage>{
                     first.message("addTrack", timeline.get(), replaced.get(), track.get())}));
  timeline->detach(&notified);
}

TEST_F(TimelineTest, RemovingAMixerUnderTwoNamesErasesTheSmallerNameAndDetachesIt) {
  auto const twice = GenericMixer::create(project);
  // One mixer object may be registered under several names. The greater name is added first, to
  // show that the order of adding does not decide which entry removeMixer erases.
  timeline->addMixer("b", twice);
  timeline->addMixer("a", twice);
  timeline->attachAddObserver(&first);
  timeline->attach(&notified);

  // Only one entry is erased, the one with the smallest name. The parent link and the observation
  // end with this first removal, so the mixer found under \"b\" afterwards has no parent timeline.
  timeline->removeMixer(twice);

  EXPECT_EQ(notified.count(), 1);
  EXPECT_EQ(timeline->mixer("a"), nullptr);
  EXPECT_EQ(timeline->mixer("b"), twice);
  EXPECT_TRUE(std::as_const(*twice).parentTimeline().expired());
  EXPECT_EQ(
      log,
      (std::vector<TimelineMessage>{first.message("removeMixer", timeline.get(), twice.get())}));
  // No longer watched, although still registered under "b".
  twice->addTrack(GenericTrack::create(project), -1);
  // The track added after the removal produced no message, so the log still holds just the
  // removeMixer entry.
  EXPECT_EQ(log.size(), 1u);
  timeline->detach(&notified);
}

TEST_F(TimelineTest, RemovingTheVisualOrAudioMixerThroughRemoveMixerReportsTwice) {
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", named);
  // Attached after all three mixers are in place, so the counts below come from removals alone.
  timeline->attach(&notified);

  timeline->removeMixer(visual);
  // The counts rise by 2 for the visual mixer, by 2 for the audio mixer and by 1 for the named
  // one, giving 2, 4 and 5. An observer that does costly work on each update runs it twice for the
  // first two.
  EXPECT_EQ(notified.count(), 2);
  timeline->removeMixer(audio);
  EXPECT_EQ(notified.count(), 4);
  timeline->removeMixer(named);
  EXPECT_EQ(notified.count(), 5);
  EXPECT_EQ(timeline->visualMixer(), nullptr);
  EXPECT_EQ(timeline->audioMixer(), nullptr);
  EXPECT_TRUE(timeline->mixerNames().empty());
  timeline->detach(&notified);
}

// Every model object alike: `notify` tells the observers at once, an open update collection
// or not, and a change is reported through the collection.
TEST_F(TimelineTest, EveryModelObjectTellsAtOnceOnNotifyAndReportsChangesThroughTheCollector) {
  auto const mixer = GenericMixer::create(project);
  auto const track = GenericTrack::create(project);
  auto const clip = placed(track, 0, 10);
  auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", nullptr);
  // One row for each kind of model object. The observable is a reference, so the objects have to
  // be declared above the table and outlive it. Each change runs once; for the timeline it could
  // not run again, since a second audio mixer is refused.
  struct Case {
    char const* name;
    Observable const& observable;
    std::function<void()> change;
  };
  std::vector<Case> const cases = {
      {"timeline", *timeline, [&] { timeline->newAudioMixer(44100, 16, 2); }},
      {"mixer", *mixer, [&] { mixer->addEffect(std::make_shared<FakeEffect>("Glow", project)); }},
      {"track", *track, [&] { track->addEffect(std::make_shared<FakeEffect>("Glow", project)); }},
      {"media", *clip, [&] { track->move(clip, 20, false); }},
      {"parameter", *parameter,
       [&] { parameter->setKeyFrame(RationalTime(0), 1, RationalTime(0)); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // A new counter for each row keeps the expected numbers at 1 and 2 throughout. It is attached
    // to the one object of the row, and attach works on a const Observable.
    UpdateCounter counter;
    c.observable.attach(&counter);
    {
      // While this object exists, reported changes are held back. Its destructor at the closing
      // brace delivers them, so the scope decides when the counter moves.
      UpdateCollector::Collection batch;
      c.observable.notify();
      // Traced through one row: notify raises the counter to 1 although the collection is open,
      // the change leaves it at 1, and closing the scope raises it to 2. A caller who needs
      // changes batched must therefore not use notify for them.
      EXPECT_EQ(counter.count(), 1);
      c.change();
      EXPECT_EQ(counter.count(), 1);
    }
    EXPECT_EQ(counter.count(), 2);
    c.observable.detach(&counter);
  }
}

TEST_F(TimelineTest, MakesTheTrackKindEachMixerTakes) {
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", named);
  // A group has a mixer of its own that was never added to this timeline. newTrack still accepts
  // it, since it belongs to the same project; the refusal further down is for mixers of another
  // project.
  auto const group = Group::create(Range<OrvTime>(0, 10), project);
  std::shared_ptr<Mixer> const unregistered = group->mixer();

  // The image track is appended to an empty mixer and gets index 0. The next line inserts at index
  // 0, which pushes it to index 1, as the two checks show.
  auto const image = timeline->newImageTrack(visual, -1);
  auto const picture = timeline->newVisualTrack(visual, 0);
  EXPECT_EQ(visual->trackAtIndex(0), picture);
  EXPECT_EQ(visual->trackAtIndex(1), image);
  // newTrack chooses the track class from the kind of mixer it is given. Comparing the downcast
  // with null checks the class that was really created, because the call returns a more general
  // type.
  EXPECT_NE(std::dynamic_pointer_cast<VisualTrack>(timeline->newTrack(visual, -1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AudioTrack>(timeline->newTrack(audio, -1)), nullptr);
  EXPECT_NE(timeline->newAudioTrack(audio, 0), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<GenericTrack>(timeline->newTrack(named, -1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<GenericTrack>(timeline->newTrack(unregistered, -1)), nullptr);
  auto const added = GenericTrack::create(project);
  timeline->addTrack(named, added, 0);

  // The visual mixer holds 3 tracks, the audio mixer 2 and the named mixer 2, which makes the 7 of
  // the timeline. The one track on the mixer of the group is not counted.
  EXPECT_EQ(visual->numTracks(), 3);
  EXPECT_EQ(audio->numTracks(), 2);
  EXPECT_EQ(named->trackAtIndex(0), added);
  EXPECT_EQ(named->numTracks(), 2);
  EXPECT_EQ(unregistered->numTracks(), 1);
  EXPECT_EQ(timeline->numTracks(), 7);  // the unregistered mixer is not the timeline's
}

TEST_F(TimelineTest, RemovesATrackAndSaysFromWhereAndWhichIndex) {
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", named);
  auto const picture = timeline->newVisualTrack(visual, -1);
  auto const image = timeline->newImageTrack(visual, -1);
  auto const sound = timeline->newAudioTrack(audio, -1);
  auto const generic = timeline->newTrack(named, -1);

  // The returned info describes the place before the removal. The image track was appended second,
  // so its index is 1, which is what is needed to put it back in the same position.
  RemoveTrackInfo const fromVisual = timeline->removeVisualTrack(image);
  EXPECT_EQ(fromVisual.mixer(), visual);
  EXPECT_EQ(fromVisual.track(), image);
  EXPECT_EQ(fromVisual.index(), 1);
  RemoveTrackInfo const fromAudio = timeline->removeAudioTrack(sound);
  EXPECT_EQ(fromAudio.mixer(), audio);
  EXPECT_EQ(fromAudio.index(), 0);
  RemoveTrackInfo const fromNamed = timeline->removeTrack(named, generic);
  EXPECT_EQ(fromNamed.mixer(), named);
  EXPECT_EQ(fromNamed.track(), generic);
  // The general removeTrack also works on the visual mixer when it is named explicitly, so
  // removeVisualTrack is a shortcut and not the only way.
  RemoveTrackInfo const anyMixer = timeline->removeTrack(visual, picture);
  EXPECT_EQ(anyMixer.mixer(), visual);
  EXPECT_EQ(timeline->numTracks(), 0);
}

TEST_F(TimelineTest, RefusesEveryImpossibleStructureEditBeforeChangingAnything) {
  auto const own = GenericTrack::create(project);
  auto const otherProject = std::make_shared<FakeProject>();
  auto const foreignMixer = GenericMixer::create(otherProject);
  auto const foreignTrack = GenericTrack::create(otherProject);
  auto const stranger = GenericMixer::create(project);
  // Not const, unlike its neighbours, because it is reset below. The mixer and the track made from
  // it then outlive their project, a state the timeline has to refuse without reading from the
  // missing project.
  auto goneProject = std::make_shared<FakeProject>();
  auto const goneMixer = GenericMixer::create(goneProject);
  auto const goneTrack = GenericTrack::create(goneProject);
  goneProject.reset();
  timeline->attach(&notified);

  // The label is printed by SCOPED_TRACE when a row fails, since a failure inside the shared loop
  // would otherwise not say which case it belongs to.
  struct Case {
    char const* what;
    std::function<void()> action;
    Refusal refused;
  };
  // This table needs a timeline without visual and audio mixers. Some texts depend on the kind of
  // call: removing an empty mixer is answered like removing a missing visual mixer, while adding
  // or adopting an empty one reports a null mixer.
  std::vector<Case> const withoutMixers = {
      {"remove the visual mixer", [&] { timeline->removeVisualMixer(); },
       refusal<AddRemoveException>("Can't remove a video mixer if we don't have one")},
      {"remove the audio mixer", [&] { timeline->removeAudioMixer(); },
       refusal<AddRemoveException>("Can't remove an audio mixer if we don't have one")},
      {"remove an empty mixer", [&] { timeline->removeMixer(nullptr); },
       refusal<AddRemoveException>("Can't remove a video mixer if we don't have one")},
      {"remove a mixer it does not hold", [&] { timeline->removeMixer(stranger); },
       refusal<OrvantaException>("unable to find mixer")},
      {"a visual track without visual mixer", [&] { timeline->newVisualTrack(nullptr, -1); },
       refusal<AddRemoveException>(
           "Can't create a new video track if we don't have a video mixer to put it on")},
      {"an image track without visual mixer", [&] { timeline->newImageTrack(nullptr, -1); },
       refusal<AddRemoveException>(
           "Can't create a new video track if we don't have a video mixer to put it on")},
      {"an audio track without audio mixer", [&] { timeline->newAudioTrack(nullptr, -1); },
       refusal<AddRemoveException>(
           "Can't create a new audio track if we don't have a audio mixer to put it on")},
      {"remove a visual track without visual mixer",
       [&] { timeline->removeVisualTrack(VisualTrack::create(project)); },
       refusal<AddRemoveException>("Can't remove a video track if we don't have a video mixer")},
      {"remove an audio track without audio mixer",
       [&] { timeline->removeAudioTrack(AudioTrack::create(project)); },
       refusal<AddRemoveException>("Can't remove a audio track if we don't have an audio mixer")},
      {"a track on a mixer of another project", [&] { timeline->newTrack(foreignMixer, -1); },
       refusal<AddRemoveException>("unable to add track to mixer we don't own")},
      {"remove a track of another project", [&] { timeline->removeTrack(stranger, foreignTrack); },
       refusal<OrvantaException>("track doesn't belong to project")},
      {"a track on a mixer of a project that is gone", [&] { timeline->newTrack(goneMixer, -1); },
       refusal<AddRemoveException>("unable to add track to mixer we don't own")},
      {"remove a track of a project that is gone",
       [&] { timeline->removeTrack(stranger, goneTrack); },
       refusal<OrvantaException>("track doesn't belong to project")},
      {"remove a track from no mixer", [&] { timeline->removeTrack(nullptr, own); },
       refusal<OrvantaException>("attempting to use a null mixer")},
      {"add an empty named mixer", [&] { timeline->addMixer("n", nullptr); },
       refusal<OrvantaException>("attempting to use a null mixer")},
      {"add a track to no mixer", [&] { timeline->addTrack(nullptr, own, -1); },
       refusal<OrvantaException>("attempting to use a null mixer")},
      {"adopt an empty visual mixer", [&] { timeline->newVisualMixer(nullptr); },
       refusal<OrvantaException>("attempting to use a null mixer")},
      {"adopt an empty audio mixer", [&] { timeline->newAudioMixer(nullptr); },
       refusal<OrvantaException>("attempting to use a null mixer")},
  };
  for (Case const& test : withoutMixers) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(thrownBy(test.action), test.refused);
  }
  // No refused call reported a change or left a trace in the structure. Checking this once after
  // the whole table is enough, because a single partial edit in any row would show here.
  EXPECT_EQ(notified.count(), 0);
  EXPECT_TRUE(timeline->mixerNames().empty());
  EXPECT_EQ(timeline->visualMixer(), nullptr);
  EXPECT_EQ(timeline->audioMixer(), nullptr);
  EXPECT_EQ(stranger->numTracks(), 0);

  auto const visual = timeline->newVisualMixer(640, 480);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  // A visual mixer that is registered only under a name. It is not the visual mixer of the
  // timeline, and the rows below show that it accepts neither an image track through newImageTrack
  // nor the generic track that newTrack would make.
  auto const otherVisual = VisualMixer::create(10, 10, project);
  timeline->addMixer("v", otherVisual);
  // Setting up the mixers has raised the counter already, so the check after the loop compares
  // with this value and not with zero.
  int const before = notified.count();
  // These cases need the mixers in place. The visual mixer is still empty, so index 1 lies beyond
  // its end. The two track removals throw a ValueException for a track pointer, the bad index one
  // for an int, and the exact type is compared.
  std::vector<Case> const withMixers = {
      {"a second visual mixer", [&] { timeline->newVisualMixer(1, 1); },
       refusal<AddRemoveException>("Can't create a new video mixer if we already have one")},
      {"adopt a second visual mixer", [&] { timeline->newVisualMixer(otherVisual); },
       refusal<AddRemoveException>("Can't create a new video mixer if we already have one")},
      {"a second audio mixer", [&] { timeline->newAudioMixer(1, 1, 1); },
       refusal<AddRemoveException>("Can't create a new audio mixer if we already have one")},
      {"adopt a second audio mixer",
       [&] { timeline->newAudioMixer(AudioMixer::create(1, 1, 1, project)); },
       refusal<AddRemoveException>("Can't create a new audio mixer if we already have one")},
      {"a visual track on the audio mixer", [&] { timeline->newVisualTrack(audio, -1); },
       refusal<OrvantaException>("can't add visual tracks to mixer")},
      {"an image track on a named mixer", [&] { timeline->newImageTrack(otherVisual, -1); },
       refusal<OrvantaException>("can't add visual tracks to mixer")},
      {"an audio track on the visual mixer", [&] { timeline->newAudioTrack(visual, -1); },
       refusal<OrvantaException>("can't add audio tracks to mixer")},
      {"a generic track on a visual mixer under a name",
       [&] { timeline->newTrack(otherVisual, -1); }, refusal<TypeException>("VisualTrack")},
      {"a track beyond the end", [&] { timeline->newVisualTrack(visual, 1); },
       refusal<ValueException<int>>("invalid index")},
      {"remove a track the mixer does not hold", [&] { timeline->removeTrack(visual, own); },
       refusal<ValueException<std::shared_ptr<Track const>>>(
           "trying to remove a track not on mixer")},
      {"remove a visual track the visual mixer does not hold",
       [&] { timeline->removeVisualTrack(VisualTrack::create(project)); },
       refusal<ValueException<std::shared_ptr<Track const>>>(
           "trying to remove a track not on mixer")},
  };
  for (Case const& test : withMixers) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(thrownBy(test.action), test.refused);
  }
  EXPECT_EQ(notified.count(), before);
  EXPECT_EQ(timeline->visualMixer(), visual);
  EXPECT_EQ(timeline->audioMixer(), audio);
  EXPECT_EQ(timeline->numTracks(), 0);
  timeline->detach(&notified);
}

// ---- Add observers

TEST_F(TimelineTest, TellsEachObserverAWholeMixerOutsideInThenInsideOut) {
  auto const named = GenericMixer::create(project);
  auto const top = GenericTrack::create(project);
  auto const bottom = GenericTrack::create(project);
  // The clips are on their tracks, and the tracks on the mixer, before anybody observes, so adding
  // the finished mixer has to report its whole content by itself.
  auto const upper = placed(top, 0, 10);
  auto const lower = placed(bottom, 5, 10);
  named->addTrack(top, -1);
  named->addTrack(bottom, -1);
  timeline->attachAddObserver(&first);
  timeline->attachAddObserver(&second);
  Timeline const* const t = timeline.get();

  timeline->addMixer("n", named);
  std::vector<TimelineMessage> expected;
  // The observer is the outer loop: the first recorder hears the mixer with all its tracks and
  // media, 5 messages, before the second hears anything. An observer must not assume that the
  // others have already seen the same step.
  for (TimelineAddRecorder const* observer : {&first, &second}) {
    expected.push_back(observer->message("addMixer", t, named.get()));
    expected.push_back(observer->message("addTrack", t, named.get(), top.get()));
    expected.push_back(observer->message("addMedia", t, named.get(), top.get(), upper.get()));
    expected.push_back(observer->message("addTrack", t, named.get(), bottom.get()));
    expected.push_back(observer->message("addMedia", t, named.get(), bottom.get(), lower.get()));
  }
  EXPECT_EQ(log, expected);

  log.clear();
  timeline->removeMixer(named);
  expected.clear();
  // On removal the tracks still go from top to bottom, but within each one the media come before
  // the track, and the mixer comes last. An observer can so release the inner things while their
  // container is still known to it.
  for (TimelineAddRecorder const* observer : {&first, &second}) {
    expected.push_back(observer->message("removeMedia", t, named.get(), top.get(), upper.get()));
    expected.push_back(observer->message("removeTrack", t, named.get(), top.get()));
    expected.push_back(observer->message("removeMedia", t, named.get(), bottom.get(), lower.get()));
    expected.push_back(observer->message("removeTrack", t, named.get(), bottom.get()));
    expected.push_back(observer->message("removeMixer", t, named.get()));
  }
  EXPECT_EQ(log, expected);

  // The visual mixer leaves the same way; its making was not told.
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const pictures = timeline->newVisualTrack(visual, -1);
  auto const title = box(10);
  pictures->addMedia(title, 0);
  // Drops the messages for the new track and the title, so that what follows is only the removal.
  log.clear();
  timeline->removeVisualMixer();
  EXPECT_EQ(log, (std::vector<TimelineMessage>{
                     first.message("removeMedia", t, visual.get(), pictures.get(), title.get()),
                     first.message("removeTrack", t, visual.get(), pictures.get()),
                     first.message("removeMixer", t, visual.get()),
                     second.message("removeMedia", t, visual.get(), pictures.get(), title.get()),
                     second.message("removeTrack", t, visual.get(), pictures.get()),
                     second.message("removeMixer", t, visual.get())}));
}

TEST_F(TimelineTest, RelaysATrackWithMediaSoThatEachMediaIsHeardTwice) {
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", named);
  auto const track = GenericTrack::create(project);
  // The two clips have different start times, so the expected order within the track, by start, is
  // unambiguous.
  auto const early = placed(track, 0, 10);
  auto const late = placed(track, 20, 10);
  timeline->attachAddObserver(&first);
  timeline->attachAddObserver(&second);
  Timeline const* const t = timeline.get();
  Mixer const* const m = named.get();
  Track const* const k = track.get();

  named->addTrack(track, -1);

  // Ten messages come from one call. Each observer first hears the track followed by both media, 2
  // times 3, and then each media is told once more to all observers in turn, 2 times 2. An
  // observer that counts media has to tolerate the repetition.
  EXPECT_EQ(log,
            (std::vector<TimelineMessage>{
                first.message("addTrack", t, m, k), first.message("addMedia", t, m, k, early.get()),
                first.message("addMedia", t, m, k, late.get()), second.message("addTrack", t, m, k),
                second.message("addMedia", t, m, k, early.get()),
                second.message("addMedia", t, m, k, late.get()),
                first.message("addMedia", t, m, k, early.get()),
                second.message("addMedia", t, m, k, early.get()),
                first.message("addMedia", t, m, k, late.get()),
                second.message("addMedia", t, m, k, late.get())}));

  log.clear();
  // A single media added to or removed from a track already on the mixer is told once to each
  // observer; the doubling happens only when a whole track comes or goes.
  auto const added = placed(track, 40, 5);
  track->removeMedia(early, false);
  EXPECT_EQ(log,
            (std::vector<TimelineMessage>{first.message("addMedia", t, m, k, added.get()),
                                          second.message("addMedia", t, m, k, added.get()),
                                          first.message("removeMedia", t, m, k, early.get()),
                                          second.message("removeMedia", t, m, k, early.get())}));

  log.clear();
  // The early clip is gone by now, so late and added remain. The removal mirrors the addition:
  // first each media to all observers, 4 messages, then for each observer both media again and the
  // track last, 6 messages.
  named->removeTrackImpl(track);
  EXPECT_EQ(log, (std::vector<TimelineMessage>{first.message("removeMedia", t, m, k, late.get()),
                                               second.message("removeMedia", t, m, k, late.get()),
                                               first.message("removeMedia", t, m, k, added.get()),
                                               second.message("removeMedia", t, m, k, added.get()),
                                               first.message("removeMedia", t, m, k, late.get()),
                                               first.message("removeMedia", t, m, k, added.get()),
                                               first.message("removeTrack", t, m, k),
                                               second.message("removeMedia", t, m, k, late.get()),
                                               second.message("removeMedia", t, m, k, added.get()),
                                               second.message("removeTrack", t, m, k)}));
}

TEST_F(TimelineTest, AnObserverAttachedTwiceHearsTwiceAndOneDetachRemovesBoth) {
  timeline->attachAddObserver(&first);
  // Attaching does not check for duplicates, so the same recorder is listed twice and hears each
  // message twice.
  timeline->attachAddObserver(&first);
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", named);
  EXPECT_EQ(log,
            (std::vector<TimelineMessage>{first.message("addMixer", timeline.get(), named.get()),
                                          first.message("addMixer", timeline.get(), named.get())}));
  // One detach removes every entry for this observer. Two attaches therefore do not need two
  // detaches, and code that attaches the same observer from two places loses both at once.
  timeline->detachAddObserver(&first);
  timeline->detachAddObserver(&second);  // never attached: nothing
  log.clear();
  named->addTrack(GenericTrack::create(project), -1);
  timeline->removeMixer(named);
  EXPECT_TRUE(log.empty());
}

TEST_F(TimelineTest, WithoutObserversATimelineNoSharedPointerOwnsStillWatchesItsMixers) {
  timeline->newVisualMixer(640, 480);
  // clone returns a raw pointer, and a unique_ptr takes ownership here. No shared_ptr ever owns
  // this object, so it cannot produce a shared pointer to itself.
  std::unique_ptr<Timeline> const unowned(timeline->clone());
  // No observer: the relay needs no shared pointer to the timeline.
  auto const track = VisualTrack::create(project);
  unowned->visualMixer()->addTrack(track, -1);
  track->addMedia(box(10), 0);
  EXPECT_EQ(unowned->numTracks(), 1);
  // With one, it does.
  unowned->attachAddObserver(&first);
  // The relay now needs a shared pointer to the timeline to pass on, and asking an object that no
  // shared_ptr owns for one throws bad_weak_ptr. An observed timeline must therefore be held by a
  // shared_ptr. The box starts at 20, clear of the first one at 0 to 10.
  EXPECT_THROW(track->addMedia(box(10), 20), std::bad_weak_ptr);
}

TEST_F(TimelineTest, ATimelineThatDiesLeavesNoMixerPointingAtIt) {
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  auto const replaced = GenericMixer::create(project);
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", replaced);
  // Replaces the entry made one line above. The pushed-out mixer stays connected to the timeline,
  // so it is a separate case for the cleanup checked below.
  timeline->addMixer("n", named);
  timeline->attachAddObserver(&first);
  auto copy = sharedClone(*timeline);
  auto const copiedVisual = copy->visualMixer();

  // These pointers are the last owners, so both timelines are destroyed here. The mixers live on
  // through the local variables. From this line the fixture member is empty and must not be used.
  timeline.reset();
  copy.reset();

  // Each mixer takes a track and a media without telling a timeline that is gone.
  for (std::shared_ptr<Mixer> const& mixer :
       std::vector<std::shared_ptr<Mixer>>{visual, audio, replaced, named, copiedVisual}) {
    EXPECT_TRUE(std::as_const(*mixer).parentTimeline().expired());
  }
  visual->addTrack(VisualTrack::create(project), -1);
  std::static_pointer_cast<VisualTrack>(visual->trackAtIndex(0))->addMedia(box(10), 0);
  audio->addTrack(AudioTrack::create(project), -1);
  replaced->addTrack(GenericTrack::create(project), -1);
  named->addTrack(GenericTrack::create(project), -1);
  copiedVisual->addTrack(VisualTrack::create(project), -1);
  // The recorder was still attached when the timeline died. An empty log shows that none of the
  // five mixers passed on a message afterwards.
  EXPECT_TRUE(log.empty());
}

// ---- Attributes, parameters, time and XML

TEST_F(TimelineTest, ANewTimelineWritesItsFrameCaptionStyleAndCameraButNoTextParameters) {
  // Ids are given out in the order of writing, starting at 1, so an element added or moved in the
  // output shifts every id after it in this text. The default camera can be read off here: the eye
  // at (0, 0, 3000) looks at the origin, with the y axis up.
  EXPECT_EQ(
      writeXml(*timeline),
      "<Timeline id=\"1\"  >\n"
      " <Attributes>\n"
      "  <Attribute id=\"2\" value=\"0\" name=\"width\"/>\n"
      "  <Attribute id=\"3\" value=\"0\" name=\"height\"/>\n"
      "  <Attribute id=\"4\" value=\"(0,0,0,255)\" name=\"backgroundColor\"/>\n"
      " </Attributes>\n"
      " <CaptionAttributes id=\"5\"  >\n"
      "  <Attribute id=\"6\" value=\"1\" name=\"captionsEnabled\"/>\n"
      "  <Attribute id=\"7\" value=\"Arial\" name=\"captionsFontName\"/>\n"
      "  <Attribute id=\"8\" value=\"32\" name=\"captionsFontSize\"/>\n"
      "  <Attribute id=\"9\" value=\"(0,0,0,255)\" name=\"captionsBackgroundColor\"/>\n"
      "  <Attribute id=\"10\" value=\"(255,255,255,255)\" name=\"captionsForegroundColor\"/>\n"
      "  <Attribute id=\"11\" value=\"en\" name=\"lang\"/>\n"
      "  <Attribute id=\"12\" value=\"0\" name=\"captionsAlignment\"/>\n"
      "  <Attribute id=\"13\" value=\"1\" name=\"captionsDefaultFontSize\"/>\n"
      "  <Attribute id=\"14\" value=\"0.5\" name=\"captionsOpacity\"/>\n"
      "  <Attribute id=\"15\" value=\"1\" name=\"captionsBackgroundEnabled\"/>\n"
      "  <Attribute id=\"16\" value=\"1\" name=\"captionsBackgroundOnlyAroundText\"/>\n"
      " </CaptionAttributes>\n"
      " <Parameters>\n"
      "  <VectorParam id=\"17\"  name=\"eyePosition\">\n"
      "   <InterpolatingParam id=\"18\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"19\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"20\" interp=\"linr\" value=\"3000\"  />\n"
      "  </VectorParam>\n"
      "  <VectorParam id=\"21\"  name=\"eyeLookAtPosition\">\n"
      "   <InterpolatingParam id=\"22\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"23\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"24\" interp=\"linr\" value=\"0\"  />\n"
      "  </VectorParam>\n"
      "  <VectorParam id=\"25\"  name=\"eyeUpVector\">\n"
      "   <InterpolatingParam id=\"26\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"27\" interp=\"linr\" value=\"1\"  />\n"
      "   <InterpolatingParam id=\"28\" interp=\"linr\" value=\"0\"  />\n"
      "  </VectorParam>\n"
      "  <InterpolatingParam id=\"29\" interp=\"linr\" value=\"0\"  name=\"fov\"/>\n"
      "  <InterpolatingParam id=\"30\" interp=\"linr\" value=\"1.5\"  name=\"nearClipDistance\"/>\n"
      "  <InterpolatingParam id=\"31\" interp=\"linr\" value=\"6000\"  name=\"farClipDistance\"/>\n"
      " </Parameters>\n"
      "</Timeline>\n");
}

TEST_F(TimelineTest, WritesItsMixersInOrderWithEscapedNamesThenTheStyleParametersAndMetadata) {
  // The mixers are added in nearly the reverse of the order in which they are written: visual,
  // audio, then the named ones with \"a\" before \"b\". This ascending order is the opposite of
  // what mixerNames returns.
  timeline->addMixer("b", GenericMixer::create(project));
  timeline->addMixer("a \"&<", GenericMixer::create(project));
  timeline->newAudioMixer(44100, 16, 2);
  timeline->newVisualMixer(640, 480);
  // A keyframe is what brings this parameter into the output; without one it is left out, as in
  // the test above. The marker parameter gets a keyframe too and is still absent from the expected
  // text.
  timeline->toc()->setKeyFrame(RationalTime(0), std::string("Intro"), RationalTime(0));
  timeline->markerParam()->setKeyFrame(RationalTime(5), std::string("never written"),
                                       RationalTime(0));
  timeline->addMetaData("author", "Ann & Bo");
  // The frame is written once, under the timeline, and the attribute list of the visual mixer is
  // empty although it shares the width and height. The helper text for the transformer starts at
  // id 6, and the audio mixer continues at 26, so it takes up ids 6 to 25.
  EXPECT_EQ(
      writeXml(*timeline),
      "<Timeline id=\"1\"  >\n"
      " <Attributes>\n"
      "  <Attribute id=\"2\" value=\"640\" name=\"width\"/>\n"
      "  <Attribute id=\"3\" value=\"480\" name=\"height\"/>\n"
      "  <Attribute id=\"4\" value=\"(0,0,0,255)\" name=\"backgroundColor\"/>\n"
      " </Attributes>\n"
      "  <VisualMixer id=\"5\"  >\n"
      "   <Parameters>\n"
      "   </Parameters>\n"
      "   <Attributes>\n"
      "   </Attributes>\n"
      "   <Tracks>\n"
      "   </Tracks>\n" +
          freshTransformerXml(6, 3) +
          "  </VisualMixer>\n"
          "  <AudioMixer id=\"26\"  >\n"
          "   <Attributes>\n"
          "    <Attribute id=\"27\" value=\"44100\" name=\"sampleRate\"/>\n"
          "    <Attribute id=\"28\" value=\"16\" name=\"bitDepth\"/>\n"
          "    <Attribute id=\"29\" value=\"2\" name=\"numChannels\"/>\n"
          "   </Attributes>\n"
          "   <Tracks>\n"
          "   </Tracks>\n"
          "  </AudioMixer>\n"
          "  <GenericMixer id=\"30\"  name=\"a &quot;&amp;&lt;\">\n"
          "   <Tracks>\n"
          "   </Tracks>\n"
          "  </GenericMixer>\n"
          "  <GenericMixer id=\"31\"  name=\"b\">\n"
          "   <Tracks>\n"
          "   </Tracks>\n"
          "  </GenericMixer>\n"
          " <CaptionAttributes id=\"32\"  >\n"
          "  <Attribute id=\"33\" value=\"1\" name=\"captionsEnabled\"/>\n"
          "  <Attribute id=\"34\" value=\"Arial\" name=\"captionsFontName\"/>\n"
          "  <Attribute id=\"35\" value=\"32\" name=\"captionsFontSize\"/>\n"
          "  <Attribute id=\"36\" value=\"(0,0,0,255)\" name=\"captionsBackgroundColor\"/>\n"
          "  <Attribute id=\"37\" value=\"(255,255,255,255)\" name=\"captionsForegroundColor\"/>\n"
          "  <Attribute id=\"38\" value=\"en\" name=\"lang\"/>\n"
          "  <Attribute id=\"39\" value=\"0\" name=\"captionsAlignment\"/>\n"
          "  <Attribute id=\"40\" value=\"1\" name=\"captionsDefaultFontSize\"/>\n"
          "  <Attribute id=\"41\" value=\"0.5\" name=\"captionsOpacity\"/>\n"
          "  <Attribute id=\"42\" value=\"1\" name=\"captionsBackgroundEnabled\"/>\n"
          "  <Attribute id=\"43\" value=\"1\" name=\"captionsBackgroundOnlyAroundText\"/>\n"
          " </CaptionAttributes>\n"
          " <Parameters>\n"
          "  <VectorParam id=\"44\"  name=\"eyePosition\">\n"
          "   <InterpolatingParam id=\"45\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"46\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"47\" interp=\"linr\" value=\"3000\"  />\n"
          "  </VectorParam>\n"
          "  <VectorParam id=\"48\"  name=\"eyeLookAtPosition\">\n"
          "   <InterpolatingParam id=\"49\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"50\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"51\" interp=\"linr\" value=\"0\"  />\n"
          "  </VectorParam>\n"
          "  <VectorParam id=\"52\"  name=\"eyeUpVector\">\n"
          "   <InterpolatingParam id=\"53\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"54\" interp=\"linr\" value=\"1\"  />\n"
          "   <InterpolatingParam id=\"55\" interp=\"linr\" value=\"0\"  />\n"
          "  </VectorParam>\n"
          "  <InterpolatingParam id=\"56\" interp=\"linr\" value=\"0\"  name=\"fov\"/>\n"
          "  <InterpolatingParam id=\"57\" interp=\"linr\" value=\"1.5\"  "
          "name=\"nearClipDistance\"/>\n"
          "  <InterpolatingParam id=\"58\" interp=\"linr\" value=\"6000\"  "
          "name=\"farClipDistance\"/>\n"
          "  <Parameter id=\"59\"  name=\"toc\">\n"
          "   <Keyframes>\n"
          "   <Keyframe id=\"60\"  time=\"0/1\" value=\"Intro\" leadInLength=\"0/1\" />\n"
          "   </Keyframes>\n"
          "  </Parameter>\n"
          " </Parameters>\n"
          " <MetaData>\n"
          "  <entry key=\"author\" val=\"Ann &amp; Bo\"/>\n"
          " </MetaData>\n"
          "</Timeline>\n");
}

TEST_F(TimelineTest, SpansItsVisualAndAudioMixersFromTheStartAndEveryMixerToTheEnd) {
  // The clips have length 10, so these mixers cover 100 to 110 and -50 to -40.
  timeline->addMixer("late", mixerWithClipAt(100));
  timeline->addMixer("early", mixerWithClipAt(-50));
  // Named mixers are not considered at the start.
  EXPECT_EQ(timeline->startTime(), 0);
  // The end does take named mixers into account: the late clip ends at 110. With the start at 0
  // this gives a duration of 110, even though the early clip lies before the start.
  EXPECT_EQ(timeline->endTime(), 110);
  EXPECT_EQ(timeline->duration(), 110);
  EXPECT_EQ(timeline->timeRange(), Range<OrvTime>(0, 110));

  auto const visual = timeline->newVisualMixer(640, 480);
  // The box covers 5 to 15 and is the first content of a visual mixer, so the start moves from 0
  // to 5 and not to the smaller of the two.
  timeline->newVisualTrack(visual, -1)->addMedia(box(10), 5);
  EXPECT_EQ(timeline->startTime(), 5);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  // The transition covers 3 to 203. The start is the smaller of 5 and 3, the end is the largest of
  // 15, 203 and 110, and the duration is 203 - 3 = 200.
  timeline->newAudioTrack(audio, -1)->addMedia(AudioTransition::create(200, project), 3);
  EXPECT_EQ(timeline->startTime(), 3);
  EXPECT_EQ(timeline->endTime(), 203);
  EXPECT_EQ(timeline->duration(), 200);
}

TEST_F(TimelineTest, ItsEndIsNeverBeforeZero) {
  auto const visual = timeline->newVisualMixer(640, 480);
  timeline->newVisualTrack(visual, -1)->addMedia(box(10), -20);
  EXPECT_EQ(timeline->startTime(), -20);
  // The box covers -20 to -10, but the end is raised to 0. The duration follows from these two
  // values, 0 - (-20) = 20, and is longer than the content itself, which is 10.
  EXPECT_EQ(timeline->endTime(), 0);
  EXPECT_EQ(timeline->duration(), 20);
}

TEST_F(TimelineTest, CountsOneParameterButListsTheThreeTextParametersOnGlobalTime) {
  // The count and the vector below disagree, 1 against 3, so a loop over the parameters has to use
  // the size of the vector and not this number.
  EXPECT_EQ(timeline->numParameters(), 1);
  {
    std::unique_ptr<Parametric::ParameterVector> const parameters = timeline->parameterVector();
    // ASSERT stops the test if the size is wrong, because the lines after it index the vector
    // without a bounds check.
    ASSERT_EQ(parameters->size(), 3u);
    EXPECT_EQ((*parameters)[0], timeline->markerParam());
    EXPECT_EQ((*parameters)[1], timeline->toc());
    EXPECT_EQ((*parameters)[2], timeline->quiz());
    EXPECT_EQ((*parameters)[0]->name(), "marker");
    EXPECT_EQ((*parameters)[1]->name(), "toc");
    EXPECT_EQ((*parameters)[2]->name(), "quiz");
  }
  EXPECT_EQ(timeline->paramWithName("translation0"), nullptr);

  // Zero, a negative fraction and a small positive one all come back unchanged. The timeline is
  // the outermost level, so its own time is the global time, and the clipping variants cut off
  // nothing, not even before zero.
  for (SafeRational const time : {SafeRational(0), SafeRational(-7, 3), SafeRational(1, 1000)}) {
    EXPECT_EQ(timeline->fromGlobalToParametricTime(time), time);
    EXPECT_EQ(timeline->clippingFromGlobalToParametricTime(time), time);
    EXPECT_EQ(timeline->toParameterTime(timeline->toc(), time), RationalTime(time));
    // A null parameter is accepted here, since the conversion gives the same time whichever
    // parameter is named.
    EXPECT_EQ(timeline->fromParameterTime(nullptr, RationalTime(time)), time);
    EXPECT_EQ(timeline->parentTimeToEffectTime(time), time);
    EXPECT_EQ(timeline->parentTimeToThisTime(time), time);
    EXPECT_EQ(timeline->clippingParentTimeToThisTime(time), time);
  }
  EXPECT_EQ(timeline->rationalScalar(), SafeRational(1));
  // The call is accepted but has no effect: the parent stays null even when the timeline is
  // offered itself, which would otherwise form a cycle.
  timeline->setTimeConverterParent(timeline.get());
  EXPECT_EQ(timeline->timeConverterParent(), nullptr);
}

TEST_F(TimelineTest, AnswersWithTheCameraItSharesWithTheVisualMixerItMakes) {
  // Component 2 is z, whose default is 3000. It is set before the visual mixer exists, so the
  // comparison below also shows that the mixer takes over the changed camera and not a new default
  // one.
  timeline->eyePositionParam()->at(2)->setKeyFrameValue(RationalTime(0), 1000.0);
  TransformMatrix const view = timeline->cameraTransformAtTime(0);
  // Entry (2, 3) is the z translation. A camera matrix moves the scene by the opposite of the eye
  // position, so an eye at z = 1000 gives -1000.
  EXPECT_EQ(view(2, 3), -1000.0);
  auto const mixer = timeline->newVisualMixer(640, 480);
  Timeline const& reader = *timeline;
  EXPECT_EQ(reader.eyePositionParam(), mixer->eyePositionParam());
  EXPECT_EQ(reader.eyeLookAtPositionParam(), mixer->eyeLookAtPositionParam());
  EXPECT_EQ(reader.eyeUpVectorParam(), mixer->eyeUpVectorParam());
  EXPECT_EQ(reader.fovParam(), mixer->fovParam());
  EXPECT_EQ(reader.nearClipDistanceParam(), mixer->nearClipDistanceParam());
  EXPECT_EQ(reader.farClipDistanceParam(), mixer->farClipDistanceParam());

  // Changed through the mixer and then read through the timeline, to show that later edits are
  // shared too. It makes the camera vary over time, so the loop compares times before and at the
  // keyframe.
  mixer->eyePositionParam()->at(0)->setKeyFrame(RationalTime(10), 50.0, RationalTime(0));
  Rect<int> const viewport(0, 0, 640, 480);
  for (OrvTime const time : {0, 5, 10}) {
    EXPECT_EQ(timeline->cameraTransformAtTime(time), mixer->cameraTransformAtTime(time));
    EXPECT_EQ(timeline->cameraTransformAtTimeLH(time), mixer->cameraTransformAtTimeLH(time));
    EXPECT_EQ(timeline->projectionTransformAtTime(time, viewport),
              mixer->projectionTransformAtTime(time, viewport));
    EXPECT_EQ(timeline->projectionTransformAtTimeLH(time, viewport),
              mixer->projectionTransformAtTimeLH(time, viewport));
  }
  // Guards the loop above: if the keyframe had no effect, both sides would agree on an unmoved
  // camera and the equalities would prove little.
  EXPECT_NE(timeline->cameraTransformAtTime(10), view);
}

// ---- Copies and portions

TEST_F(TimelineTest, ASharedCloneCopiesEveryMixerAndIsTheirParent) {
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const audio = timeline->newAudioMixer(44100, 16, 2);
  timeline->newVisualTrack(visual, -1)->addMedia(box(10), 0);
  timeline->addMixer("b", mixerWithClipAt(0));
  timeline->addMixer("a", mixerWithClipAt(20));
  // The three text parameters get keyframes at different times and with different texts, so a copy
  // that mixed them up would be noticed.
  timeline->markerParam()->setKeyFrame(RationalTime(3), std::string("m"), RationalTime(0));
  timeline->toc()->setKeyFrame(RationalTime(4), std::string("t"), RationalTime(0));
  timeline->quiz()->setKeyFrame(RationalTime(5), std::string("q"), RationalTime(0));
  timeline->addMetaData("note", "kept");
  // The const getter returns an attribute that cannot be written through, so the constness is cast
  // away to give the original a colour that differs from the default black.
  std::const_pointer_cast<Attribute<Color>>(std::as_const(*timeline).backgroundColor())
      ->setValue(Color(1, 2, 3, 4));
  timeline->attachAddObserver(&first);

  // sharedClone is more than clone: after it the named mixers are present and every copied mixer
  // has the copy as its parent. The test after this one shows the state in between.
  std::shared_ptr<Timeline> const copy = sharedClone(*timeline);

  auto const copiedVisual = copy->visualMixer();
  auto const copiedAudio = copy->audioMixer();
  ASSERT_NE(copiedVisual, nullptr);
  ASSERT_NE(copiedAudio, nullptr);
  EXPECT_NE(copiedVisual, visual);
  EXPECT_NE(copiedAudio, audio);
  EXPECT_EQ(copiedVisual->numTracks(), 1);
  EXPECT_EQ(copy->mixerNames(), (std::vector<std::string>{"b", "a"}));
  EXPECT_NE(copy->mixer("a"), timeline->mixer("a"));
  EXPECT_EQ(copy->mixer("a")->numTracks(), 1);
  for (std::shared_ptr<Mixer> const& mixer :
       {std::shared_ptr<Mixer>(copiedVisual), std::shared_ptr<Mixer>(copiedAudio), copy->mixer("a"),
        copy->mixer("b")}) {
    EXPECT_EQ(std::as_const(*mixer).parentTimeline().lock(), copy);
  }
  EXPECT_EQ(std::as_const(*visual).parentTimeline().lock(), timeline);
  // One track on the visual mixer, none on the audio mixer and one on each named mixer make 3 in
  // both timelines.
  EXPECT_EQ(timeline->numTracks(), 3);
  EXPECT_EQ(copy->numTracks(), 3);

  // The frame is the copied visual mixer's; the camera is a copy of its own.
  EXPECT_EQ(copy->attributeWidth(), copiedVisual->attributeWidth());
  EXPECT_NE(copy->attributeWidth(), timeline->attributeWidth());
  copy->attributeWidth()->setValue(320);
  EXPECT_EQ(std::as_const(*timeline).attributeWidth()->value(), 640.0F);
  EXPECT_NE(copy->eyePositionParam(), timeline->eyePositionParam());
  // The frame and the camera behave differently in a copy. A timeline shares its camera with a
  // visual mixer it made, but after cloning the timeline and its mixer each have separate camera
  // parameters, so a change to one no longer moves the other.
  EXPECT_NE(copy->eyePositionParam(), copiedVisual->eyePositionParam());
  EXPECT_EQ(std::as_const(*copy).backgroundColor()->value(), Color(1, 2, 3, 4));
  EXPECT_NE(std::as_const(*copy).backgroundColor(), std::as_const(*timeline).backgroundColor());
  EXPECT_NE(std::as_const(*copy).captionAttributes(), std::as_const(*timeline).captionAttributes());
  EXPECT_EQ(copy->metaDataValue("note"), "kept");

  // The text parameters are new objects with the same keyframes.
  EXPECT_NE(copy->markerParam(), timeline->markerParam());
  EXPECT_NE(copy->toc(), timeline->toc());
  EXPECT_NE(copy->quiz(), timeline->quiz());
  EXPECT_EQ(copy->markerParam()->valueAtTime(RationalTime(3)), "m");
  EXPECT_EQ(*copy->toc()->keyFrameTimes(), std::vector<RationalTime>{RationalTime(4)});
  // The only keyframe lies at 5, and its text still holds at 9: a text value stays in force after
  // the last keyframe.
  EXPECT_EQ(copy->quiz()->valueAtTime(RationalTime(9)), "q");

  // The copy watches its own mixers and has observers of its own.
  std::vector<TimelineMessage> copyLog;
  TimelineAddRecorder copyRecorder("copy", copyLog);
  copy->attachAddObserver(&copyRecorder);
  auto const sound = AudioTrack::create(project);
  copiedAudio->addTrack(sound, -1);
  EXPECT_EQ(copyLog, (std::vector<TimelineMessage>{copyRecorder.message(
                         "addTrack", copy.get(), copiedAudio.get(), sound.get())}));
  // This recorder is attached to the original. Its empty log shows that observers are not copied
  // and that the copied mixers do not report to the original timeline.
  EXPECT_TRUE(log.empty());
}

TEST_F(TimelineTest, ACopyBeforeItsSetupHasNoNamedMixersAndNoParentOnItsMixers) {
  timeline->newVisualMixer(640, 480);
  timeline->addMixer("n", GenericMixer::create(project));
  // Plain clone gives an object that is only partly set up: the unnamed mixers are copied and
  // share their frame with it, but named mixers and parent links are still missing. Use
  // sharedClone where a complete timeline is needed.
  std::unique_ptr<Timeline> const incomplete(timeline->clone());
  EXPECT_TRUE(incomplete->mixerNames().empty());
  ASSERT_NE(incomplete->visualMixer(), nullptr);
  EXPECT_TRUE(std::as_const(*incomplete->visualMixer()).parentTimeline().expired());
  EXPECT_EQ(incomplete->attributeWidth(), incomplete->visualMixer()->attributeWidth());
}

// A composition with links across mixers: a visual mixer with two tracks, an audio mixer with
// two tracks (the first linked to the visual mixer's first), and two named mixers.
class TimelinePortionTest : public TimelineTest {
 protected:
  // The body runs after all member initializers below, so the mixers, the tracks and the two clips
  // on upper and lower already exist. Four tracks belong to the visual and audio mixers, two to
  // the first named mixer and one to the second, 7 in all.
  TimelinePortionTest() {
    pictures->addMedia(title, 0);
    overlays->addMedia(overlay, 10);
    linkedSound->addMedia(voice, 0);
    // The only link in the composition, and it crosses from the visual to the audio mixer. The
    // portion tests depend on it to see whether a linked partner is brought along.
    title->joinLinkGroup(voice);
    loneSound->addMedia(music, 0);
    fx->addTrack(upper, -1);
    fx->addTrack(lower, -1);
    timeline->addMixer("fx", fx);
    // No portion test asks for this mixer, so it must be missing from every portion.
    timeline->addMixer("z", mixerWithClipAt(0));
  }

  // The base fixture is complete before these initializers run, so its timeline can be used. The
  // order of the members matters: a mixer has to precede its tracks, and a track the clip that is
  // placed on it.
  std::shared_ptr<VisualMixer> visual = timeline->newVisualMixer(640, 480);
  std::shared_ptr<AudioMixer> audio = timeline->newAudioMixer(44100, 16, 2);
  std::shared_ptr<VisualTrack> pictures = timeline->newVisualTrack(visual, -1);
  std::shared_ptr<VisualTrack> overlays = timeline->newVisualTrack(visual, -1);
  std::shared_ptr<AudioTrack> linkedSound = timeline->newAudioTrack(audio, -1);
  std::shared_ptr<AudioTrack> loneSound = timeline->newAudioTrack(audio, -1);
  std::shared_ptr<TextBox> title = box(40);
  std::shared_ptr<TextBox> overlay = box(10);
  std::shared_ptr<AudioTransition> voice = AudioTransition::create(40, project);
  std::shared_ptr<AudioTransition> music = AudioTransition::create(40, project);
  std::shared_ptr<GenericMixer> fx = GenericMixer::create(project);
  std::shared_ptr<GenericTrack> upper = GenericTrack::create(project);
  std::shared_ptr<GenericTrack> lower = GenericTrack::create(project);
  std::shared_ptr<FakeClip> high = placed(upper, 0, 40);
  std::shared_ptr<FakeClip> low = placed(lower, 0, 40);
};

TEST_F(TimelinePortionTest, ARangeCopyFollowsLinksIntoOtherMixersAndLeavesOutMixersWithoutTracks) {
  Timeline::CopyMap copies;
  // Only the pictures track is named. The voice on the linked sound track comes along through its
  // link to the title, while the overlay is left out although it starts inside the range, because
  // its track was not chosen.
  std::shared_ptr<Timeline> const portion =
      timeline->copyPortion(Range<OrvTime>(10, 20), {pictures}, &copies);

  ASSERT_EQ(copies.size(), 2u);
  std::shared_ptr<Media> const titleCopy = copies.at(title);
  std::shared_ptr<Media> const voiceCopy = copies.at(voice);
  // Both copies are cut from (0, 40) to (10, 20). They keep their place in time and are not moved
  // to the start of the new timeline.
  EXPECT_EQ(titleCopy->trackRange(), Range<OrvTime>(10, 20));
  EXPECT_EQ(voiceCopy->trackRange(), Range<OrvTime>(10, 20));
  // The link joins the two copies with each other, so editing the portion does not reach back to
  // the originals.
  EXPECT_TRUE(titleCopy->isLinked(voiceCopy));
  EXPECT_TRUE(voiceCopy->isLinked(titleCopy));

  auto const portionVisual = portion->visualMixer();
  auto const portionAudio = portion->audioMixer();
  ASSERT_NE(portionVisual, nullptr);
  ASSERT_NE(portionAudio, nullptr);
  // Tracks that received nothing are dropped from the kept mixers, so each copy sits at index 0.
  // Named mixers left without tracks disappear altogether.
  ASSERT_EQ(portionVisual->numTracks(), 1);
  ASSERT_EQ(portionAudio->numTracks(), 1);
  EXPECT_EQ(titleCopy->parentTrack().lock(), portionVisual->trackAtIndex(0));
  EXPECT_EQ(voiceCopy->parentTrack().lock(), portionAudio->trackAtIndex(0));
  EXPECT_EQ(std::as_const(*portionVisual).parentTimeline().lock(), portion);
  EXPECT_EQ(std::as_const(*portionAudio).parentTimeline().lock(), portion);
  EXPECT_TRUE(portion->mixerNames().empty());
  EXPECT_EQ(portion->attributeWidth(), portionVisual->attributeWidth());
  EXPECT_EQ(portion->attributeWidth()->value(), 640.0F);
  // The portion belongs to the same project as its source and is therefore guarded by the same
  // lock.
  EXPECT_EQ(portion->projectMutex().lock(), project);

  // The copied timeline did not change.
  EXPECT_EQ(timeline->numTracks(), 7);
  EXPECT_EQ(title->trackRange(), Range<OrvTime>(0, 40));
  EXPECT_EQ(std::as_const(*visual).parentTimeline().lock(), timeline);
}

TEST_F(TimelinePortionTest, ARangeCopyOfOtherTracksKeepsOnlyTheirMixers) {
  // The music has no link, so nothing is pulled in from other mixers. The map of copies is
  // optional: null is accepted when the caller does not need to find the copies.
  std::shared_ptr<Timeline> const sound =
      timeline->copyPortion(Range<OrvTime>(0, 100), {loneSound}, nullptr);
  EXPECT_EQ(sound->visualMixer(), nullptr);
  ASSERT_NE(sound->audioMixer(), nullptr);
  EXPECT_EQ(sound->audioMixer()->numTracks(), 1);
  EXPECT_TRUE(sound->mixerNames().empty());
  // The frame of the shared clone stays.
  EXPECT_EQ(std::as_const(*sound).attributeHeight()->value(), 480.0F);
  EXPECT_NE(sound->attributeHeight(), timeline->attributeHeight());

  Timeline::CopyMap copies;
  std::shared_ptr<Timeline> const named =
      timeline->copyPortion(Range<OrvTime>(0, 100), {lower}, &copies);
  EXPECT_EQ(named->visualMixer(), nullptr);
  EXPECT_EQ(named->audioMixer(), nullptr);
  EXPECT_EQ(named->mixerNames(), (std::vector<std::string>{"fx"}));
  ASSERT_EQ(named->mixer("fx")->numTracks(), 1);
  // The low clip was on track 1 of its mixer. The upper track is dropped, so the copy is found on
  // track 0; indexes of the source must not be used on a portion.
  EXPECT_EQ(copies.at(low)->parentTrack().lock(), named->mixer("fx")->trackAtIndex(0));
  EXPECT_EQ(std::as_const(*named->mixer("fx")).parentTimeline().lock(), named);
  EXPECT_EQ(named->numTracks(), 1);
}

TEST_F(TimelinePortionTest, AMediaCopyPutsEachMediaOnTheCopyOfItsTrackInTrackOrder) {
  Timeline::CopyMap copies;
  // The media are passed in a scrambled order on purpose. The tracks of the portion follow the
  // order in the source, so the title is on track 0 and the overlay on track 1 although the
  // overlay comes earlier in the list.
  std::shared_ptr<Timeline> const portion =
      timeline->copyPortion({low, overlay, voice, high, title}, &copies);

  EXPECT_EQ(copies.size(), 5u);
  for (std::shared_ptr<Media const> const& media :
       std::vector<std::shared_ptr<Media const>>{low, overlay, voice, high, title}) {
    EXPECT_TRUE(copies.contains(media));
  }
  auto const portionVisual = portion->visualMixer();
  ASSERT_EQ(portionVisual->numTracks(), 2);
  EXPECT_EQ(copies.at(title)->parentTrack().lock(), portionVisual->trackAtIndex(0));
  EXPECT_EQ(copies.at(overlay)->parentTrack().lock(), portionVisual->trackAtIndex(1));
  // Only the linked sound track is kept, because the music was not in the list.
  EXPECT_EQ(portion->audioMixer()->numTracks(), 1);
  EXPECT_TRUE(copies.at(title)->isLinked(copies.at(voice)));
  EXPECT_EQ(portion->mixerNames(), (std::vector<std::string>{"fx"}));
  auto const portionFx = portion->mixer("fx");
  ASSERT_EQ(portionFx->numTracks(), 2);
  EXPECT_EQ(copies.at(high)->parentTrack().lock(), portionFx->trackAtIndex(0));
  EXPECT_EQ(copies.at(low)->parentTrack().lock(), portionFx->trackAtIndex(1));

  // The overlay has no link and is alone on its track, so the result is reduced to that one track,
  // without audio or named mixers.
  std::shared_ptr<Timeline> const alone = timeline->copyPortion({overlay}, nullptr);
  EXPECT_EQ(alone->numTracks(), 1);
  EXPECT_EQ(alone->audioMixer(), nullptr);
  EXPECT_TRUE(alone->mixerNames().empty());
}

TEST_F(TimelinePortionTest, AMediaCopyRefusesAnEmptyMediaBeforeCopyingAnything) {
  // The valid title comes before the empty entry. If the media were checked one at a time while
  // copying, the title would already be in the map when the error is thrown; the empty map at the
  // end rules that out.
  std::vector<std::shared_ptr<Media const>> const withEmpty{title, nullptr};
  Timeline::CopyMap copies;
  // The same rule holds at three levels, for the timeline, a mixer and a track, with the same type
  // and message. A caller can therefore handle an empty media in one way wherever it is refused.
  std::vector<std::function<void()>> const copying{
      [&] { timeline->copyPortion(withEmpty, &copies); },
      [&] { visual->copyMixerPortion(withEmpty, &copies); },
      [&] { pictures->copyPortion(withEmpty, &copies); }};
  for (auto const& copy : copying) {
    EXPECT_EQ(testing::exactRefusal<OrvantaException>(copy), "attempting to use a null media");
  }
  EXPECT_TRUE(copies.empty());
  // A question about an empty media is answered with false and does not throw, unlike the copying
  // calls above.
  EXPECT_FALSE(pictures->hasMedia(nullptr));
}

// ---- Queries

TEST_F(TimelinePortionTest, ListsItsMediaMixerByMixerTrackByTrackInStartOrder) {
  Timeline const& reader = *timeline;
  EXPECT_EQ(reader.numTracks(), 7);
  // The order is visual mixer, audio mixer, then the named mixers by ascending name, and inside a
  // mixer track by track. The clip of the last mixer was made by a helper and has no member, so it
  // is fetched from the mixer.
  EXPECT_EQ(
      addressesOf(*reader.allMedias()),
      (std::vector<Media const*>{title.get(), overlay.get(), voice.get(), music.get(), high.get(),
                                 low.get(), timeline->mixer("z")->allMedias()->front().get()}));
  // At a start a media is shown; at an end it is not.
  EXPECT_EQ(addressesOf(*reader.allMediasAtTime(10)),
            (std::vector<Media const*>{title.get(), overlay.get(), voice.get(), music.get(),
                                       high.get(), low.get()}));
  EXPECT_EQ(addressesOf(*reader.allMediasAtTime(40)), std::vector<Media const*>{});
  EXPECT_EQ(addressesOf(*reader.allMediasAtTime(0)),
            (std::vector<Media const*>{title.get(), voice.get(), music.get(), high.get(), low.get(),
                                       timeline->mixer("z")->allMedias()->front().get()}));
}

TEST_F(TimelineTest, FindsTheMediaOfASourceMixerByMixer) {
  // Both ints hold 0, so nothing can tell them apart but their being two different objects. The
  // two sources made from them must count as different.
  int const shownTag = 0;
  int const otherTag = 0;
  auto const shown = sourceAt(shownTag);
  auto const inB = std::make_shared<SourcedClip>(project, shown.get());
  auto const inA = std::make_shared<SourcedClip>(project, shown.get());
  auto const unrelated = std::make_shared<SourcedClip>(project, sourceAt(otherTag).get());
  auto const b = GenericMixer::create(project);
  auto const a = GenericMixer::create(project);
  // Added as \"b\" then \"a\", but the result lists the clip from \"a\" first: the search follows
  // the names and not the order of adding or the start times, since that clip starts at 20 and the
  // other at 0.
  timeline->addMixer("b", b);
  timeline->addMixer("a", a);
  timeline->newTrack(b, -1)->addMedia(inB, 0);
  auto const aTrack = timeline->newTrack(a, -1);
  aTrack->addMedia(unrelated, 0);
  aTrack->addMedia(inA, 20);

  EXPECT_TRUE(timeline->hasInstanceOf(shown));
  EXPECT_EQ(addressesOf(*timeline->instancesOf(shown)),
            (std::vector<Media const*>{inA.get(), inB.get()}));
  EXPECT_FALSE(timeline->hasInstanceOf(nullptr));
  EXPECT_TRUE(timeline->instancesOf(nullptr)->empty());
}

TEST_F(TimelineTest, ItsMediaListKeepsTheProjectReadable) {
  auto const visual = timeline->newVisualMixer(640, 480);
  timeline->newVisualTrack(visual, -1)->addMedia(box(10), 0);
  {
    // The returned list blocks writers for as long as it exists. Asking for the write lock in the
    // same thread then throws instead of waiting, so code that reads the media and then edits must
    // let go of the list first.
    auto const medias = std::as_const(*timeline).allMedias();
    EXPECT_EQ(medias->size(), 1u);
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // Outside the block the list is destroyed and the lock can be taken without an exception.
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

// ---- The timeline as the frame of the slides and as what a media observer watches

TEST_F(TimelineTest, AMixerSlideMeasuresTheTimelinesFrame) {
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const title = box(100);
  timeline->newVisualTrack(visual, -1)->addMedia(title, 0);
  AuxEdgeModInfo info;
  info.setTimeline(timeline).setVisualMedia(title);
  MixerXSlideInFunc slide;
  slide.setAuxInfo(info);

  // Half the frame and half the media to the left: −640/2 − 200/2.
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), -420.0);
  // Shows that the slide reads the width at each call and does not keep the earlier one: -1000/2 -
  // 200/2 = -600. Setting it on the mixer is enough, because the timeline shares the attribute.
  visual->attributeWidth()->setValue(1000);
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), -600.0);
  // At the other end of the slide the result is the second argument itself, 12, without any offset
  // from the frame or the media.
  EXPECT_DOUBLE_EQ(slide.execute(1, 12.0), 12.0);
}

TEST_F(TimelineTest, AMediaObserverFollowsTheTimelinesVisualMixer) {
  // Created before there is a visual mixer, so the observer has to pick up the mixer when it
  // appears later and not only look once at construction.
  MediaObserver observer(timeline);
  UpdateCounter heard;
  observer.attach(&heard);

  auto const visual = timeline->newVisualMixer(640, 480);
  auto const track = timeline->newVisualTrack(visual, -1);
  track->addMedia(box(10), 0);
  track->addEffect(std::make_shared<FakeEffect>("Glow", project));
  // Four edits follow the attach, the mixer, the track, the media and the effect, but only 2
  // updates are heard.
  EXPECT_EQ(heard.count(), 2);
  observer.detach(&heard);
}

// Readers holding the project's read lock see the timeline of one moment while a writer, under
// the write lock, adds and removes tracks with a media each.
TEST_F(TimelineTest, ReadersSeeWholeChangesOfAWriter) {
  constexpr int kReaders = 4;
  constexpr int kRounds = 40;
  auto const named = GenericMixer::create(project);
  timeline->addMixer("n", named);
  timeline->newVisualMixer(640, 480);

  // Holds all threads back until every one has been created, so the writer does not finish its
  // rounds before the readers begin. It is declared outside the block and thus outlives the
  // threads that wait on it.
  Signal go;
  {
    // A jthread joins when it is destroyed, so leaving the block waits for the writer and all
    // readers, and the final count below is read without a lock after they have ended.
    std::vector<std::jthread> threads;
    threads.emplace_back([&] {
      EXPECT_TRUE(go.wait());
      for (int round = 0; round < kRounds; ++round) {
        // One write lock covers both making the track and placing its clip. If it were released in
        // between, a reader could find a track without a clip, and the comparison of counts below
        // would fail.
        ReadWriteMutex::ScopedWriteLock lock(*project->mutex());
        // Rounds 2, 5, 8 and so on remove a track and the others add one. Two additions always
        // come before the first removal, so index 0 exists whenever it is removed.
        if (round % 3 == 2) {
          timeline->removeTrack(named, named->trackAtIndex(0));
        } else {
          placed(timeline->newTrack(named, -1), 0, 10);
        }
      }
    });
    for (int i = 0; i < kReaders; ++i) {
      threads.emplace_back([&] {
        EXPECT_TRUE(go.wait());
        for (int round = 0; round < kRounds; ++round) {
          // Taken anew in each round, so the writer gets a chance between rounds. Everything read
          // in one round belongs to the same state, which is why the first count can serve as the
          // measure for the rest.
          ReadWriteMutex::ScopedReadLock lock(*project->mutex());
          Timeline const& reader = *timeline;
          int const tracks = reader.numTracks();
          EXPECT_EQ(static_cast<int>(reader.allMedias()->size()), tracks);
          // Each clip covers 0 to 10, so time 5 lies inside all of them and the number shown
          // equals the number of tracks. The visual mixer stays empty and adds nothing to either
          // side.
          EXPECT_EQ(static_cast<int>(reader.allMediasAtTime(5)->size()), tracks);
          EXPECT_EQ(reader.endTime(), tracks > 0 ? 10 : 0);
          std::ostringstream xml;
          // The text is not checked; the point is that writing and cloning can run in several
          // readers at once while the writer waits for the lock.
          reader.toXML(xml);
          std::unique_ptr<Timeline> const copy(reader.clone());
          EXPECT_EQ(copy->numTracks(), 0);  // named mixers come with the setup
        }
      });
    }
    // Has to stay inside the block. After it, the threads would be joined before the signal is
    // given, while they are still waiting for it.
    go.set();
  }
  // Two additions for each removal.
  EXPECT_EQ(timeline->numTracks(), kRounds - 2 * (kRounds / 3));
}

TEST(TimelineSources, ListsEachSourceOnceInOrderOfFirstUse) {
  auto const project = std::make_shared<FakeProject>();
  auto const a = testing::statsSource(
      project, {testing::videoTrack({0, 900}), testing::audioTrack({0, 900}, 2)}, "a.avi");
  auto const b = testing::statsSource(project, {testing::videoTrack({0, 900})}, "b.avi");
  auto const timeline = Timeline::create(project);
  auto const visual = timeline->newVisualTrack(timeline->newVisualMixer(640, 480), -1);
  auto const sound = timeline->newAudioTrack(timeline->newAudioMixer(48000, 16, 2), -1);
  visual->addMedia(std::shared_ptr<Media>(StandardVMFile::create({0, 100}, project, b, 0)), 0);
  // A text box comes from no source. It stands between the videos to show that the listing passes
  // over it without leaving a gap or an empty entry.
  visual->addMedia(std::make_shared<TextBox>("text", 100, 320, 240, project), 100);
  visual->addMedia(std::shared_ptr<Media>(StandardVMFile::create({0, 100}, project, a, 0)), 200);
  visual->addMedia(std::shared_ptr<Media>(StandardVMFile::create({0, 100}, project, b, 0)), 300);
  sound->addMedia(std::make_shared<AMFile>(Range<OrvTime>(0, 100), project, a, 1, 0), 0);
  // Source b comes first because it is used at 0, then a at 200. The second use of b at 300 and
  // the sound taken from a on the audio mixer add nothing, since both are already listed.
  EXPECT_EQ(*std::as_const(*timeline).allSources(),
            (Timeline::SourceList{std::shared_ptr<Source const>(b), a}));
}

TEST(TimelineSources, ListsTheSourcesOfTheMediaInsideGroupsInTheirPlace) {
  // On a named mixer: a group holding a video of `a` and a group holding a video of `c`, then a
  // video of `b` and another of `a`.
  auto const project = std::make_shared<FakeProject>();
  auto const a = testing::statsSource(project, {testing::videoTrack({0, 900})}, "a.avi");
  auto const b = testing::statsSource(project, {testing::videoTrack({0, 900})}, "b.avi");
  auto const c = testing::statsSource(project, {testing::videoTrack({0, 900})}, "c.avi");
  // Captures the project by reference, so it may only be called while this test runs. Each call
  // makes a new media, so using a twice gives two media with one source.
  auto const video = [&](std::shared_ptr<Source const> const& source) {
    return std::shared_ptr<Media>(StandardVMFile::create({0, 100}, project, source, 0));
  };
  auto const timeline = Timeline::create(project);
  auto const mixer = GenericMixer::create(project);
  timeline->addMixer("main", mixer);
  auto const track = timeline->newTrack(mixer, -1);
  auto const outer = Group::create(Range<OrvTime>(0, 100), project);
  auto const inner = Group::create(Range<OrvTime>(0, 100), project);
  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(video(a), 0);
  // Puts a group inside a group, so the video of c lies two levels deep. It is added to the inner
  // group only afterwards, and is found all the same, because the content is looked up when the
  // sources are listed.
  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 0);
  inner->mixer()->newTrack<GenericTrack>(-1)->addMedia(video(c), 0);
  track->addMedia(outer, 0);
  track->addMedia(video(b), 100);
  track->addMedia(video(a), 200);

  // The group starts first, so its content comes first: a from its first track, then c from the
  // inner group on its second. Next is b at 100; the a at 200 is a repeat.
  EXPECT_EQ(*std::as_const(*timeline).allSources(),
            (Timeline::SourceList{std::shared_ptr<Source const>(a), c, b}));
  // The three are the outer group, the video of b and the second video of a. allSources looks into
  // groups while allMedias does not, so the two cannot be matched entry by entry.
  EXPECT_EQ(timeline->allMedias()->size(), 3U) << "the media inside a group are not listed";
}

}  // namespace
}  // namespace Orvanta
