/*
 * Passes the project's lock on to the metadata base and defines the destructor.
 */
#include "orvanta/project/Asset.h"

#include <utility>

#include "orvanta/model/AttributeInterface.h"

namespace Orvanta {

Asset::Asset(std::weak_ptr<ThreadSafe const> projectMutex)
    : MetaDataOwner(std::move(projectMutex)) {}

Asset::~Asset() = default;

}  // namespace Orvanta
