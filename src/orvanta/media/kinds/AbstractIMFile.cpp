/*
 * Builds the base of a still picture taken from one source track: the track's time range sets the
 * media limits, and only video and still-image tracks are accepted.
 */
#include "orvanta/media/kinds/AbstractIMFile.h"

#include <ostream>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

AbstractIMFile::AbstractIMFile(OrvTime mediaStart, OrvTime duration,
                               std::weak_ptr<ThreadSafe const> const& projectMutex,
                               std::shared_ptr<Source const> const& source,
                               unsigned int trackNumber)
    : AbstractIMFile(mediaStart, duration, trackRangeIn(source, trackNumber), projectMutex, source,
                     trackNumber) {}

AbstractIMFile::AbstractIMFile(OrvTime mediaStart, OrvTime duration,
                               Range<OrvTime> const& sourceTrack,
                               std::weak_ptr<ThreadSafe const> const& projectMutex,
                               std::shared_ptr<Source const> const& source,
                               unsigned int trackNumber)
    : FilePicture(
          mediaStart, duration, static_cast<double>(sourceTrack.start),
          static_cast<double>(sourceTrack.start) + static_cast<double>(sourceTrack.duration),
          projectMutex) {
  // The delegating constructor has already looked up the track range, which refuses an empty
  // source, so source can be dereferenced here. The base is built by now, and a throw destroys it
  // again.
  MediaFileStats::TrackType const type = source->mediaFileStats()->trackType(trackNumber);
  if (type != MediaFileStats::TrackType::Video && type != MediaFileStats::TrackType::StillImage) {
    throw OrvantaException("trying to make an AbstractIMFile with an invalid source track");
  }
}

// Media is a virtual base, so this initialiser is ignored when a derived kind is being copied;
// each concrete kind must pass other to Media in its own copy constructor.
AbstractIMFile::AbstractIMFile(AbstractIMFile const& other) : Media(other), FilePicture(other) {}

AbstractIMFile::~AbstractIMFile() = default;

void AbstractIMFile::xmlAttributes(XMLOptions& options) const {
  // One lock spans both writes, so the trim sum matches the timing attributes before it.
  ProjectReadLock lock(projectMutex());
  FilePicture::xmlAttributes(options);
  options.attribute("trimStartSum", trimStartSum());
}

}  // namespace Orvanta
