/*
 * Passes each file and source question to the binding that the concrete media hands out, keeping
 * no state of its own. The checked accessor builds on the plain one.
 */
#include "orvanta/media/FileMediaForwarding.h"

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

FileMediaForwarding::~FileMediaForwarding() = default;

std::string FileMediaForwarding::fileName() const {
  return fileMediaRepresentation()->fileName();
}

std::string FileMediaForwarding::containerFileName() const {
  return fileMediaRepresentation()->containerFileName();
}

std::shared_ptr<Source const> FileMediaForwarding::source() const {
  return fileMediaSourceable()->source();
}

unsigned int FileMediaForwarding::trackNumber() const {
  return fileMediaSourceable()->trackNumber();
}

std::shared_ptr<Source const> FileMediaForwarding::requiredSource() const {
  // Fetched once, so the pointer tested is the pointer returned and stays alive meanwhile.
  std::shared_ptr<Source const> source = this->source();
  if (source == nullptr) {
    throw OrvantaException("attempting to use the source of a media that has none");
  }
  return source;
}

}  // namespace Orvanta
