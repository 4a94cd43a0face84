/*
 * Answers file name, source and track questions by passing each one to the binding the media
 * holds. Names go through `fileMediaRepresentation`, source and track through
 * `fileMediaSourceable`; both are virtual, so overriding them redirects the answers as well. The
 * binding starts null and is dereferenced directly, so a kind must bind before any of these is
 * asked.
 */
#include "orvanta/media/components/FileMediaForwarding.h"

#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

FileMediaForwarding::FileMediaForwarding() = default;

// `binding_` is left out and so starts null: sharing the original's would give the copy a binding
// whose owner is the original.
FileMediaForwarding::FileMediaForwarding(FileMediaForwarding const& other)
    : FileRepresentation(other), Sourceable(other) {}

FileMediaForwarding::~FileMediaForwarding() = default;

std::shared_ptr<Sourceable> FileMediaForwarding::fileMediaSourceable() const {
  return binding_;
}

std::shared_ptr<FileRepresentation> FileMediaForwarding::fileMediaRepresentation() const {
  return binding_;
}

void FileMediaForwarding::bind(std::shared_ptr<AbstractFileMedia> binding) {
  binding_ = std::move(binding);
}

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

namespace {

// Answers the very reference it was given, so the result lives no longer than the argument.
// `requiredSource` passes a temporary, which lasts until the return value has been copied from it.
std::shared_ptr<Source const> const& required(std::shared_ptr<Source const> const& source) {
  if (source == nullptr) {
    throw OrvantaException("attempting to use the source of a media that has none");
  }
  return source;
}

}  // namespace

std::shared_ptr<Source const> FileMediaForwarding::requiredSource() const {
  return required(source());
}

Range<OrvTime> FileMediaForwarding::trackRangeIn(std::shared_ptr<Source const> const& source,
                                                 unsigned int trackNumber) {
  return required(source)->timeRangeForTrack(trackNumber);
}

void FileMediaForwarding::xmlOfTrackAndSource(XMLOptions& options, char const* noSource) const {
  // Held for the whole call, so that the null test and the identifier concern the same source.
  // `this->` is needed because the local hides the member function.
  std::shared_ptr<Source const> const source = this->source();
  options.attribute("trackNumber", trackNumber());
  if (source == nullptr) {
    options.attribute("src", noSource);
  } else {
    options.attribute("src", source->xmlIdent(options));
  }
}

}  // namespace Orvanta
