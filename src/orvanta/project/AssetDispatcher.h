#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ProjectAsset;

// Visitor over the kinds of asset, implemented by the host: `Asset::receiveDispatcher` calls
// its one operation once, with the asset itself typed as its kind. Whatever the operation
// throws passes unchanged to the caller of `receiveDispatcher`.
class ORVANTA_EXPORT AssetDispatcher {
 public:
  virtual ~AssetDispatcher();

  virtual void dispatchAsset(std::shared_ptr<ProjectAsset> asset) = 0;
};

}  // namespace Orvanta
