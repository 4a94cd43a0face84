/*
 * Ties a file binding to the media holding it through a raw back pointer, and uses that pointer to
 * copy the media itself. `cloneForOwner` copies the binding alone, for a media copy being made;
 * `cloneWithSource` copies the whole media, then points the copy's own binding at the new source.
 * Both keep the project read-locked throughout and hold the unfinished copy in a unique pointer
 * until it is released to the caller.
 */
#pragma once

// The member definitions of `FileMedia<T>`, for the one .cpp that instantiates a kind's
// binding (`template class FileMedia<Kind>;`).

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

template <typename T>
ORVANTA_EXPORT FileMedia<T>::FileMedia(T* owner, std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::shared_ptr<Source const> const& source,
                                       unsigned int trackNumber)
    : AbstractFileMedia(std::move(projectMutex), source, trackNumber), owner_(owner) {}

template <typename T>
ORVANTA_EXPORT FileMedia<T>::FileMedia(T* owner, std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::string const& fileName, unsigned int trackNumber)
    : AbstractFileMedia(std::move(projectMutex), fileName, trackNumber), owner_(owner) {}

// The owner is cleared so that a copy never refers to the original's media; `cloneForOwner` sets
// the new one straight afterwards.
template <typename T>
ORVANTA_EXPORT FileMedia<T>::FileMedia(FileMedia const& other)
    : AbstractFileMedia(other), owner_(nullptr) {}

template <typename T>
ORVANTA_EXPORT FileMedia<T>::~FileMedia() = default;

template <typename T>
ORVANTA_EXPORT FileMedia<T>* FileMedia<T>::cloneForOwner(T* owner) const {
  ProjectReadLock lock(projectMutex());
  // The copy constructor is protected, so `make_unique` could not call it.
  std::unique_ptr<FileMedia> copy(new FileMedia(*this));
  copy->owner_ = owner;
  return copy.release();
}

template <typename T>
ORVANTA_EXPORT T* FileMedia<T>::cloneWithSource(
    std::shared_ptr<Source const> const& newSource) const {
  ProjectReadLock lock(projectMutex());
  std::optional<SourceTrack> const track = trackIn(newSource);
  // Only a time-based track has to overlap the owner's range. Testing before `clone()` means a
  // refusal here costs no copy.
  if (!track || (!track->still && !overlaps(*owner_, track->range))) {
    return nullptr;
  }
  std::unique_ptr<T> copy(owner_->clone());
  // When the fit is refused, the unique pointer destroys the partly trimmed copy; the owner was
  // never touched.
  if (!track->still && !fitToTrack(*copy, track->range)) {
    return nullptr;
  }
  // Done last, once the trims are accepted. The copy has a binding of its own, so the owner stays
  // on its current source.
  std::dynamic_pointer_cast<FileMedia>(copy->fileMediaSourceable())->setSource(newSource);
  return copy.release();
}

}  // namespace Orvanta
