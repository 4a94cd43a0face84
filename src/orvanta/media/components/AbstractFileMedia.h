#pragma once

#include <memory>
#include <optional>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/FileRepresentation.h"
#include "orvanta/media/core/Sourceable.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Media;
class MediaImpl;

// The binding of a file-backed media to where it comes from, held by the media: one track
// number and either a `Source` of the project's source bin (held weakly: a binding never keeps
// its source alive) or a bare file name. It answers the media's `FileRepresentation` and
// `Sourceable` questions; `FileMedia<T>` adds the owning media, through which it makes copies
// of the media on other sources.
//
// Locking: every accessor takes the project's read lock for its duration (and throws
// `DanglingWeakPtrException<ThreadSafe const>` when the project is gone).
class ORVANTA_EXPORT AbstractFileMedia : public OrvObject,
                                         public FileRepresentation,
                                         public Sourceable,
                                         public ProjectBound {
 public:
  ~AbstractFileMedia() override;

  // "".
  std::string description() const override;

  // With a living source: the file the source's statistics name for the track, or the
  // source's own file when they name none. Otherwise the stored file name: "" for a binding
  // made from a source that is gone.
  std::string fileName() const override;
  // With a living source: the source's own file. Otherwise the stored file name.
  std::string containerFileName() const override;
  // The source while it lives; empty for a binding made from a file name.
  std::shared_ptr<Source const> source() const override;
  unsigned int trackNumber() const override;

 protected:
  // Bound to `trackNumber` of `source`; nothing is checked.
  AbstractFileMedia(std::weak_ptr<ThreadSafe const> projectMutex,
                    std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  // Bound to a file by name, with no source.
  AbstractFileMedia(std::weak_ptr<ThreadSafe const> projectMutex, std::string fileName,
                    unsigned int trackNumber);
  AbstractFileMedia(AbstractFileMedia const& other);
  AbstractFileMedia& operator=(AbstractFileMedia const&) = delete;

  // Points the binding at `source`; the track number stays.
  void setSource(std::shared_ptr<Source const> const& source);

  // The track of `newSource` that a copy of the media would show.
  struct SourceTrack {
    // A still-image track: the copy keeps the media's timing.
    bool still = false;
    // The track's time range in `newSource`, for a time-based track.
    Range<OrvTime> range;
  };
  // The track of this binding's number in `newSource`, when it is of the same kind as in the
  // current source; none when `newSource` has no such track, its track is of another kind,
  // `newSource` is empty or the current source is gone (nothing to compare with). Throws what
  // the sources' statistics throw for a track number beyond the current source's tracks, and
  // "invalid track index" when `newSource` has no time range for the track.
  std::optional<SourceTrack> trackIn(std::shared_ptr<Source const> const& newSource) const;

  // Whether `media`'s media range and `range` overlap by a positive length.
  static bool overlaps(Media const& media, Range<OrvTime> const& range);

 private:
  // Only a binding's own copying fits a media, and only the fresh copy it made: the fit edits
  // without a track's checks and reports nothing, which no media that lies on a track, or that
  // anyone watches, may undergo.
  template <typename T>
  friend class FileMedia;

  // Fits `copy`, a fresh copy that no shared pointer owns yet and nobody watches, to a source
  // track of time range `range`: trims the end, then the start, by what lies outside the range
  // (in track units, rounded up), then makes the range's start and end the copy's media limits.
  // Nothing is reported meanwhile. False, when the copy refuses a trim.
  static bool fitToTrack(MediaImpl& copy, Range<OrvTime> const& range);

  std::string fileName_;
  unsigned int trackNumber_;
  std::weak_ptr<Source const> source_;
};

}  // namespace Orvanta
