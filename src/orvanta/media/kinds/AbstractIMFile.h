#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/kinds/FilePicture.h"
#include "orvanta/media/kinds/ImageMedia.h"

namespace Orvanta {

// A still from one track of an imported `Source`: a picture file's still-image track, or one
// frame of a video track. The base of the image file (`IMFile`) and of the screen recording's
// still; its file, source and track come from the file binding its kind holds
// (`FileMediaForwarding`). Its media limits are the source track's time range, and it has the
// size of the source track's frame at every time.
//
// Its XML attributes are the timing ones, then the track number, the source's identifier in the
// same document (4294967295 without a source, so that writing never fails) and the sum of start
// trims as n/d:
//
//   start="0" duration="1" scalar="1/1" mediaStart="0/1" mediaDuration="1/1" trackNumber="1"
//   src="3" trimStartSum="0/1"
//
// Its source, size, visual media range, XML attributes (the track number and source) and the
// toc and quiz of its parameters block are answered and written as `FilePicture` says.
//
// Locking: `width`, `height` and the XML attributes take the project's read lock.
class ORVANTA_EXPORT AbstractIMFile : public FilePicture<ImageMedia> {
 public:
  ~AbstractIMFile() override;

  [[nodiscard]] AbstractIMFile* clone() const override = 0;

  // The file picture's attributes, then trimStartSum.
  void xmlAttributes(XMLOptions& options) const override;

 protected:
  // A still of the frame at `mediaStart` over `duration` (see `ImageMedia`), whose limits are
  // the time range of `trackNumber` in `source`. Throws `OrvantaException` "invalid track
  // index" when the source has no such track, "trying to make an AbstractIMFile with an invalid
  // source track" when the track is neither a video nor a still-image track, and "attempting
  // to use the source of a media that has none" for an empty source.
  AbstractIMFile(OrvTime mediaStart, OrvTime duration,
                 std::weak_ptr<ThreadSafe const> const& projectMutex,
                 std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  AbstractIMFile(AbstractIMFile const& other);

 private:
  AbstractIMFile(OrvTime mediaStart, OrvTime duration, Range<OrvTime> const& sourceTrack,
                 std::weak_ptr<ThreadSafe const> const& projectMutex,
                 std::shared_ptr<Source const> const& source, unsigned int trackNumber);
};

}  // namespace Orvanta
