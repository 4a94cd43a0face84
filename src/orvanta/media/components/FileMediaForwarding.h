#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/AbstractFileMedia.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/core/FileRepresentation.h"
#include "orvanta/media/core/Sourceable.h"

namespace Orvanta {
class XMLOptions;
}  // namespace Orvanta

namespace Orvanta {

// The `FileRepresentation` and `Sourceable` answers of a file-backed media (image, video and
// audio files, screen recordings), each the answer of the file binding (`FileMedia<T>`) the
// media holds; the binding takes the project's read lock. A kind makes its binding in its
// constructors (`bind`, `bindCopyOf`), and makes its typed copies itself (`cloneWithSource`)
// through the binding typed as it made it (`boundFileMedia`).
class ORVANTA_EXPORT FileMediaForwarding : public FileRepresentation, public Sourceable {
 public:
  ~FileMediaForwarding() override;

  std::string fileName() const override;
  std::string containerFileName() const override;
  std::shared_ptr<Source const> source() const override;
  unsigned int trackNumber() const override;

  // The binding as `Sourceable` and as `FileRepresentation`, sharing ownership with the
  // media's pointer to it.
  virtual std::shared_ptr<Sourceable> fileMediaSourceable() const;
  virtual std::shared_ptr<FileRepresentation> fileMediaRepresentation() const;

 protected:
  // No binding yet: the kind's constructor makes it.
  FileMediaForwarding();
  // No binding either: a copy is bound to a copy of the original's binding (`bindCopyOf`).
  FileMediaForwarding(FileMediaForwarding const& other);
  FileMediaForwarding& operator=(FileMediaForwarding const&) = delete;

  // Makes `binding`, made by the kind with the media as its owner, the media's binding.
  void bind(std::shared_ptr<AbstractFileMedia> binding);
  // Binds `copy`, being made as a copy of `original`, to a copy of `original`'s binding held
  // by `copy` (`FileMedia::cloneForOwner`, read-locked).
  template <typename T>
  void bindCopyOf(T const& original, T* copy) {
    binding_.reset(original.template boundFileMedia<T>().cloneForOwner(copy));
  }
  // The binding, typed as the kind T made it.
  template <typename T>
  FileMedia<T>& boundFileMedia() const {
    return static_cast<FileMedia<T>&>(*binding_);
  }

  // The source, or `OrvantaException` "attempting to use the source of a media that has none"
  // when the media was made from a file name or its source is gone.
  std::shared_ptr<Source const> requiredSource() const;
  // The time range of `trackNumber` in `source`, for a kind's constructor: throws as
  // `requiredSource` for an empty source, and `OrvantaException` "invalid track index" when the
  // source has no such track.
  static Range<OrvTime> trackRangeIn(std::shared_ptr<Source const> const& source,
                                     unsigned int trackNumber);

  // Writes ` trackNumber="n" src="id"`: the track number, and the source's identifier in the
  // document `options` writes (`noSource` when the media has no source).
  void xmlOfTrackAndSource(XMLOptions& options, char const* noSource) const;

 private:
  std::shared_ptr<AbstractFileMedia> binding_;
};

}  // namespace Orvanta
