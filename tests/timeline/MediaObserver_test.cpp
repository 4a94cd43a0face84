/*
 * Checks that a MediaObserver passes on changes of the tracks on a timeline's mixer, preferring
 * the visual mixer to the audio one. Notifications of the timeline and of a mixer are not passed
 * on; they only make the observer look again at what it should watch. A test sets a mixer on the
 * fake timeline, notifies its subject if the observer already exists, changes tracks, and reads
 * how often the attached counter was updated.
 */
#include "orvanta/timeline/MediaObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/Subject.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ObservableTimeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeEffect;
using testing::FakeProject;
using testing::UpdateCounter;

// Stands in for the timeline: a visual and an "audio" mixer (a generic one) that a test sets,
// and a subject that the test notifies as the timeline does after such a change.
class FakeTimeline : public ObservableTimeline {
 public:
  explicit FakeTimeline(std::shared_ptr<FakeProject> project) : project_(std::move(project)) {}

  std::shared_ptr<Mixer const> visualMixerOfTimeline() const override {
    // The pointer is copied into the return value before the lock is released.
    ReadWriteMutex::ScopedReadLock lock(*project_->mutex());
    return visual;
  }
  std::shared_ptr<Mixer const> audioMixerOfTimeline() const override {
    ReadWriteMutex::ScopedReadLock lock(*project_->mutex());
    return audio;
  }
  Observable const& timelineSubject() const override { return subject; }

  // Setting a mixer notifies nobody, so a test that does it while an observer exists has to call
  // subject.notify() itself.
  std::shared_ptr<Mixer> visual;
  std::shared_ptr<Mixer> audio;
  Subject subject;

 private:
  std::shared_ptr<FakeProject> project_;
};

class MediaObserverTest : public ::testing::Test {
 protected:
  std::shared_ptr<GenericTrack> audioTrack() {
    auto track = GenericTrack::create(project);
    // The mixers exist apart from the timeline, so tracks can be added before or after a test
    // hands the mixer over.
    audio->addTrack(track, -1);
    return track;
  }
  std::shared_ptr<VisualTrack> visualTrack() {
    auto track = VisualTrack::create(project);
    visual->addTrack(track, -1);
    return track;
  }
  // A change the track reports.
  void change(std::shared_ptr<Track> const& track) {
    track->addEffect(std::make_shared<FakeEffect>("Glow", project));
  }
  void watch() {
    // emplace first destroys an observer that is still there, then builds one that looks at the
    // timeline as it is now.
    observer.emplace(timeline);
    observer->attach(&heard);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<FakeTimeline> timeline = std::make_shared<FakeTimeline>(project);
  std::shared_ptr<VisualMixer> visual = VisualMixer::create(640.0F, 480.0F, project);
  std::shared_ptr<GenericMixer> audio = GenericMixer::create(project);
  UpdateCounter heard;
  // Optional, so that a test decides when the observer is made and dies. Being the last member, it
  // is destroyed first, while the counter and mixers still exist.
  std::optional<MediaObserver> observer;
};

TEST_F(MediaObserverTest, WithoutAMixerWatchesTheTimelineUntilOneAppears) {
  auto const track = visualTrack();
  watch();
  // The track is on the visual mixer, but the timeline does not have that mixer yet, so nothing is
  // heard.
  change(track);
  EXPECT_EQ(heard.count(), 0);

  timeline->visual = visual;
  timeline->subject.notify();
  EXPECT_EQ(heard.count(), 0);  // the timeline's own change is not passed on

  change(track);
  EXPECT_EQ(heard.count(), 1);
  // If this attached a second time, the next change would take the count from 1 to 3 instead of 2.
  timeline->subject.notify();  // the mixer is watched already: once is enough
  change(track);
  EXPECT_EQ(heard.count(), 2);
}

TEST_F(MediaObserverTest, WatchesTheVisualMixerRatherThanTheAudioMixer) {
  auto const picture = visualTrack();
  auto const sound = audioTrack();
  timeline->visual = visual;
  timeline->audio = audio;
  watch();

  change(sound);
  EXPECT_EQ(heard.count(), 0);
  change(picture);
  EXPECT_EQ(heard.count(), 1);
  // Neither the mixer's nor the timeline's notification reaches the counter, which stays at 1.
  visual->notify();
  timeline->subject.notify();
  EXPECT_EQ(heard.count(), 1);

  // With only an audio mixer, its tracks are watched.
  timeline->visual = nullptr;
  observer.reset();
  watch();
  change(sound);
  // The counter carries on from the first observer, so the one change to the audio track takes it
  // from 1 to 2.
  EXPECT_EQ(heard.count(), 2);
}

TEST_F(MediaObserverTest, FollowsTracksComingAndGoingAtTheMixersNotification) {
  timeline->visual = visual;
  watch();

  auto const added = visualTrack();  // the mixer notifies: the track is watched from now on
  change(added);
  EXPECT_EQ(heard.count(), 1);

  visual->removeTrackImpl(added);
  // The local pointer keeps the removed track alive, so it can still change; the observer just no
  // longer listens to it.
  change(added);
  EXPECT_EQ(heard.count(), 1);
}

TEST_F(MediaObserverTest, AMixerNotificationDropsTheTracksOfTheOtherMixer) {
  // Watched while there was only the audio mixer; then a visual mixer appears.
  auto const sound = audioTrack();
  auto const picture = visualTrack();
  timeline->audio = audio;
  watch();
  timeline->visual = visual;
  timeline->subject.notify();
  change(sound);
  change(picture);
  // The timeline's notification added the visual tracks without dropping the audio track, so both
  // changes count.
  EXPECT_EQ(heard.count(), 2);

  // A mixer's notification makes its own tracks the watched ones, so the audio track is dropped
  // here.
  visual->notify();
  change(sound);
  EXPECT_EQ(heard.count(), 2);
  // The audio mixer itself is still observed, and its notification brings its track back.
  audio->notify();
  change(sound);
  EXPECT_EQ(heard.count(), 3);
}

TEST_F(MediaObserverTest, UpdatesOnceForEachWatchedTrackThatChangedDuringADelay) {
  auto const first = visualTrack();
  auto const second = visualTrack();
  auto const third = visualTrack();
  timeline->visual = visual;
  observer.emplace(timeline);
  UpdateCounter immediate;
  // Attached this way, the counter shows each update the observer makes, even when several come
  // from one delay.
  observer->attachWithoutNotifyDelay(&immediate);
  {
    // Holds notifications back until the block ends; then the three changed tracks give one update
    // each.
    NotifyDelay const delay;
    change(first);
    change(second);
    change(third);
    EXPECT_EQ(immediate.count(), 0);
  }
  EXPECT_EQ(immediate.count(), 3);
}

TEST_F(MediaObserverTest, DetachesFromEverythingWhenItDies) {
  auto const track = visualTrack();
  timeline->visual = visual;
  watch();
  // From here on no subject may still call the observer, so each of the three it listened to is
  // made to notify in turn.
  observer.reset();

  change(track);
  visual->notify();
  timeline->subject.notify();
  EXPECT_EQ(heard.count(), 0);
}

}  // namespace
}  // namespace Orvanta
