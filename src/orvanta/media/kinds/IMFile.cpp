/*
 * Pairs a still media with a `FileMedia` binding that points back at it: construction and copying
 * each bind in the constructor body, once the bases exist, and cloning onto another source is left
 * to that binding.
 */
#include "orvanta/media/kinds/IMFile.h"

#include <ostream>

#include "orvanta/media/components/FileMediaImpl.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

template class FileMedia<IMFile>;

IMFile::IMFile(OrvTime mediaStart, OrvTime duration,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber)
    : AbstractIMFile(mediaStart, duration, projectMutex, source, trackNumber) {
  bind(std::make_shared<FileMedia<IMFile>>(this, projectMutex, source, trackNumber));
  holdScreenMetaData();
}

// `Media` is a virtual base, so this most derived class must copy it itself; an initializer for it
// in `AbstractIMFile` is skipped.
IMFile::IMFile(IMFile const& other) : Media(other), AbstractIMFile(other) {
  bindCopyOf(other, this);
}

IMFile::~IMFile() = default;

IMFile* IMFile::clone() const {
  // The copy constructor is private, so the `new` has to be written in a member and handed over as
  // a lambda.
  return cloneCarryingEdgeModifications([this] { return new IMFile(*this); });
}

IMFile* IMFile::cloneWithSource(std::shared_ptr<Source const> const& newSource) const {
  return boundFileMedia<IMFile>().cloneWithSource(newSource);
}

void IMFile::xmlName(XMLOptions& options) const {
  options.writeName("IMFile");
}

}  // namespace Orvanta
