#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/AbstractFileMedia.h"

namespace Orvanta {

// The file binding of one file-backed media kind T (an image file, a video file, an audio
// file, a screen recording's still or video): an `AbstractFileMedia` that knows the media
// holding it (its owner, not owned), so that it can copy that media onto another source.
//
// A media makes its binding in its constructor with itself as owner, and its copy constructor
// gives the copy a binding of its own with `cloneForOwner`. T is a `MediaImpl` whose `clone()`
// returns a T* and whose `fileMediaSourceable()` hands out this binding.
//
// The member definitions are in "orvanta/media/components/FileMediaImpl.h"; each kind's header
// declares its instance `extern`, and the kind's own .cpp instantiates it.
template <typename T>
class ORVANTA_EXPORT FileMedia : public AbstractFileMedia {
 public:
  // Bound to `trackNumber` of `source`, held by `owner`.
  FileMedia(T* owner, std::weak_ptr<ThreadSafe const> projectMutex,
            std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  // Bound to a file by name, with no source, held by `owner`.
  FileMedia(T* owner, std::weak_ptr<ThreadSafe const> projectMutex, std::string const& fileName,
            unsigned int trackNumber);
  ~FileMedia() override;

  // A copy of this binding held by `owner`, owned by the caller. Read-locked.
  [[nodiscard]] virtual FileMedia* cloneForOwner(T* owner) const;

  // Under the project's read lock, a copy of the owner (its `clone()`) bound to the same track
  // of `newSource`, owned by the caller, who completes it with `setupSharedClone`:
  //   - a still-image track: the copy keeps the owner's timing;
  //   - a time-based track: the copy is trimmed to the track's time range in `newSource` (end
  //     first, then start, each rounded up to whole track units) and takes that range as its
  //     media limits.
  // Null, and nothing made, when the track is missing in `newSource` or of another kind, the
  // current source is gone, the owner's media range misses the track's time range, or the
  // copy refuses a trim. Throws what the sources throw for a track they do not know.
  [[nodiscard]] T* cloneWithSource(std::shared_ptr<Source const> const& newSource) const override;

 protected:
  // Copies the binding without an owner.
  FileMedia(FileMedia const& other);

 private:
  T* owner_;
};

}  // namespace Orvanta
