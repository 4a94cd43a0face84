/*
 * Answers size, range, identity and XML for a picture backed by one track of a source, by asking
 * the file binding for that source and track under the project's read lock. The bodies are
 * templates kept out of the header and instantiated at the end for the two kinds of picture.
 */
#include "orvanta/media/kinds/FilePicture.h"

#include "orvanta/media/kinds/ImageMedia.h"
#include "orvanta/media/kinds/VideoMedia.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

template <typename Picture>
FilePicture<Picture>::FilePicture(FilePicture const& other)
    : Media(other), Picture(other), FileMediaForwarding(other) {}

template <typename Picture>
FilePicture<Picture>::~FilePicture() = default;

template <typename Picture>
bool FilePicture<Picture>::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  // `this->` is needed for names from `Picture`, a base that depends on the template parameter;
  // names from `FileMediaForwarding` are found without it.
  ProjectReadLock lock(this->projectMutex());
  // Compares pointers: an equal but separate source does not match, and null matches a picture
  // without a source.
  return this->source() == source;
}

template <typename Picture>
float FilePicture<Picture>::width(SafeRational /*time*/) const {
  ProjectReadLock lock(this->projectMutex());
  return requiredSource()->trackRect(trackNumber()).width();
}

template <typename Picture>
float FilePicture<Picture>::height(SafeRational /*time*/) const {
  ProjectReadLock lock(this->projectMutex());
  return requiredSource()->trackRect(trackNumber()).height();
}

template <typename Picture>
Range<double> FilePicture<Picture>::visualMediaRange() const {
  ProjectReadLock lock(this->projectMutex());
  return this->mediaRange();
}

template <typename Picture>
void FilePicture<Picture>::xmlAttributes(XMLOptions& options) const {
  // Held over both calls, so that the picture's attributes and its track and source come from one
  // state of the project.
  ProjectReadLock lock(this->projectMutex());
  Picture::xmlAttributes(options);
  xmlOfTrackAndSource(options, "4294967295");
}

template <typename Picture>
void FilePicture<Picture>::xmlOfParameters(XMLOptions& options, int indentation) const {
  Picture::xmlOfParameters(options, indentation);
  this->xmlOfTocAndQuiz(options, indentation);
}

// Another kind of picture needs its line here and an `extern template` line in the header, or its
// members will not link.
template class FilePicture<VideoMedia>;
template class FilePicture<ImageMedia>;

}  // namespace Orvanta
