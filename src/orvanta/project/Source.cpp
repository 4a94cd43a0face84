/*
 * Turns a media file's statistics into a source whose ranges are counted at the project's edit
 * rate and whose tracks each get a media on a private timeline. Both `create` functions construct
 * first and then run `setUpTracks`, which fixes the time range, then the track ranges, then the
 * media built from them. The iterators read that timeline back through `mediaAtPosition` and
 * `mediaEndPosition`. A later change of file swaps `stats_` and rewrites the screen metadata
 * names, but leaves ranges and media as set-up made them. Observers are notified last, once the
 * new state is in place.
 */
#include "orvanta/project/Source.h"

#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/PathUtil.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/VMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/project/detail/FileStatus.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

namespace {

// `__int128` is a compiler extension; `__extension__` keeps pedantic builds from complaining about
// it. The wide type is needed because a 64-bit count times the parts of two rates can pass 64
// bits.
__extension__ using Int128 = __int128;

// value * multiplier / divisor, truncated toward zero; throws when it leaves 64 bits.
long long scaleExactly(long long value, Int128 multiplier, Int128 divisor) {
  // Multiplying comes before dividing so that only the final result is truncated: 10 units with
  // multiplier 24 and divisor 30 give 240 / 30 = 8, while dividing first would give 0.
  Int128 const result = Int128(value) * multiplier / divisor;
  // The bounds are tested while the result is still 128 bits wide; after the cast the lost high
  // bits could no longer be noticed.
  if (result > std::numeric_limits<long long>::max() ||
      result < std::numeric_limits<long long>::min()) {
    throw OrvantaException("range too large for the edit rate");
  }
  return static_cast<long long>(result);
}

// A track's duration counted in seconds' worth of rate units, exactly.
Int128 durationTimesRate(MediaFileStats const& stats) {
  // Looks at track 0 alone, so the caller must rule out statistics without tracks. A duration of
  // 300 gives 9000 at 30/1, and 9000000 / 1001 = 8991 at 30000/1001.
  UnsignedRational const rate = stats.rangeEditRate(0);
  return Int128(stats.trackRange(0).duration) * rate.numerator() / rate.denominator();
}

// The first media of `mixer`'s track at `position`.
std::shared_ptr<Media const> mediaOfTrack(Mixer const& mixer, int position) {
  // Only the upper bound is tested here; `mediaAtPosition` has already refused negative positions,
  // which the cast to unsigned below would turn into huge ones.
  if (position >= mixer.numTracks()) {
    throw IndexException(position);
  }
  std::shared_ptr<Track const> const track = mixer.trackAtIndex(static_cast<unsigned>(position));
  auto const first = track->mediaBegin();
  // On an empty track the begin iterator is the end and must not be dereferenced, so the track
  // answers with an empty pointer.
  if (first == track->mediaEnd()) {
    return nullptr;
  }
  return first->second;
}

}  // namespace

// ---- Iterators

Source::MediaIterator::MediaIterator(Source const* source, int position)
    : source_(source), index_(position), lock_(ProjectReadLock::share(source->projectMutex())) {}

Source::MediaIterator::~MediaIterator() = default;

// The lock is left out of the comparison, as the begin and end iterators of a loop each take their
// own. C++20 derives `!=` from this operator.
bool Source::MediaIterator::operator==(MediaIterator const& other) const {
  return source_ == other.source_ && index_ == other.index_;
}

// Steps are not checked against the track count; a position outside it is refused only when
// dereferenced.
Source::MediaIterator& Source::MediaIterator::operator++() {
  ++index_;
  return *this;
}

Source::MediaIterator& Source::MediaIterator::operator--() {
  --index_;
  return *this;
}

template <typename T>
std::shared_ptr<T> Source::Iterator<T>::operator*() const {
  // `kindOf` picks the mixer to look in, and the cast then yields an empty pointer if the media
  // found there is not a `T`.
  return std::dynamic_pointer_cast<T>(source()->mediaAtPosition(kindOf<T>(), trackIndex()));
}

// The body of `operator*` is visible only here, so these three instantiations are the ones other
// files can link to; a further `T` needs its own line here and in the header.
template class Source::Iterator<Media const>;
template class Source::Iterator<VisualMedia const>;
template class Source::Iterator<AudioMedia const>;

// ---- Creation

Source::Source(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& filename)
    : MetaDataOwner(projectMutex),
      timeline_(Timeline::create(projectMutex)),
      stats_(MediaFileStats::create(filename)),
      online_(true) {}

Source::Source(std::weak_ptr<ThreadSafe const> projectMutex, std::shared_ptr<MediaFileStats> stats,
               FromStats)
    : MetaDataOwner(projectMutex),
      timeline_(Timeline::create(projectMutex)),
      stats_(std::move(stats)),
      online_(false) {
  // `stats` has been moved from by now, so the member is read. The fresh statistics serve only for
  // the comparison and are then dropped: the source keeps the ones it was given.
  if (detail::fileExists(stats_->filename())) {
    std::unique_ptr<MediaFileStats> const fresh = MediaFileStats::create(stats_->filename());
    online_ = statsAreCompatible(*stats_, *fresh);
  }
}

std::shared_ptr<Source> Source::create(std::shared_ptr<ProjectEditRate const> const& editRate,
                                       std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::string const& filename) {
  // A shared pointer must own the source before `setUpTracks` runs, because the media are built
  // with `shared_from_this()`, which throws `std::bad_weak_ptr` in a constructor. If set-up
  // throws, this pointer destroys the half-built source.
  std::shared_ptr<Source> source(new Source(std::move(projectMutex), filename));
  source->setUpTracks(editRate);
  return source;
}

std::shared_ptr<Source> Source::create(std::shared_ptr<ProjectEditRate const> const& editRate,
                                       std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::shared_ptr<MediaFileStats> stats) {
  std::shared_ptr<Source> source(
      new Source(std::move(projectMutex), std::move(stats), FromStats{}));
  source->setUpTracks(editRate);
  return source;
}

Source::~Source() = default;

// The order matters: the time range is computed first, so an unusable file is refused before any
// media exists, and the media makers read the track ranges through `timeRangeForTrack`.
void Source::setUpTracks(std::shared_ptr<ProjectEditRate const> const& editRate) {
  UnsignedRational const rate = editRate->editRate();
  computeTimeRange(rate);
  buildTrackRanges(rate);
  buildTrackMedia(editRate);
}

void Source::computeTimeRange(UnsignedRational editRate) {
  std::shared_ptr<MediaFileStats const> const stats = currentStats();
  // The range starts as track 0's and is narrowed by each further track. At a project rate of
  // 30/1, a track (0,300) at 30/1 stays (0,300), a track (0,432000) at 48000/1 becomes (0,270),
  // and the source gets (0,270).
  Range<long long> range = convertRange(stats->trackRange(0), stats->rangeEditRate(0), editRate);
  for (unsigned i = 1; i < stats->numTracks(); ++i) {
    range =
        range.intersection(convertRange(stats->trackRange(i), stats->rangeEditRate(i), editRate));
  }
  // Comes before the zero test below, so a still image passes even when its own range converts to
  // a duration of 0.
  if (stats->trackType(0) == MediaFileStats::TrackType::StillImage) {
    range = Range<long long>(0, 1);
  }
  // Also catches tracks too short for one project unit: a duration of 1 at 48000/1 is 30 / 48000,
  // truncated to 0, at 30/1.
  if (range.duration <= 0) {
    throw OrvantaException("source has timerange of zero");
  }
  range_ = range;
}

void Source::buildTrackRanges(UnsignedRational editRate) {
  std::shared_ptr<MediaFileStats const> const stats = currentStats();
  for (unsigned i = 0; i < stats->numTracks(); ++i) {
    // Kept per track and not cut to the common range, so a track's media can be longer than
    // `timeRange()`.
    trackRanges_[i] = convertRange(stats->trackRange(i), stats->rangeEditRate(i), editRate);
  }
}

void Source::buildTrackMedia(std::weak_ptr<ProjectEditRate const> const& editRate) {
  for (unsigned i = 0; i < currentStats()->numTracks(); ++i) {
    switch (currentStats()->trackType(i)) {
      case MediaFileStats::TrackType::Video:
        makeVideoMedia(i, editRate);
        break;
      case MediaFileStats::TrackType::StillImage:
        makeStillMedia(i);
        break;
      case MediaFileStats::TrackType::Audio:
        makeAudioMedia(i);
        break;
      // Tracks of other types get no media and no entry in `mediaByTrack_`, which is why
      // `mediaForTrackNumber` can return an empty pointer for an existing track.
      default:
        break;
    }
  }
}

void Source::makeVideoMedia(unsigned track, std::weak_ptr<ProjectEditRate const> const& editRate) {
  // Takes ownership of the raw pointer that `newVideoFile` returns.
  std::shared_ptr<VMFile> const media(newVideoFile(track));
  // The right side is evaluated first, so a throw from the set-up leaves no entry in the map.
  screenMetaDataByMedia_[media] = media->setupScreenMetaData(editRate);
  placeVisualMedia(media);
  // Recorded whether or not the placing succeeded, since `placeVisualMedia` swallows add and
  // collision refusals.
  mediaByTrack_[track] = media;
}

VMFile* Source::newVideoFile(unsigned track) {
  // The presence of metadata files alone decides the kind. Either way the caller owns the result.
  if (!currentStats()->metaData(track).empty()) {
    return ScreenVMFile::create(timeRangeForTrack(track), projectMutex(), shared_from_this(),
                                track);
  }
  return VMFile::create(timeRangeForTrack(track), projectMutex(), shared_from_this(), track);
}

void Source::makeStillMedia(unsigned track) {
  // Uses the same 0 and 1 that `computeTimeRange` sets for a still image, not the track's
  // converted range.
  auto const media = std::make_shared<IMFile>(0, 1, projectMutex(), shared_from_this(), track);
  placeVisualMedia(media);
  mediaByTrack_[track] = media;
}

void Source::makeAudioMedia(unsigned track) {
  AMFile::Channels channels;
  // Selects all channels of the track: two channels give the set {0, 1}, and a count of 0 leaves
  // it empty.
  for (int channel = 0; channel < currentStats()->numChannels(track); ++channel) {
    channels.insert(static_cast<unsigned>(channel));
  }
  auto const media = std::make_shared<AMFile>(timeRangeForTrack(track), projectMutex(),
                                              shared_from_this(), track, channels);
  placeAudioMedia(media, track);
  mediaByTrack_[track] = media;
}

void Source::placeVisualMedia(std::shared_ptr<Media> const& media) {
  try {
    std::shared_ptr<VisualMixer> mixer;
    {
      // The read lock covers the look-up alone and is released at the end of this block, before
      // the timeline is changed below.
      ProjectReadLock lock(projectMutex());
      mixer = timeline_->visualMixer();
    }
    // The first visual media to arrive makes the mixer, sized by the file's rectangle; later ones
    // find it and add their tracks to it.
    if (!mixer) {
      Rect<int> const frame = currentStats()->rect();
      mixer = timeline_->newVisualMixer(static_cast<float>(frame.width()),
                                        static_cast<float>(frame.height()));
    }
    // A new track for each media lets them all start at 0 without colliding with one another.
    mixer->newTrack<VisualTrack>(-1)->addMedia(media, 0);
  } catch (AddRemoveException const&) {
    // The media stays recorded for its track even where it could not be placed.
  } catch (CollisionException const&) {
  }
}

void Source::placeAudioMedia(std::shared_ptr<AudioMedia> const& media, unsigned track) {
  try {
    std::shared_ptr<AudioMixer> mixer;
    {
      ProjectReadLock lock(projectMutex());
      mixer = timeline_->audioMixer();
    }
    if (!mixer) {
      // The track's rate and depth, which the media holds too: read from the statistics, since
      // asking the media would make its attributes, and every copy a host makes of the media
      // would then copy them.
      MediaFileStats const& stats = *currentStats();
      // The first audio track placed fixes the mixer's rate and depth, and later audio tracks join
      // that mixer whatever their own values are. Only the rate's numerator is passed on, 48000
      // for 48000/1.
      mixer = timeline_->newAudioMixer(stats.sampleRate(track).numerator(),
                                       static_cast<unsigned>(stats.bitDepth(track)), 1);
    }
    mixer->newTrack<AudioTrack>(-1)->addMedia(media, 0);
  } catch (AddRemoveException const&) {
    // As on the visual side.
  } catch (CollisionException const&) {
  }
}

std::shared_ptr<MediaFileStats> Source::currentStats() const {
  // The returned copy shares ownership, so the statistics stay alive for the caller after the lock
  // ends and even after `stats_` is replaced. The change methods call this too, so a thread
  // holding the write lock must be able to take the read lock.
  ProjectReadLock lock(projectMutex());
  return stats_;
}

// ---- State

OfflineStatus Source::offlineStatus() const {
  // The disk is consulted only for an offline source; an online one is not checked again here. An
  // available file may still be offline, because it was incompatible when loaded or because
  // `dropOffline` was called.
  if (online_) {
    return OfflineStatus::Online;
  }
  return detail::fileExists(stats_->filename()) ? OfflineStatus::OfflineFileAvailable
                                                : OfflineStatus::OfflineFileMissing;
}

Range<long long> Source::timeRangeForTrack(unsigned track) const {
  auto const found = trackRanges_.find(track);
  if (found == trackRanges_.end()) {
    throw OrvantaException("invalid track index");
  }
  return found->second;
}

Rect<float> Source::trackRect(unsigned track) const {
  Rect<int> const rect = stats_->trackRect(track);
  return Rect<float>(static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                     static_cast<float>(rect.width()), static_cast<float>(rect.height()));
}

// The lock ends on return and the raw pointer does not keep the statistics alive, so it must not
// be used past a `changeFile` or `renameFile`, which replace them.
MediaFileStats const* Source::mediaFileStats() const {
  ProjectReadLock lock(projectMutex());
  return stats_.get();
}

std::shared_ptr<Timeline const> Source::timeline() const {
  ProjectReadLock lock(projectMutex());
  return timeline_;
}

std::shared_ptr<Media const> Source::mediaForTrackNumber(unsigned track) const {
  auto const found = mediaByTrack_.find(track);
  return found == mediaByTrack_.end() ? nullptr : found->second;
}

std::shared_ptr<ScreenMetaData const> Source::screenMetaDataForMedia(
    std::shared_ptr<Media const> const& media) const {
  // The map is ordered by owner and keyed by `VMFile`, while the caller holds a `Media const`, so
  // the entries are searched one by one for the same object. The cast brings both addresses to the
  // `Media` base before they are compared.
  for (auto const& [video, metaData] : screenMetaDataByMedia_) {
    if (static_cast<Media const*>(video.get()) == media.get()) {
      return metaData;
    }
  }
  return nullptr;
}

std::shared_ptr<Media const> Source::mediaAtPosition(MediaKind kind, int position) const {
  std::shared_ptr<Timeline const> const timeline = this->timeline();
  // Must come before any mixer is asked, since `mediaOfTrack` tests the upper bound only.
  if (position < 0) {
    throw IndexException(position);
  }
  std::shared_ptr<Mixer const> const audio = timeline->audioMixer();
  std::shared_ptr<Mixer const> const visual = timeline->visualMixer();
  switch (kind) {
    case MediaKind::Visual:
      return visual ? mediaOfTrack(*visual, position) : nullptr;
    case MediaKind::Audio:
      return audio ? mediaOfTrack(*audio, position) : nullptr;
    case MediaKind::All:
      break;
  }
  // With 2 audio and 3 visual tracks, position 1 is the second audio track and position 3 becomes
  // visual track 1. Position 5 becomes 3, which `mediaOfTrack` refuses with an `IndexException` of
  // 3.
  if (audio) {
    if (position < audio->numTracks()) {
      return mediaOfTrack(*audio, position);
    }
    position -= audio->numTracks();
  }
  if (!visual) {
    throw IndexException(position);
  }
  return mediaOfTrack(*visual, position);
}

// Has to agree with the positions `mediaAtPosition` accepts, or a loop from `mediaBegin` to
// `mediaEnd` would stop early or run into an `IndexException`.
int Source::mediaEndPosition(MediaKind kind) const {
  std::shared_ptr<Timeline const> const timeline = this->timeline();
  switch (kind) {
    case MediaKind::Visual: {
      auto const mixer = timeline->visualMixer();
      return mixer ? mixer->numTracks() : 0;
    }
    case MediaKind::Audio: {
      auto const mixer = timeline->audioMixer();
      return mixer ? mixer->numTracks() : 0;
    }
    case MediaKind::All:
      break;
  }
  return timeline->numTracks();
}

// ---- Changes

void Source::reportChange() const {
  // `weak_from_this` gives an empty pointer where `shared_from_this` would throw if no shared
  // pointer owned the source.
  Subject::reportChange(weak_from_this());
}

void Source::dropOffline() {
  // `stats_` is kept, so `bringOnline` still has the file name to load from.
  online_ = false;
  reportChange();
}

void Source::changeFile(std::string const& filename) {
  std::shared_ptr<MediaFileStats> const stats = MediaFileStats::create(filename);
  if (!statsAreCompatible(*currentStats(), *stats)) {
    throw OrvantaException("attempting to replace source's file with an incompatable file");
  }
  // Copied by value, because the string belongs to the statistics that the next statement
  // replaces.
  std::string const oldName = currentStats()->filename();
  stats_ = stats;
  // Runs even when both names are equal, as they are for `bringOnline`, so that the streams reload
  // from the file.
  forEachVideoFile([&](VMFile& media) { redirectScreenMetaData(media, oldName, filename); });
  online_ = true;
  reportChange();
}

void Source::renameFile(std::string const& filename) {
  std::shared_ptr<MediaFileStats> const stats = MediaFileStats::create(filename);
  if (!statsAreCompatible(*currentStats(), *stats)) {
    throw OrvantaException("stats loader somehow not compatible during rename");
  }
  std::string const oldName = currentStats()->filename();
  // Unlike in `changeFile`, the names are rewritten before `stats_` is replaced, so a throw from
  // here leaves the old statistics in place.
  forEachVideoFile([&](VMFile& media) {
    if (auto const metaData = writableScreenMetaData(media)) {
      metaData->replaceInFilenames(oldName, filename);
    }
  });
  stats_ = stats;
  online_ = true;
  reportChange();
}

void Source::bringOnline() {
  // A copy is needed: `changeFile` takes the name by reference and replaces the statistics that
  // hold the original.
  std::string const filename = currentStats()->filename();
  // Only `OrvantaException` and types derived from it are translated, and their own text is
  // dropped; other exceptions pass through unchanged.
  try {
    changeFile(filename);
  } catch (OrvantaException const&) {
    throw OrvantaException("unable to bring source online.");
  }
}

// Walks the mixer and not `mediaByTrack_`, so a video that could not be placed is not visited. The
// end of the tracks is read once, so `visit` must not add or remove tracks.
void Source::forEachVideoFile(std::function<void(VMFile&)> const& visit) {
  std::shared_ptr<VisualMixer> mixer;
  {
    ProjectReadLock lock(projectMutex());
    mixer = timeline_->visualMixer();
  }
  if (!mixer) {
    return;
  }
  for (auto track = mixer->trackBegin(), last = mixer->trackEnd(); track != last; ++track) {
    std::shared_ptr<AbstractVisualTrack> const visualTrack = *track;
    for (auto entry = visualTrack->mediaBegin(); entry != visualTrack->mediaEnd(); ++entry) {
      // Matches screen recordings as well, since `ScreenVMFile` derives from `VMFile`; other
      // visual media, such as still images, are skipped.
      if (auto* const video = dynamic_cast<VMFile*>(entry->second.get())) {
        visit(*video);
      }
    }
  }
}

// The result shares ownership with the attribute's value, so edits reach the metadata the media
// uses. It can be empty, and both callers test for that.
std::shared_ptr<ScreenMetaData> Source::writableScreenMetaData(VMFile& media) {
  // The attribute lends the metadata out as const; the object itself was made writable.
  return std::const_pointer_cast<ScreenMetaData>(media.screenMetaData()->value());
}

void Source::redirectScreenMetaData(VMFile& media, std::string const& oldName,
                                    std::string const& newName) {
  // Written before the metadata is looked at, so a video without any still produces its line.
  std::cout << "***** handleVMFile: oldname = " << oldName << ", new name = " << newName
            << std::endl;
  std::shared_ptr<ScreenMetaData> const metaData = writableScreenMetaData(media);
  if (!metaData) {
    return;
  }
  using Getter = std::string const& (ScreenMetaData::*)() const;
  using Setter = void (ScreenMetaData::*)(std::string const&);
  // Every stream but the caret location, each given its name again even when it stays, so
  // that a loaded stream reloads.
  static constexpr std::pair<Getter, Setter> streams[] = {
      {&ScreenMetaData::topmostWindowCoordinatesFilename,
       &ScreenMetaData::setTopmostWindowCoordinatesFilename},
      {&ScreenMetaData::cursorLocationFilename, &ScreenMetaData::setCursorLocationFilename},
      {&ScreenMetaData::recordedCursorOpacityFilename,
       &ScreenMetaData::setRecordedCursorOpacityFilename},
      {&ScreenMetaData::cursorActionFilename, &ScreenMetaData::setCursorActionFilename},
      {&ScreenMetaData::cursorImagePathFilename, &ScreenMetaData::setCursorImagePathFilename},
      {&ScreenMetaData::dirtyRectsFilename, &ScreenMetaData::setDirtyRectsFilename},
      {&ScreenMetaData::recordingRegionFilename, &ScreenMetaData::setRecordingRegionFilename},
      {&ScreenMetaData::slideTitlesFilename, &ScreenMetaData::setSlideTitlesFilename},
      {&ScreenMetaData::slideTextsFilename, &ScreenMetaData::setSlideTextsFilename},
      {&ScreenMetaData::slideCommentsFilename, &ScreenMetaData::setSlideCommentsFilename},
      {&ScreenMetaData::keyboardActionFilename, &ScreenMetaData::setKeyboardActionFilename},
  };
  for (auto const& [get, set] : streams) {
    // Copied because the getter returns a reference to the stored name, which the setter is about
    // to replace.
    std::string const name = ((*metaData).*get)();
    ((*metaData).*set)(PathUtil::redirectPath(name, oldName, newName));
  }
}

// ---- Helpers

Range<long long> Source::convertRange(Range<long long> const& range, UnsignedRational from,
                                      UnsignedRational to) {
  // The numerator of `from` ends up in the divisor, so zero must be refused before the division.
  if (from.numerator() == 0) {
    throw OrvantaException("unable to convert a range from an edit rate of zero");
  }
  // Casting the first factor makes the whole product 128 bits wide. From 30/1 to 25/1 the
  // multiplier is 25 and the divisor 30, so (30,300) becomes (25,250).
  Int128 const multiplier = Int128(from.denominator()) * to.numerator();
  Int128 const divisor = Int128(to.denominator()) * from.numerator();
  // Start and duration are truncated separately, so the end may fall short of the converted end:
  // (1,1) from 2/1 to 1/1 gives (0,0), though its end, 2, would convert to 1.
  return Range<long long>(scaleExactly(range.start, multiplier, divisor),
                          scaleExactly(range.duration, multiplier, divisor));
}

bool Source::statsAreCompatible(MediaFileStats const& a, MediaFileStats const& b) {
  if (a.numTracks() != b.numTracks()) {
    return false;
  }
  // Two files without tracks count as compatible; returning here also keeps the comparison below
  // from asking for a track 0 that does not exist.
  if (a.numTracks() == 0) {
    return true;
  }
  return a.trackType(0) == b.trackType(0) && durationTimesRate(a) == durationTimesRate(b);
}

std::optional<std::chrono::sys_seconds> Source::fileModificationTime(std::string const& filename) {
  if (!detail::fileExists(filename)) {
    return std::nullopt;
  }
  // The file clock may have another epoch than the system clock, hence the conversion; `floor`
  // then drops the fraction toward the earlier second.
  auto const written = std::filesystem::last_write_time(filename);
  return std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
}

std::string Source::modificationTimeText(std::optional<std::chrono::sys_seconds> time) {
  if (!time) {
    return "not-a-date-time";
  }
  // Flooring to days keeps the remainder between 0 and 24 hours even for times before 1970, as
  // `hh_mm_ss` needs here to give a clock time.
  auto const day = std::chrono::floor<std::chrono::days>(*time);
  std::chrono::year_month_day const date(day);
  std::chrono::hh_mm_ss const clock(*time - day);
  std::ostringstream out;
  // The global locale could put separators into the numbers, such as "2,024" for the year.
  out.imbue(std::locale::classic());
  // `setw` holds for the next output only and is repeated for each field, while the fill character
  // stays; minute 5 is thus written as "05".
  out << std::setfill('0') << std::setw(4) << static_cast<int>(date.year()) << std::setw(2)
      << static_cast<unsigned>(date.month()) << std::setw(2) << static_cast<unsigned>(date.day())
      << 'T' << std::setw(2) << clock.hours().count() << std::setw(2) << clock.minutes().count()
      << std::setw(2) << clock.seconds().count();
  return out.str();
}

// ---- Object

std::string Source::description() const {
  std::ostringstream out;
  out << "Source at " << static_cast<void const*>(this) << "\n";
  timeline_->toXML(out);
  out << "\n" << stats_->description() << "\n";
  return out.str();
}

void Source::xmlName(XMLOptions& options) const {
  options.writeName("Source");
}

void Source::xmlAttributes(XMLOptions& options) const {
  std::string const& filename = stats_->filename();
  // The path modifier affects only the written text; the modification time is looked up under the
  // unmodified name.
  options.attribute("src", options.modifyPath(filename));
  options.attribute("lastMod", modificationTimeText(fileModificationTime(filename)));
  options.attribute("rect", stats_->rect());
}

void Source::xmlBody(XMLOptions& options, int indentation) const {
  for (unsigned i = 0; i < stats_->numTracks(); ++i) {
    MediaFileStats::TrackStats const& track = stats_->trackStats(i);
    std::string metaData;
    for (std::string const& name : track.metaData) {
      // Each name is followed by a semicolon, the last one too, and a track without metadata files
      // gives an empty string.
      metaData += PathUtil::lastElement(name) + ";";
    }
    // Each track is written one level deeper than the source's other children.
    XmlElement(options, indentation + 1, "SourceTrack")
        .attribute("range", track.range)
        .attribute("type", static_cast<std::int32_t>(track.type))
        .attribute("editRate", track.rangeEditRate)
        .attribute("trackRect", track.rect)
        .attribute("sampleRate", track.sampleRate)
        .attribute("bitDepth", track.bitDepth)
        .attribute("numChannels", track.numChannels)
        .attribute("filename", PathUtil::lastElement(track.filename))
        .attribute("metaData", metaData)
        .closeAfterBlank();
  }
  metaDataXML(options, indentation);
}

// The one instantiation behind the header's `extern template` declaration, which stops other files
// from making their own.
template class ValueException<std::shared_ptr<Source const>>;

}  // namespace Orvanta
