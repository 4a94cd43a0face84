// The handler primitives of the project's structure: the timeline, its mixers and their tracks.

#include "orvanta/project/InternalProject.h"

#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/project/detail/HandlerArguments.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

using detail::mutableOf;
using detail::owned;
using detail::required;

namespace {

using ReadLock = ReadWriteMutex::ScopedReadLock;

}  // namespace

// ---- The timeline and its mixers

std::shared_ptr<Timeline> InternalProject::timeline() {
  // The returned pointer is copied while the read lock is held, and the lock ends with the method.
  // The caller shares ownership of the timeline but holds no lock on it.
  ReadLock lock(*mutex());
  return timeline_;
}

std::shared_ptr<VisualMixer const> InternalProject::visualMixer() const {
  ReadLock lock(*mutex());
  return std::as_const(*timeline_).visualMixer();
}

std::shared_ptr<AudioMixer const> InternalProject::audioMixer() const {
  ReadLock lock(*mutex());
  return std::as_const(*timeline_).audioMixer();
}

// The checks run before the timeline changes: the mixer itself, then each media on each of its
// tracks through `guardEntering`, then the binding of the mixer to the project's mutex. A mixer
// without media has nothing for the guard to ask about. An exception from a check leaves the
// timeline's present mixer in place.
std::shared_ptr<VisualMixer> InternalProject::newVisualMixer(std::shared_ptr<VisualMixer> mixer) {
  std::shared_ptr<VisualMixer> const adopted = owned(mixer, "mixer", mutex());
  guardEntering(*adopted);
  detail::requireMixerBound(*adopted, mutex());
  return timeline_->newVisualMixer(adopted);
}

// Nothing made elsewhere enters the project here, so the checks of the other overload have no
// object to look at.
std::shared_ptr<VisualMixer> InternalProject::newVisualMixer(float width, float height) {
  return timeline_->newVisualMixer(width, height);
}

std::shared_ptr<VisualMixer> InternalProject::removeVisualMixer() {
  return timeline_->removeVisualMixer();
}

// Keeps the same order of checks as `newVisualMixer`, so an audio mixer that brings a refused
// media never reaches the timeline.
std::shared_ptr<AudioMixer> InternalProject::newAudioMixer(std::shared_ptr<AudioMixer> mixer) {
  std::shared_ptr<AudioMixer> const adopted = owned(mixer, "mixer", mutex());
  guardEntering(*adopted);
  detail::requireMixerBound(*adopted, mutex());
  return timeline_->newAudioMixer(adopted);
}

std::shared_ptr<AudioMixer> InternalProject::newAudioMixer(unsigned sampleRate, unsigned bitDepth,
                                                           unsigned numChannels) {
  return timeline_->newAudioMixer(sampleRate, bitDepth, numChannels);
}

std::shared_ptr<AudioMixer> InternalProject::removeAudioMixer() {
  return timeline_->removeAudioMixer();
}

// A named mixer passes the same three checks as the visual and audio mixers before `addMixer`
// files it under `name`.
void InternalProject::newMixer(std::string const& name, std::shared_ptr<Mixer> mixer) {
  std::shared_ptr<Mixer> const adopted = owned(mixer, "mixer", mutex());
  guardEntering(*adopted);
  detail::requireMixerBound(*adopted, mutex());
  timeline_->addMixer(name, adopted);
}

// The mixer is created on the timeline's project mutex, so it belongs to the project from the
// start and is added without an ownership check.
std::shared_ptr<Mixer> InternalProject::newMixer(std::string const& name) {
  std::shared_ptr<Mixer> mixer = GenericMixer::create(timeline_->projectMutex());
  timeline_->addMixer(name, mixer);
  return mixer;
}

void InternalProject::removeMixer(std::shared_ptr<Mixer> mixer) {
  timeline_->removeMixer(owned(mixer, "mixer", mutex()));
}

// ---- Tracks

std::shared_ptr<VisualTrack> InternalProject::newVisualTrack(int index) {
  return timeline_->newVisualTrack(timeline_->visualMixer(), index);
}

std::shared_ptr<ImageTrack> InternalProject::newImageTrack(int index) {
  return timeline_->newImageTrack(timeline_->visualMixer(), index);
}

std::shared_ptr<AudioTrack> InternalProject::newAudioTrack(int index) {
  return timeline_->newAudioTrack(timeline_->audioMixer(), index);
}

// The kind of track follows from which mixer is given: the project's visual mixer gets a visual
// track, its audio mixer an audio track, and another mixer goes to the timeline's general
// `newTrack`. Image tracks are made by `newImageTrack`, not here.
std::shared_ptr<Track> InternalProject::newTrack(std::shared_ptr<Mixer const> mixer, int index) {
  // A mixer of another project is the timeline's refusal, with its own message.
  required(mixer, "mixer");
  // The null check has to come before this comparison: in a project whose visual mixer is empty, a
  // null `mixer` would compare equal and be taken for it.
  if (mixer == visualMixer()) {
    return timeline_->newVisualTrack(mixer, index);
  }
  if (mixer == audioMixer()) {
    return timeline_->newAudioTrack(mixer, index);
  }
  return timeline_->newTrack(mutableOf(mixer), index);
}

// Returns the same track it was given. The order is mixer, track, guard, binding, and only then
// the change to the timeline.
std::shared_ptr<Track> InternalProject::addTrack(std::shared_ptr<Mixer const> mixer,
                                                 std::shared_ptr<Track> track, int index) {
  std::shared_ptr<Mixer> const into = owned(mixer, "mixer", mutex());
  std::shared_ptr<Track> const added = owned(track, "track", mutex());
  // A track put into a mixer off the timeline is asked about when that mixer comes on.
  if (shows(*into)) {
    guardEntering(*added);
  }
  // Runs whether or not the mixer is shown: being off the timeline puts off the guard's question
  // about media, not the binding to the project's mutex.
  detail::requireTrackBound(*added, mutex());
  timeline_->addTrack(into, added, index);
  return track;
}

// The mixer argument is ignored; the track's own link to its parent decides where it is removed
// from. A stale or wrong mixer from the caller therefore makes no difference.
RemoveTrackInfo InternalProject::removeTrack(std::shared_ptr<Mixer const> /*mixer*/,
                                             std::shared_ptr<Track const> track) {
  owned(track, "track", mutex());
  // The parent is held weakly, so it is empty both for a track never placed and for one whose
  // mixer is gone. Locking it also keeps the mixer alive through the removal.
  std::shared_ptr<Mixer const> const parent = track->parentMixer().lock();
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a track not on mixer");
  }
  return timeline_->removeTrack(mutableOf(parent), track);
}

void InternalProject::swapTrackOrder(std::shared_ptr<Mixer const> mixer,
                                     std::shared_ptr<Track const> track1,
                                     std::shared_ptr<Track const> track2) {
  std::shared_ptr<Mixer> const holder = owned(mixer, "mixer", mutex());
  // Kept as its own statement so that `track1` is checked before `track2`. Within one argument
  // list C++ leaves the order open, and with two bad tracks either could be reported.
  std::shared_ptr<Track> const first = owned(track1, "track", mutex());
  holder->swapTrackOrder(first, owned(track2, "track", mutex()));
}

}  // namespace Orvanta
