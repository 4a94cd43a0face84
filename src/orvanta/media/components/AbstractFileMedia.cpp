/*
 * Ties a media to one track of a file, known through a weak reference to its source or, when there
 * is none, through a plain file name. The name, source and track getters read under the project's
 * read lock. For a change of source, trackIn tells whether the same track number suits the new
 * one, overlaps tests whether any shown part remains, and fitToTrack trims a copy to the new
 * track's range and resets its limits.
 */
#include "orvanta/media/components/AbstractFileMedia.h"

#include <utility>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/media/components/MediaImpl.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

AbstractFileMedia::AbstractFileMedia(std::weak_ptr<ThreadSafe const> projectMutex,
                                     std::shared_ptr<Source const> const& source,
                                     unsigned int trackNumber)
    : ProjectBound(std::move(projectMutex)), trackNumber_(trackNumber), source_(source) {}

AbstractFileMedia::AbstractFileMedia(std::weak_ptr<ThreadSafe const> projectMutex,
                                     std::string fileName, unsigned int trackNumber)
    : ProjectBound(std::move(projectMutex)),
      fileName_(std::move(fileName)),
      trackNumber_(trackNumber) {}

AbstractFileMedia::AbstractFileMedia(AbstractFileMedia const& other) = default;

AbstractFileMedia::~AbstractFileMedia() = default;

std::string AbstractFileMedia::description() const {
  return std::string();
}

std::string AbstractFileMedia::fileName() const {
  ProjectReadLock lock(projectMutex());
  // Holding the shared pointer for the whole body keeps the source alive while stats and trackFile
  // refer into it.
  std::shared_ptr<Source const> const source = source_.lock();
  if (source == nullptr) {
    return fileName_;
  }
  MediaFileStats const* stats = source->mediaFileStats();
  std::string const& trackFile = stats->filename(trackNumber_);
  // A track with a file of its own reports that file; otherwise the container's name stands in.
  return trackFile.empty() ? stats->filename() : trackFile;
}

// Gives the container's name even for a track that has a separate file, which is where it differs
// from fileName().
std::string AbstractFileMedia::containerFileName() const {
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<Source const> const source = source_.lock();
  return source == nullptr ? fileName_ : source->mediaFileStats()->filename();
}

std::shared_ptr<Source const> AbstractFileMedia::source() const {
  ProjectReadLock lock(projectMutex());
  return source_.lock();
}

unsigned int AbstractFileMedia::trackNumber() const {
  ProjectReadLock lock(projectMutex());
  return trackNumber_;
}

// The reference is weak, so the media does not keep its source alive; once the source is gone, the
// name getters fall back to fileName_.
void AbstractFileMedia::setSource(std::shared_ptr<Source const> const& source) {
  source_ = source;
}

std::optional<AbstractFileMedia::SourceTrack> AbstractFileMedia::trackIn(
    std::shared_ptr<Source const> const& newSource) const {
  std::shared_ptr<Source const> const current = source_.lock();
  if (current == nullptr || newSource == nullptr) {
    return std::nullopt;
  }
  MediaFileStats const* next = newSource->mediaFileStats();
  // The count is tested first so that trackType is not asked of the new source for a track it
  // lacks: track number 2 fails against a source with two tracks.
  if (trackNumber_ >= next->numTracks() ||
      next->trackType(trackNumber_) != current->mediaFileStats()->trackType(trackNumber_)) {
    return std::nullopt;
  }
  // A still has no time range to fit into, so the flag is set and the range is left at its
  // default.
  if (next->trackType(trackNumber_) == MediaFileStats::TrackType::StillImage) {
    return SourceTrack{true, Range<OrvTime>()};
  }
  return SourceTrack{false, newSource->timeRangeForTrack(trackNumber_)};
}

bool AbstractFileMedia::overlaps(Media const& media, Range<OrvTime> const& range) {
  return media.rationalMediaRange().intersects(range.asRationalRange());
}

// Works on a copy because a refusal can come late: when the start trim is refused, the end may
// already have been trimmed.
bool AbstractFileMedia::fitToTrack(MediaImpl& copy, Range<OrvTime> const& range) {
  // Keeps notifications off until the function returns, so the intermediate trims are not
  // reported.
  auto const quiet = copy.disableNotifies();
  Range<SafeRational> const media = copy.rationalMediaRange();
  SafeRational const scalar = copy.rationalScalar();
  SafeRational const mediaEnd = media.start + media.duration;
  SafeRational const start(range.start);
  SafeRational const end = start + SafeRational(range.duration);
  if (end < mediaEnd) {
    // Source time times the scalar gives track time, and rounding up keeps the end from sticking
    // out of the range. With a media end of 10, a range end of 8 and scalar 5/4, the excess is 2.5
    // track units, trimmed as 3; that removes 2.4 source units and ends at 7.6.
    OrvTime const amount = RationalUtil::toOrvTime(RationalUtil::Ceil((mediaEnd - end) * scalar));
    if (!copy.validTrimEnd(amount)) {
      return false;
    }
    copy.trimEnd(amount);
  }
  if (start > media.start) {
    // Rounding up here moves the start to or past the range's start: 3 source units at scalar 1/2
    // are 1.5, trimmed as 2, which removes 4.
    OrvTime const amount =
        RationalUtil::toOrvTime(RationalUtil::Ceil((start - media.start) * scalar));
    if (!copy.validTrimStart(amount)) {
      return false;
    }
    copy.trimStart(amount);
  }
  // The state is taken after the trims, since restoring an earlier one would undo them; only its
  // two limits are changed.
  std::shared_ptr<MediaState> const state = copy.state();
  state->setMinMediaStart(start);
  state->setMaxMediaEnd(end);
  copy.restoreState(state);
  return true;
}

}  // namespace Orvanta
