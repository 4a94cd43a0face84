/*
 * Makes video file media and turns a media's bound source and track into stills and
 * screen-recording metadata. Both `create` overloads hand over to `StandardVMFile`; the
 * constructors end in the one that takes two limits as doubles. `grabFrame` and
 * `setupScreenMetaData` fetch the source through `requiredSource` first, so a media without one
 * fails before anything is built or stored.
 */
#include "orvanta/media/kinds/VMFile.h"

#include <cmath>
#include <string>
#include <vector>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

VMFile* VMFile::create(Range<OrvTime> const& mediaRange,
                       std::weak_ptr<ThreadSafe const> const& projectMutex,
                       std::shared_ptr<Source const> const& source, unsigned int trackNumber) {
  return StandardVMFile::create(mediaRange, projectMutex, source, trackNumber);
}

// `maxMediaEnd` comes before `minMediaStart` here, while the constructors take the minimum first.
// Both are doubles, so a swapped pair still compiles.
VMFile* VMFile::create(Range<OrvTime> const& mediaRange, Rect<float> const& frame,
                       std::weak_ptr<ThreadSafe const> const& projectMutex,
                       std::string const& fileName, double maxMediaEnd, double minMediaStart,
                       unsigned int trackNumber) {
  return StandardVMFile::create(mediaRange, frame, projectMutex, fileName, maxMediaEnd,
                                minMediaStart, trackNumber);
}

VMFile::VMFile(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
               std::weak_ptr<ThreadSafe const> const& projectMutex)
    : FilePicture(mediaRange, minMediaStart, maxMediaEnd, projectMutex) {}

VMFile::VMFile(Range<OrvTime> const& mediaRange,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber)
    : VMFile(mediaRange, trackRangeIn(source, trackNumber), projectMutex) {}

// Adds in double, not in `OrvTime`: a track starting at 30 and lasting 120 gives the limits 30 and
// 150.
VMFile::VMFile(Range<OrvTime> const& mediaRange, Range<OrvTime> const& sourceTrack,
               std::weak_ptr<ThreadSafe const> const& projectMutex)
    : VMFile(mediaRange, static_cast<double>(sourceTrack.start),
             static_cast<double>(sourceTrack.start) + static_cast<double>(sourceTrack.duration),
             projectMutex) {}

// `Media` is a virtual base and this class is abstract, so the concrete kind's copy constructor
// must itself pass `other` to `Media`.
VMFile::VMFile(VMFile const& other) : Media(other), FilePicture(other) {}

VMFile::~VMFile() = default;

std::shared_ptr<ImageMedia> VMFile::grabFrame(double time) const {
  std::shared_ptr<Source const> const source = requiredSource();
  // Truncated twice, before and after the conversion: with media start 100 and scalar 2, time 7.9
  // becomes 7, then 103.5, then frame 103.
  SafeRational const local(static_cast<long long>(std::trunc(time)));
  RationalTime const fileTime = toParameterTime(local);
  auto const frame = static_cast<OrvTime>(std::trunc(fileTime.asDouble()));
  return std::make_shared<IMFile>(frame, 1, projectMutex(), source, trackNumber());
}

std::shared_ptr<ScreenMetaData> VMFile::setupScreenMetaData(
    std::weak_ptr<ProjectEditRate const> const& editRate) {
  auto const self = std::dynamic_pointer_cast<VMFile>(shared_from_this());
  std::shared_ptr<Source const> const source = requiredSource();
  unsigned int const track = trackNumber();
  MediaFileStats const* stats = source->mediaFileStats();
  std::vector<std::string> const names = stats->metaData(track);
  Rect<int> const frame = stats->trackRect(track);
  // The metadata gets only weak pointers to this media, whose attribute will hold it, so these
  // links form no ownership cycle.
  std::shared_ptr<ScreenMetaData> const metaData(
      ScreenMetaData::create(projectMutex(), std::weak_ptr<FileRepresentation const>(self),
                             editRate, std::weak_ptr<Parametric const>(self)));
  metaData->setRecordingSize(frame.width(), frame.height());
  for (std::string const& name : names) {
    metaData->setFilename(name);
  }
  // Stored last, once size and file names are set, so the attribute never receives half-filled
  // metadata.
  screenMetaData()->setValue(metaData);
  return metaData;
}

}  // namespace Orvanta
