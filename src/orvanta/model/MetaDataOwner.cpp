#include "orvanta/model/MetaDataOwner.h"

#include <utility>

namespace Orvanta {

MetaDataOwner::MetaDataOwner() = default;

MetaDataOwner::MetaDataOwner(std::weak_ptr<ThreadSafe const> projectMutex)
    : SubProject(std::move(projectMutex)) {}

MetaDataOwner::MetaDataOwner(MetaDataOwner const& other) : SubProject(other) {}

MetaDataOwner::~MetaDataOwner() = default;

void MetaDataOwner::generateMetaDataMap() const {
  if (metaData_ == nullptr) {
    metaData_ = std::make_unique<MetaDataMap>();
  }
}

SubProject::MetaDataMap* MetaDataOwner::metaDataPtr() const {
  return metaData_.get();
}

void MetaDataOwner::copyMetaDataOf(MetaDataOwner const& other) {
  metaData_ = cloneMetaData(other.currentMetaData());
}

}  // namespace Orvanta
