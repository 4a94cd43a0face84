#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/FileRepresentation.h"
#include "orvanta/media/Sourceable.h"

namespace Orvanta {

// The `FileRepresentation` and `Sourceable` answers of a file-backed media (image, video and
// audio files, screen recordings), each the answer of the file binding (`FileMedia<T>`) the
// media holds; the binding takes the project's read lock. A kind hands out its binding through
// the two accessors below and makes its typed copies itself (`cloneWithSource`).
class ORVANTA_EXPORT FileMediaForwarding : public FileRepresentation, public Sourceable {
 public:
  ~FileMediaForwarding() override;

  std::string fileName() const override;
  std::string containerFileName() const override;
  std::shared_ptr<Source const> source() const override;
  unsigned int trackNumber() const override;

  // The binding as `Sourceable` and as `FileRepresentation`, sharing ownership with the
  // media's pointer to it.
  virtual std::shared_ptr<Sourceable> fileMediaSourceable() const = 0;
  virtual std::shared_ptr<FileRepresentation> fileMediaRepresentation() const = 0;

 protected:
  // The source, or `OrvantaException` "attempting to use the source of a media that has none"
  // when the media was made from a file name or its source is gone.
  std::shared_ptr<Source const> requiredSource() const;
};

}  // namespace Orvanta
