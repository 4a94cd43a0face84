/*
 * Builds video file media from an imported source or from a bare file name, and copies them. Both
 * constructors keep one order: the base receives its time limits, a `FileMedia` binding is
 * attached, then the screen-metadata attribute is set up. A plain clone copies that binding
 * through the copy constructor, while `cloneWithSource` hands the whole job to the binding.
 */
#include "orvanta/media/kinds/StandardVMFile.h"

#include <ostream>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/components/FileMediaImpl.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

// Matches the `extern template` in the header: other files rely on this one instantiation instead
// of making their own.
template class FileMedia<StandardVMFile>;

StandardVMFile* StandardVMFile::create(Range<OrvTime> const& mediaRange,
                                       std::weak_ptr<ThreadSafe const> const& projectMutex,
                                       std::shared_ptr<Source const> const& source,
                                       unsigned int trackNumber) {
  return new StandardVMFile(mediaRange, projectMutex, source, trackNumber);
}

StandardVMFile* StandardVMFile::create(Range<OrvTime> const& mediaRange,
                                       Rect<float> const& /*frame*/,
                                       std::weak_ptr<ThreadSafe const> const& projectMutex,
                                       std::string const& fileName, double maxMediaEnd,
                                       double minMediaStart, unsigned int trackNumber) {
  return new StandardVMFile(mediaRange, projectMutex, fileName, maxMediaEnd, minMediaStart,
                            trackNumber);
}

StandardVMFile::StandardVMFile(Range<OrvTime> const& mediaRange,
                               std::weak_ptr<ThreadSafe const> const& projectMutex,
                               std::shared_ptr<Source const> const& source,
                               unsigned int trackNumber)
    : VMFile(mediaRange, projectMutex, source, trackNumber) {
  bind(std::make_shared<FileMedia<StandardVMFile>>(this, projectMutex, source, trackNumber));
  holdScreenMetaData();
  // A throw here abandons the half-built object: the language destroys its bases and frees the
  // memory, so the caller of `create` has nothing to release.
  if (source->mediaFileStats()->trackType(trackNumber) != MediaFileStats::TrackType::Video) {
    throw OrvantaException("trying to make a StandardVMFile with an invalid source track");
  }
}

// The base takes the minimum before the maximum, the reverse of the parameters here: with
// `maxMediaEnd` 30 and `minMediaStart` 5 it receives 5, then 30. Both are doubles, so the compiler
// would not notice a swap.
StandardVMFile::StandardVMFile(Range<OrvTime> const& mediaRange,
                               std::weak_ptr<ThreadSafe const> const& projectMutex,
                               std::string const& fileName, double maxMediaEnd,
                               double minMediaStart, unsigned int trackNumber)
    : VMFile(mediaRange, minMediaStart, maxMediaEnd, projectMutex) {
  bind(std::make_shared<FileMedia<StandardVMFile>>(this, projectMutex, fileName, trackNumber));
  holdScreenMetaData();
}

// `Media` is a virtual base, so this most derived class has to initialize it; left out of the
// list, it would be default-constructed instead of copied.
StandardVMFile::StandardVMFile(StandardVMFile const& other) : Media(other), VMFile(other) {
  bindCopyOf(other, this);
}

StandardVMFile::~StandardVMFile() = default;

StandardVMFile* StandardVMFile::clone() const {
  return cloneCarryingEdgeModifications([this] { return new StandardVMFile(*this); });
}

StandardVMFile* StandardVMFile::cloneWithSource(
    std::shared_ptr<Source const> const& newSource) const {
  return boundFileMedia<StandardVMFile>().cloneWithSource(newSource);
}

std::string StandardVMFile::description() const {
  return "StandardVMFile";
}

void StandardVMFile::xmlName(XMLOptions& options) const {
  // The element name differs from `description()`, so neither string can stand in for the other.
  options.writeName("VMFile");
}

}  // namespace Orvanta
