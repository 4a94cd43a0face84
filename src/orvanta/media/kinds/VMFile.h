#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/media/kinds/FilePicture.h"
#include "orvanta/media/kinds/VideoMedia.h"

namespace Orvanta {

class ProjectEditRate;
class ScreenMetaData;

// A video media showing one video track of an imported file: the base of the standard video
// file (`StandardVMFile`) and of the screen recording. Its file, source and track come from
// the file binding its kind holds (`FileMediaForwarding`). It has the size of its source
// track's frame at every time, and its parameters are timed in file time: a parametric time t
// is the file time S + t / k, S the media start and k the scalar, for every parameter.
//
// Its source, size, visual media range, XML attributes (the track number and source) and the
// toc and quiz of its parameters block are answered and written as `FilePicture` says.
//
// Locking: `isInstanceOf`, `width`, `height`, `visualMediaRange` and both time conversions
// take the project's read lock; `grabFrame` none beyond the calls it makes.
class ORVANTA_EXPORT VMFile : public FilePicture<VideoMedia> {
 public:
  ~VMFile() override;

  // A standard video file media showing `mediaRange` of `trackNumber` of `source` (see
  // `StandardVMFile::create`), owned by the caller.
  [[nodiscard]] static VMFile* create(Range<OrvTime> const& mediaRange,
                                      std::weak_ptr<ThreadSafe const> const& projectMutex,
                                      std::shared_ptr<Source const> const& source,
                                      unsigned int trackNumber);
  // A standard video file media of a file known by name (see `StandardVMFile::create`), owned
  // by the caller.
  [[nodiscard]] static VMFile* create(Range<OrvTime> const& mediaRange, Rect<float> const& frame,
                                      std::weak_ptr<ThreadSafe const> const& projectMutex,
                                      std::string const& fileName, double maxMediaEnd,
                                      double minMediaStart, unsigned int trackNumber);

  [[nodiscard]] VMFile* clone() const override = 0;

  // A new image file media (`IMFile`) of the frame shown at `time` truncated toward zero to a
  // whole unit: the frame of file time F (`toParameterTime` of that time, truncated toward
  // zero), on this media's source track, of media range (F, 1) and duration 1, placed on no
  // track. Throws without a source (see `width`), and what `IMFile` throws.
  std::shared_ptr<ImageMedia> grabFrame(double time) const override;

  // Builds the screen-recording metadata of this media's source track and makes it the value
  // of the screen-metadata attribute (replacing, not updating, an earlier one): a new
  // `ScreenMetaData` whose relative stream names resolve against this media, timed by this
  // media and loaded at `editRate`, of the track's frame size, given each metadata file name the
  // source's statistics list for the track, in order. Returns it. The media must be owned by a
  // shared pointer (`std::bad_weak_ptr` otherwise) and have a source (see `width`); both are
  // checked before anything changes.
  virtual std::shared_ptr<ScreenMetaData> setupScreenMetaData(
      std::weak_ptr<ProjectEditRate const> const& editRate);

 protected:
  // A media showing `mediaRange` of its source within the two limits (see `MediaImpl`).
  VMFile(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
         std::weak_ptr<ThreadSafe const> const& projectMutex);
  // A media showing `mediaRange` of track `trackNumber` of `source`, within that track's time
  // range (its start the minimum media start, its end the maximum media end). Throws as
  // `trackRangeIn` does, before the kind's own checks.
  VMFile(Range<OrvTime> const& mediaRange, std::weak_ptr<ThreadSafe const> const& projectMutex,
         std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  VMFile(VMFile const& other);

 private:
  VMFile(Range<OrvTime> const& mediaRange, Range<OrvTime> const& sourceTrack,
         std::weak_ptr<ThreadSafe const> const& projectMutex);
};

}  // namespace Orvanta
