#include "orvanta/project/Asset.h"

#include <utility>

#include "orvanta/model/AttributeInterface.h"

namespace Orvanta {

Asset::Asset(std::weak_ptr<ThreadSafe const> projectMutex) : SubProject(std::move(projectMutex)) {}

Asset::~Asset() = default;

void Asset::generateMetaDataMap() const {
  if (metaData_ == nullptr) {
    metaData_ = std::make_unique<MetaDataMap>();
  }
}

SubProject::MetaDataMap* Asset::metaDataPtr() const {
  return metaData_.get();
}

}  // namespace Orvanta
