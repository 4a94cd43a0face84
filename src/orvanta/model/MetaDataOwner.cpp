/*
 * Keeps the metadata map in a mutable slot, so that a const object can still create it on demand.
 */
#include "orvanta/model/MetaDataOwner.h"

#include <utility>

namespace Orvanta {

MetaDataOwner::MetaDataOwner(std::weak_ptr<ThreadSafe const> projectMutex)
    : SubProject(std::move(projectMutex)) {}

// The slot is left out of the initializers on purpose: it starts empty instead of being copied.
MetaDataOwner::MetaDataOwner(MetaDataOwner const& other) : SubProject(other) {}

MetaDataOwner::~MetaDataOwner() = default;

void MetaDataOwner::generateMetaDataMap() const {
  metaData_.make();
}

SubProject::MetaDataMap* MetaDataOwner::metaDataPtr() const {
  return metaData_.get();
}

void MetaDataOwner::copyMetaDataOf(MetaDataOwner const& other) {
  // The clones are made before `reset` runs, so an exception while cloning leaves the present map
  // in place.
  metaData_.reset(cloneMetaData(other.currentMetaData()));
}

}  // namespace Orvanta
