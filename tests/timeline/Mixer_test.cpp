/*
 * Checks how a mixer keeps its tracks, using GenericMixer: inserting, removing, swapping and
 * finding them, relaying their changes to add observers, holding a parent, cloning and copying
 * portions. The fixture supplies a project, an empty mixer and a recorder; a test places clips on
 * tracks, acts on the mixer and then compares the ordered track list, the links between track and
 * mixer, and what the observers received. Observers and update counters are mostly attached after
 * the set-up, so that their logs and counts cover only the step under test. The refusal tests also
 * check that the mixer is left as it was. A derived fixture adds linked media for the copying
 * tests.
 */
#include "orvanta/timeline/Mixer.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/FakeClip.h"
#include "support/media/NestedGroups.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/MixerAddRecorder.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FakeClip;
using testing::FakeEffect;
using testing::FakeProject;
using testing::MixerAddRecorder;
using testing::MixerMessage;
using testing::nestedGroups;
using testing::UpdateCounter;

// The mixer base, through the generic mixer (the plainest kind).
class MixerTest : public ::testing::Test {
 protected:
  std::shared_ptr<GenericTrack> newTrack() { return GenericTrack::create(project); }

  // A clip of `duration` placed on `track` at `start`.
  std::shared_ptr<FakeClip> placed(std::shared_ptr<Track> const& track, OrvTime start,
                                   OrvTime duration) {
    // Range takes a start and a length, so the clip's own range begins at 0 whatever its place on
    // the track.
    auto clip = FakeClip::create(project, Range<OrvTime>(0, duration), 0, 1000);
    // On a track that is in a mixer this is also relayed to the mixer's add observers, so tests
    // call placed() to probe whether that link is alive.
    track->addMedia(clip, start);
    return clip;
  }

  // The mixer's tracks, in order.
  static std::vector<Track const*> tracksOf(Mixer const& mixer) {
    std::vector<Track const*> tracks;
    // The iterators of a const mixer hold the project readable, so both live no longer than the
    // loop; a lingering one would block a later write lock.
    for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
      tracks.push_back((*track).get());
    }
    return tracks;
  }

  // Whether `track` is wired to `mixer` as a track of it is.
  static void expectWired(Track const& track, Mixer const& mixer) {
    // Two separate links have to agree: the weak reference to the parent mixer, and the pointer
    // through which the track converts its times.
    EXPECT_EQ(track.parentMixer().lock().get(), &mixer);
    EXPECT_EQ(track.timeConverterParent(), &mixer);
  }
  static void expectUnwired(Track const& track) {
    // A weak reference is expired both when it was never set and when its mixer has died, so this
    // serves for either case.
    EXPECT_TRUE(track.parentMixer().expired());
    EXPECT_EQ(track.timeConverterParent(), nullptr);
  }

  // The order of these members matters: mixer is built from project, and recorder is given log, so
  // each comes after what it needs.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<GenericMixer> mixer = GenericMixer::create(project);
  std::vector<MixerMessage> log;
  // Not attached to the mixer here; a test that wants messages attaches it at the point where
  // logging should begin.
  MixerAddRecorder recorder{"first", log};
};

// Index -1 appends, and an index equal to the number of tracks does the same; a smaller one puts
// the new track before the one that stood there.
TEST_F(MixerTest, InsertsATrackAtEveryIndexFromMinusOneToTheCount) {
  struct Case {
    int index;
    std::vector<int> order;  // of the tracks a, b and the new c, as 0, 1, 2
  };
  // For example index 1 turns a, b into a, c, b, written {0, 2, 1}.
  std::vector<Case> const cases = {{0, {2, 0, 1}}, {1, {0, 2, 1}}, {2, {0, 1, 2}}, {-1, {0, 1, 2}}};
  for (Case const& test : cases) {
    SCOPED_TRACE(test.index);
    auto const fresh = GenericMixer::create(project);
    std::vector<std::shared_ptr<GenericTrack>> const tracks = {newTrack(), newTrack(), newTrack()};
    fresh->addTrack(tracks[0], -1);
    fresh->addTrack(tracks[1], -1);
    // Attached after a and b are in, so the expected count of 1 belongs to the third track alone.
    UpdateCounter notified;
    fresh->attach(&notified);

    fresh->addTrack(tracks[2], test.index);

    std::vector<Track const*> expected;
    for (int position : test.order) {
      expected.push_back(tracks[static_cast<std::size_t>(position)].get());
    }
    EXPECT_EQ(tracksOf(*fresh), expected);
    // The -1 asked for is not what is stored: the track reports its real place, 2, behind the two
    // already there.
    EXPECT_EQ(fresh->indexForTrack(tracks[2]), test.index == -1 ? 2 : test.index);
    expectWired(*tracks[2], *fresh);
    EXPECT_EQ(notified.count(), 1);
    // The counter is destroyed before fresh, which was declared earlier, so it is detached while
    // both still exist.
    fresh->detach(&notified);
  }
}

TEST_F(MixerTest, RefusesAnyOtherIndexCarryingItAndChangesNothing) {
  auto const a = newTrack();
  auto const b = newTrack();
  mixer->addTrack(a, -1);
  mixer->addTrack(b, -1);
  mixer->attachAddObserver(&recorder);
  UpdateCounter notified;
  mixer->attach(&notified);

  // With two tracks the valid indexes are -1 to 2, so 3 and -2 are the nearest refused values; the
  // extremes catch arithmetic on the index that would overflow.
  for (int index : {3, 4, -2, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    auto const refused = newTrack();
    try {
      mixer->addTrack(refused, index);
      ADD_FAILURE() << "no refusal";
    } catch (ValueException<int> const& refusal) {
      EXPECT_STREQ(refusal.what(), "invalid index");
      // The exception carries the index exactly as passed, not a clamped or converted one.
      EXPECT_EQ(refusal.value(), index);
    }
    EXPECT_EQ(tracksOf(*mixer), (std::vector<Track const*>{a.get(), b.get()}));
    expectUnwired(*refused);
    placed(refused, 0, 10);  // not relayed: the refused track does not report to the mixer
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(notified.count(), 0);
  mixer->detach(&notified);
}

TEST_F(MixerTest, TellsEachObserverATrackAndItsMediaOutsideInThenInsideOut) {
  // Both recorders write into the same log, which makes the order between observers visible as
  // well as the order within one.
  MixerAddRecorder second("second", log);
  mixer->attachAddObserver(&recorder);
  mixer->attachAddObserver(&second);
  auto const front = newTrack();
  mixer->addTrack(front, -1);
  auto const track = newTrack();
  // The later clip is placed first, so the expected messages show that media are told by their
  // time on the track, not by when they were added.
  auto const later = placed(track, 20, 10);
  auto const earlier = placed(track, 0, 10);
  UpdateCounter notified;
  mixer->attach(&notified);
  // Drops the message about front, which was added while the observers were already attached.
  log.clear();

  mixer->addTrack(track, -1);

  Mixer const* const m = mixer.get();
  // The first observer hears the whole addition, the track and then its media, before the second
  // hears any of it.
  EXPECT_EQ(log, (std::vector<MixerMessage>{
                     recorder.message("addTrack", m, track.get(), nullptr, true),
                     recorder.message("addMedia", m, track.get(), earlier.get(), true),
                     recorder.message("addMedia", m, track.get(), later.get(), true),
                     second.message("addTrack", m, track.get(), nullptr, true),
                     second.message("addMedia", m, track.get(), earlier.get(), true),
                     second.message("addMedia", m, track.get(), later.get(), true),
                 }));
  EXPECT_EQ(notified.count(), 1);
  log.clear();

  // Media coming and going on a track of the mixer are relayed, and the mixer does not report.
  auto const third = placed(track, 40, 10);
  track->removeMedia(third, false);
  // Here the grouping is by event instead: both observers hear of the added clip before either
  // hears of its removal.
  EXPECT_EQ(log, (std::vector<MixerMessage>{
                     recorder.message("addMedia", m, track.get(), third.get(), true),
                     second.message("addMedia", m, track.get(), third.get(), true),
                     recorder.message("removeMedia", m, track.get(), third.get(), true),
                     second.message("removeMedia", m, track.get(), third.get(), true),
                 }));
  EXPECT_EQ(notified.count(), 1);
  log.clear();

  // Moves track from index 1 to 0, so that the index in the removal result can be told apart from
  // the last place.
  mixer->swapTrackOrder(front, track);
  RemoveTrackInfo const removed = mixer->removeTrackImpl(track);

  // Removal mirrors addition: the media go first, still in time order, and the track that held
  // them goes last.
  EXPECT_EQ(log, (std::vector<MixerMessage>{
                     recorder.message("removeMedia", m, track.get(), earlier.get(), false),
                     recorder.message("removeMedia", m, track.get(), later.get(), false),
                     recorder.message("removeTrack", m, track.get(), nullptr, false),
                     second.message("removeMedia", m, track.get(), earlier.get(), false),
                     second.message("removeMedia", m, track.get(), later.get(), false),
                     second.message("removeTrack", m, track.get(), nullptr, false),
                 }));
  // One from adding the track, one from the swap and one from the removal.
  EXPECT_EQ(notified.count(), 3);
  EXPECT_EQ(removed.track(), track);
  EXPECT_EQ(removed.index(), 0);
  EXPECT_EQ(removed.mixer(), nullptr);
  EXPECT_EQ(tracksOf(*mixer), std::vector<Track const*>{front.get()});
  expectUnwired(*track);
  mixer->detach(&notified);
}

// The track is listed and wired by the time observers are told, while the update goes out after
// them; an exception in between therefore skips the update without undoing the insertion.
TEST_F(MixerTest, AnObserverThatThrowsLeavesTheTrackInButCancelsTheReport) {
  // Overrides only the message for an added track; the others keep the recorder's behaviour.
  class Refusing : public MixerAddRecorder {
   public:
    using MixerAddRecorder::MixerAddRecorder;
    void onMixerAddTrack(std::shared_ptr<Mixer const> /*mixer*/,
                         std::shared_ptr<Track const> /*track*/) override {
      throw std::runtime_error("host refused");
    }
  };
  Refusing refusing("refusing", log);
  mixer->attachAddObserver(&refusing);
  UpdateCounter notified;
  mixer->attach(&notified);
  auto const track = newTrack();

  EXPECT_THROW(mixer->addTrack(track, -1), std::runtime_error);

  EXPECT_TRUE(mixer->hasTrack(track));
  expectWired(*track, *mixer);
  EXPECT_EQ(notified.count(), 0);
  mixer->detach(&notified);
}

// Whichever allocation fails, adding or removing a track whose media are relayed to an
// observer either completes or changes nothing: the track listed and wired, and the observer
// told, all or not at all.
TEST_F(MixerTest, ATrackIsAddedOrRemovedWhollyWhicheverAllocationFails) {
  // Keeps running balances in plain integers instead of a log, because a growing log would
  // allocate too and use up part of the allowance being tested.
  struct Counting : MixerAddObserver {
    void onMixerAddTrack(std::shared_ptr<Mixer const>, std::shared_ptr<Track const>) override {
      ++tracks;
    }
    void onMixerRemoveTrack(std::shared_ptr<Mixer const>, std::shared_ptr<Track const>) override {
      --tracks;
    }
    void onMixerAddMedia(std::shared_ptr<Mixer const>, std::shared_ptr<Track const>,
                         std::shared_ptr<Media const>) override {
      ++medias;
    }
    void onMixerRemoveMedia(std::shared_ptr<Mixer const>, std::shared_ptr<Track const>,
                            std::shared_ptr<Media const>) override {
      --medias;
    }
    int tracks = 0;
    int medias = 0;
  };
  Counting counting;
  mixer->attachAddObserver(&counting);
  auto const track = newTrack();
  placed(track, 0, 10);
  placed(track, 20, 10);
  // Adding comes first: its last attempt leaves the track in the mixer, which is the state the
  // removing pass starts from.
  for (bool const removing : {false, true}) {
    SCOPED_TRACE(removing ? "remove" : "add");
    // Allows one more allocation on each attempt, so the failure moves step by step through the
    // operation until an attempt meets none.
    for (int allowed = 0;; ++allowed) {
      // Both results are declared outside the block below so they can be checked once allocations
      // work again; the expectations and their messages may need memory themselves.
      bool edited = false;
      int refused = 0;
      {
        testing::FailingAllocations const failing(allowed);
        try {
          if (removing) {
            mixer->removeTrackImpl(track);
          } else {
            mixer->addTrack(track, -1);
          }
          // Reached only when nothing was thrown, so it tells a completed operation from a refused
          // one.
          edited = true;
        } catch (std::bad_alloc const&) {
          // refused for want of memory
        }
        refused = failing.refused();
      }
      // The track should be listed after a completed add or a failed removal. With removing false
      // and edited true this gives true; with both true it gives false.
      bool const listed = removing != edited;
      EXPECT_EQ(mixer->hasTrack(track), listed) << allowed;
      EXPECT_EQ(counting.tracks, listed ? 1 : 0) << allowed;
      // The two clips placed before the loop are told together with their track, so a value of 1
      // would reveal a half-finished edit.
      EXPECT_EQ(counting.medias, listed ? 2 : 0) << allowed;
      if (listed) {
        expectWired(*track, *mixer);
      } else {
        expectUnwired(*track);
      }
      // No allocation was refused, so the operation ran its full course and a larger allowance
      // would add nothing. Leaving before the undo below keeps the finished state for the next
      // pass.
      if (refused == 0) {
        break;
      }
      // An operation may complete although an allocation was refused along the way; it is then
      // reversed, with memory available, so that the next attempt begins from the same state.
      if (edited) {
        // Back to where the next attempt starts.
        if (removing) {
          mixer->addTrack(track, -1);
        } else {
          mixer->removeTrackImpl(track);
        }
      }
    }
  }
  // The observer is local to the test while the mixer belongs to the fixture and lives longer.
  mixer->detachAddObserver(&counting);
}

TEST_F(MixerTest, RefusesToRemoveOrSwapATrackItDoesNotHold) {
  auto const a = newTrack();
  auto const b = newTrack();
  mixer->addTrack(a, -1);
  mixer->addTrack(b, -1);
  auto const stranger = newTrack();
  auto const other = newTrack();
  UpdateCounter notified;
  mixer->attach(&notified);

  // The removal names the track it could not find, which the exception carries as a shared
  // pointer.
  try {
    mixer->removeTrackImpl(stranger);
    ADD_FAILURE() << "no refusal";
  } catch (ValueException<std::shared_ptr<Track const>> const& refusal) {
    EXPECT_STREQ(refusal.what(), "trying to remove a track not on mixer");
    EXPECT_EQ(refusal.value(), stranger);
  }
  struct Case {
    std::shared_ptr<Track const> a;
    std::shared_ptr<Track const> b;
    std::shared_ptr<Track const> named;
  };
  // The exception names the missing track: the first argument when neither is held, otherwise
  // whichever of the two is the stranger.
  for (Case const& test :
       {Case{stranger, other, stranger}, Case{stranger, a, stranger}, Case{a, other, other}}) {
    try {
      mixer->swapTrackOrder(test.a, test.b);
      ADD_FAILURE() << "no refusal";
    } catch (ValueException<std::shared_ptr<Track const>> const& refusal) {
      EXPECT_STREQ(refusal.what(), "trying to swap track that doesn't exist");
      EXPECT_EQ(refusal.value(), test.named);
    }
  }
  EXPECT_EQ(tracksOf(*mixer), (std::vector<Track const*>{a.get(), b.get()}));
  EXPECT_EQ(notified.count(), 0);

  // Swapping a track with itself is accepted and leaves the order alone, yet it still reports an
  // update, hence the count of 2 after the next swap.
  mixer->swapTrackOrder(a, a);
  EXPECT_EQ(tracksOf(*mixer), (std::vector<Track const*>{a.get(), b.get()}));
  mixer->swapTrackOrder(b, a);
  EXPECT_EQ(tracksOf(*mixer), (std::vector<Track const*>{b.get(), a.get()}));
  EXPECT_EQ(notified.count(), 2);
  // Changing places must not disturb the links of the tracks involved.
  expectWired(*a, *mixer);
  mixer->detach(&notified);
}

// A track belongs to at most one mixer, so adding it again is refused whether its holder is this
// mixer or another.
TEST_F(MixerTest, RefusesATrackThatIsAlreadyInAMixer) {
  auto const a = newTrack();
  auto const b = newTrack();
  mixer->addTrack(a, -1);
  mixer->addTrack(b, -1);
  placed(a, 0, 10);
  auto const other = GenericMixer::create(project);
  auto const elsewhere = newTrack();
  other->addTrack(elsewhere, -1);
  mixer->attachAddObserver(&recorder);
  UpdateCounter notified;
  mixer->attach(&notified);

  struct Case {
    char const* what;
    std::shared_ptr<Track> track;
    Mixer const* holder;
  };
  for (Case const& c :
       {Case{"in this mixer", a, mixer.get()}, Case{"in another mixer", elsewhere, other.get()}}) {
    SCOPED_TRACE(c.what);
    // Both indexes are valid for this mixer, so the refusal can only be about the track.
    for (int index : {-1, 0}) {
      try {
        mixer->addTrack(c.track, index);
        ADD_FAILURE() << "no refusal";
      } catch (ValueException<std::shared_ptr<Track const>> const& refusal) {
        EXPECT_STREQ(refusal.what(), "trying to add a track already on a mixer");
        EXPECT_EQ(refusal.value(), c.track);
      }
      // The refused attempt must leave the track linked to the mixer that holds it, not to the one
      // that turned it down.
      expectWired(*c.track, *c.holder);
    }
  }
  EXPECT_EQ(tracksOf(*mixer), (std::vector<Track const*>{a.get(), b.get()}));
  EXPECT_EQ(tracksOf(*other), std::vector<Track const*>{elsewhere.get()});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(notified.count(), 0);
  mixer->detach(&notified);

  // Taken off its mixer, a track may join another.
  mixer->removeTrackImpl(a);
  other->addTrack(a, -1);
  expectWired(*a, *other);
}

// A track that holds a group, or a media holding one at any depth, does not go into that group's
// own mixer nor into the mixer of a group inside it.
TEST_F(MixerTest, RefusesATrackThatWouldPutAGroupInsideItself) {
  // Builds a chain: holding carries outer, whose mixer has the track own, which carries inner.
  auto const outer = Group::create(Range<OrvTime>(0, 100), project);
  auto const own = outer->mixer()->newTrack<GenericTrack>(-1);
  auto const inner = Group::create(Range<OrvTime>(0, 100), project);
  own->addMedia(inner, 0);
  auto const holding = newTrack();
  holding->addMedia(outer, 0);

  // Adding holding to outer's mixer would put outer directly inside itself; adding it to inner's
  // mixer would do so one group further down, which a check of the immediate parent alone would
  // miss.
  for (auto const& into : {outer->mixer(), inner->mixer()}) {
    std::vector<Track const*> const held = tracksOf(*into);
    for (int index : {-1, 0}) {
      try {
        into->addTrack(holding, index);
        ADD_FAILURE() << "no refusal";
      } catch (OrvantaException const& refusal) {
        EXPECT_STREQ(refusal.what(), "a group cannot contain itself");
      }
      EXPECT_EQ(tracksOf(*into), held);
      expectUnwired(*holding);
    }
  }
  // Any other mixer takes it.
  mixer->addTrack(holding, -1);
  expectWired(*holding, *mixer);
}

// A track whose media would stand deeper than the nesting limit in the mixer is refused, the
// mixer and the track left as they were; at the limit it is taken.
TEST_F(MixerTest, RefusesATrackThatWouldNestGroupsPastTheLimit) {
  // A group at level 1 holds the mixer: a track of it stands one level deeper.
  auto const holder = Group::create(Range<OrvTime>(0, 100), project);
  auto const into = holder->mixer();
  auto const refused = newTrack();
  // Under the holder, a chain of kMaxGroupNesting groups would end one level past the limit.
  refused->addMedia(nestedGroups(project, kMaxGroupNesting).outermost, 0);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { into->addTrack(refused, -1); }),
            "groups nested too deeply");
  EXPECT_EQ(into->numTracks(), 0);
  expectUnwired(*refused);

  auto const taken = newTrack();
  // One group fewer makes up for the level the holder takes, so the chain ends exactly at the
  // limit.
  taken->addMedia(nestedGroups(project, kMaxGroupNesting - 1).outermost, 0);
  into->addTrack(taken, -1);
  expectWired(*taken, *into);
}

// Unlike removeTrackImpl, clearing the mixer sends no removal messages, even for the track with a
// clip; observers that keep their own tally do not hear of it.
TEST_F(MixerTest, RemovingAllTracksTellsNoObserverAndReportsOnce) {
  auto const a = newTrack();
  auto const b = newTrack();
  placed(b, 0, 10);
  mixer->addTrack(a, -1);
  mixer->addTrack(b, -1);
  mixer->attachAddObserver(&recorder);
  UpdateCounter notified;
  mixer->attach(&notified);

  mixer->removeTracks();

  EXPECT_EQ(mixer->numTracks(), 0);
  // One update covers the whole clearing, not one for each of the two tracks.
  EXPECT_EQ(notified.count(), 1);
  expectUnwired(*a);
  expectUnwired(*b);
  // Placing a clip afterwards would show up in log if the track still relayed to the mixer.
  placed(a, 0, 10);
  EXPECT_TRUE(log.empty());
  mixer->detach(&notified);
}

TEST_F(MixerTest, FindsTracksByIndexAndByIdentity) {
  EXPECT_EQ(mixer->numTracks(), 0);
  struct Case {
    unsigned int index;
    char const* message;
  };
  auto const a = newTrack();
  mixer->addTrack(a, -1);
  mixer->addTrack(newTrack(), -1);
  // With two tracks, 2 is the first index out of range. The largest unsigned value appears as -1
  // in the message, so the index is printed as a signed number.
  for (Case const& test :
       {Case{2, "Invalid index:2"}, Case{static_cast<unsigned int>(-1), "Invalid index:-1"}}) {
    try {
      // The const and the plain overload are separate functions, and both have to check the range.
      std::as_const(*mixer).trackAtIndex(test.index);
      ADD_FAILURE() << "no refusal";
    } catch (IndexException const& refusal) {
      EXPECT_STREQ(refusal.what(), test.message);
    }
    EXPECT_THROW(mixer->trackAtIndex(test.index), IndexException);
  }
  EXPECT_EQ(mixer->trackAtIndex(0), a);
  // Naming the base class reaches Mixer's own overload, which the one in GenericMixer would
  // otherwise hide.
  EXPECT_EQ(std::as_const(*mixer).Mixer::trackAtIndex(0), a);
  EXPECT_TRUE(mixer->hasTrack(a));
  auto const elsewhere = newTrack();
  GenericMixer::create(project)->addTrack(elsewhere, -1);
  EXPECT_FALSE(mixer->hasTrack(elsewhere));
  // Absence is reported as -1, which addTrack reads as "append", so a result has to be checked
  // before it is used as an index.
  EXPECT_EQ(mixer->indexForTrack(elsewhere), -1);
  EXPECT_EQ(mixer->indexForTrack(nullptr), -1);
}

// A const iterator, like the list from allMedias, holds the project's read access for as long as
// it lives. Asking for write access meanwhile throws.
TEST_F(MixerTest, ItsConstIteratorsKeepTheProjectReadable) {
  mixer->addTrack(newTrack(), -1);
  {
    auto const begin = std::as_const(*mixer).trackBegin();
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  {
    auto const medias = mixer->allMedias();
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // Succeeds only because both holders above ended with their blocks.
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
  // The writer reads and walks the mixer too.
  EXPECT_EQ(tracksOf(*mixer).size(), 1u);
}

TEST_F(MixerTest, ListsItsMediaTrackByTrackAndSpansThem) {
  // Without tracks the start, end and duration are 0, and the media list is empty rather than
  // null.
  EXPECT_EQ(mixer->startTime(), 0);
  EXPECT_EQ(mixer->endTime(), 0);
  EXPECT_EQ(mixer->duration(), 0);
  EXPECT_TRUE(mixer->allMedias()->empty());

  auto const first = newTrack();
  auto const second = newTrack();
  // Placed out of time order, to show that the list sorts within a track.
  auto const late = placed(first, 30, 10);
  auto const early = placed(first, 10, 10);
  auto const other = placed(second, 5, 10);
  mixer->addTrack(first, -1);
  mixer->addTrack(second, -1);

  // Tracks come first and time second: other starts earliest, at 5, yet stands last because its
  // track is the second.
  EXPECT_EQ(*mixer->allMedias(), (Mixer::MediaList{early, late, other}));
  // The span runs from the smallest start, 5, to the largest end, 30 + 10 = 40, which gives a
  // duration of 35.
  EXPECT_EQ(mixer->startTime(), 5);
  EXPECT_EQ(mixer->endTime(), 40);
  EXPECT_EQ(mixer->duration(), 35);
  EXPECT_TRUE(mixer->hasMedia(other));
  EXPECT_FALSE(mixer->hasMedia(FakeClip::create(project)));

  // A track without media starts at 0; an end before 0 counts as 0.
  auto const before = GenericMixer::create(project);
  auto const negative = newTrack();
  placed(negative, -30, 10);
  before->addTrack(negative, -1);
  EXPECT_EQ(before->startTime(), -30);
  // The clip covers -30 to -20, so its end of -20 is raised to 0.
  EXPECT_EQ(before->endTime(), 0);
  before->addTrack(newTrack(), -1);
  // The empty track adds a start of 0, which does not beat -30.
  EXPECT_EQ(before->startTime(), -30);
  mixer->addTrack(newTrack(), -1);
  // Here the same 0 is smaller than the previous start of 5, so adding an empty track moves the
  // mixer's start.
  EXPECT_EQ(mixer->startTime(), 0);
}

TEST_F(MixerTest, HasAtMostOneLivingParent) {
  auto const group = Group::create(Range<OrvTime>(0, 10), project);
  mixer->setParentGroup(group);

  try {
    // Even an empty timeline reference is refused while the group lives: the check looks at the
    // parent already set, not at the new one.
    mixer->setParentTimeline(std::weak_ptr<Timeline>());
    ADD_FAILURE() << "no refusal";
  } catch (OrvantaException const& refusal) {
    EXPECT_STREQ(refusal.what(), "Cannot set parent timeline on a mixer that has a parent group");
  }
  EXPECT_FALSE(mixer->parentGroup().expired());

  auto const timeline = Timeline::create(project);
  // Nothing else owns this group, so it is destroyed at the end of the statement and the weak
  // reference is expired from then on.
  std::weak_ptr<Group> const dead = Group::create(Range<OrvTime>(0, 10), project);
  mixer->setParentGroup(dead);  // the group has gone: the timeline may take its place
  mixer->setParentTimeline(timeline);
  EXPECT_FALSE(std::as_const(*mixer).parentTimeline().expired());
  try {
    mixer->setParentGroup(group);
    ADD_FAILURE() << "no refusal";
  } catch (OrvantaException const& refusal) {
    EXPECT_STREQ(refusal.what(), "Cannot set parent group on a mixer that has a parent timeline");
  }
  EXPECT_TRUE(std::as_const(*mixer).parentGroup().expired());
}

TEST_F(MixerTest, ATrackOutlivingItsMixerNoLongerRelaysToItOrConvertsThroughIt) {
  auto const kept = newTrack();
  auto const movedOn = newTrack();
  auto const next = GenericMixer::create(project);
  {
    auto const doomed = GenericMixer::create(project);
    doomed->attachAddObserver(&recorder);
    doomed->addTrack(kept, -1);
    doomed->addTrack(movedOn, -1);
    // Leaves doomed before it dies and joins next, while kept is still on doomed when the block
    // ends.
    doomed->removeTrackImpl(movedOn);
    next->addTrack(movedOn, -1);
    log.clear();
  }

  // Would reach the recorder if the link to the destroyed mixer had survived.
  placed(kept, 0, 10);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(kept->timeConverterParent(), nullptr);
  // With no parent to convert through, the time comes back unchanged.
  EXPECT_EQ(kept->fromGlobalToParametricTime(SafeRational(7)), SafeRational(7));
  // The end of the old mixer must clear only the links that still point to it, not the one to the
  // track's new mixer.
  EXPECT_EQ(movedOn->timeConverterParent(), next.get());
  next->attachAddObserver(&recorder);
  auto const clip = placed(movedOn, 0, 10);
  EXPECT_EQ(log, std::vector<MixerMessage>{
                     recorder.message("addMedia", next.get(), movedOn.get(), clip.get(), true)});
}

TEST_F(MixerTest, AClonedMixerHoldsCopiesOfItsTracksWiredToTheCopy) {
  auto const track = newTrack();
  auto const clip = placed(track, 10, 20);
  mixer->addTrack(track, -1);
  mixer->addTrack(newTrack(), -1);
  mixer->identAttribute()->setValue("Overlay");
  mixer->addEffect(std::make_shared<FakeEffect>("Glow", project));
  mixer->addMetaData("note", "kept");
  // Attached to the original before cloning, so a copy that took over its observers would be
  // noticed below.
  mixer->attachAddObserver(&recorder);

  std::shared_ptr<GenericMixer> const copy = sharedClone<GenericMixer>(*mixer);

  // The checks after this one use the first track, so the test stops here if the count is wrong.
  ASSERT_EQ(copy->numTracks(), 2);
  std::shared_ptr<GenericTrack> const copied = copy->trackAtIndex(0);
  EXPECT_NE(copied, track);
  expectWired(*copied, *copy);
  ASSERT_EQ(copied->numMedias(), 1);
  // The media map is keyed by the start on the track: the copy of the clip is found at 10, like
  // the original, but is a different object.
  EXPECT_NE(copied->mediaMap().at(10), clip);
  EXPECT_EQ(copy->identAttribute()->value(), "Overlay");
  EXPECT_EQ(copy->numEffects(), 1);
  EXPECT_NE(copy->effectAtIndex(0), mixer->effectAtIndex(0));
  EXPECT_EQ(copy->metaDataValue("note"), "kept");
  EXPECT_TRUE(std::as_const(*copy).parentTimeline().expired());

  // The copy relays to its own observers only; the original keeps its tracks and observers.
  std::vector<MixerMessage> copyLog;
  MixerAddRecorder copyRecorder("copy", copyLog);
  copy->attachAddObserver(&copyRecorder);
  placed(copied, 50, 5);
  EXPECT_EQ(copyLog.size(), 1u);
  // The clip placed on the copied track went to the copy's recorder alone.
  EXPECT_TRUE(log.empty());
  expectWired(*track, *mixer);
  placed(track, 50, 5);
  EXPECT_EQ(log.size(), 1u);
}

// Three tracks with linked media on the first and the third.
class MixerPortionTest : public MixerTest {
 protected:
  // Runs after the members below are initialised, so the tracks already carry their clips when
  // they join the mixer.
  MixerPortionTest() {
    for (auto const& track : tracks) {
      mixer->addTrack(track, -1);
    }
    linkedTop->joinLinkGroup(linkedBottom);
    mixer->addEffect(std::make_shared<FakeEffect>("Glow", project));
  }

  // The clips are placed on these tracks by the initialisers that follow, so the tracks have to be
  // declared first.
  std::vector<std::shared_ptr<GenericTrack>> tracks = {newTrack(), newTrack(), newTrack()};
  std::shared_ptr<FakeClip> linkedTop = placed(tracks[0], 0, 50);
  std::shared_ptr<FakeClip> middle = placed(tracks[1], 10, 10);
  std::shared_ptr<FakeClip> linkedBottom = placed(tracks[2], 0, 50);
};

TEST_F(MixerPortionTest, ARangeCopyHoldsTheChosenTracksInOrderWithLinksAmongTheCopies) {
  Mixer::CopyMap copies;
  // The tracks are named in reverse, yet the copy keeps the mixer's order: the first track's copy
  // at 0, the third's at 1.
  std::shared_ptr<GenericMixer> const portion =
      mixer->copyPortion(Range<OrvTime>(20, 100), {tracks[2], tracks[0]}, &copies);

  ASSERT_EQ(portion->numTracks(), 2);
  // Only the two linked clips are in the map, from original to copy; middle lies in the range, but
  // its track was not chosen.
  ASSERT_EQ(copies.size(), 2u);
  std::shared_ptr<Media> const top = copies.at(linkedTop);
  std::shared_ptr<Media> const bottom = copies.at(linkedBottom);
  EXPECT_EQ(top->parentTrack().lock(), portion->trackAtIndex(0));
  EXPECT_EQ(bottom->parentTrack().lock(), portion->trackAtIndex(1));
  // The range covers 20 to 120 and the clip 0 to 50, so what remains starts at 20 and is 30 long.
  EXPECT_EQ(top->trackRange(), Range<OrvTime>(20, 30));
  EXPECT_EQ(Media::LinkList(top->linkBegin(), top->linkEnd()).size(), 1u);
  // The link leads to the other copy, not back to the original clip.
  EXPECT_EQ(top->linkBegin()->lock(), bottom);
  EXPECT_EQ(portion->numEffects(), 1);
  EXPECT_TRUE(std::as_const(*portion).parentTimeline().expired());
  EXPECT_EQ(mixer->numTracks(), 3);
  EXPECT_EQ(linkedTop->trackRange(), Range<OrvTime>(0, 50));

  // An empty choice gives a mixer without tracks that still has the effects, and the map may be
  // left out by passing null.
  std::shared_ptr<GenericMixer> const none =
      mixer->copyPortion(Range<OrvTime>(0, 100), {}, nullptr);
  EXPECT_EQ(none->numTracks(), 0);
  EXPECT_EQ(none->numEffects(), 1);
}

TEST_F(MixerPortionTest, AMediaCopyFollowsTheTrackOrderNotTheListOrder) {
  // This clip lies on a track outside the mixer; the copy passes over it without an error.
  auto const stranger = placed(newTrack(), 0, 10);
  Mixer::CopyMap copies;
  std::shared_ptr<GenericMixer> const portion =
      mixer->copyPortion({middle, stranger, linkedTop}, &copies);

  // The third track has none of the listed media, so it gets no counterpart in the copy.
  ASSERT_EQ(portion->numTracks(), 2);
  EXPECT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies.at(linkedTop)->parentTrack().lock(), portion->trackAtIndex(0));
  EXPECT_EQ(copies.at(middle)->parentTrack().lock(), portion->trackAtIndex(1));
  EXPECT_EQ(copies.at(middle)->trackRange(), Range<OrvTime>(10, 10));
  // The link partner was not copied: the copy has no link.
  EXPECT_EQ(copies.at(linkedTop)->linkBegin(), copies.at(linkedTop)->linkEnd());
}

}  // namespace
}  // namespace Orvanta
