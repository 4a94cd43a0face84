#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ProjectAsset;

// The read-only visitor over the kinds of asset, implemented by the host: the const
// `Asset::receiveDispatcher` calls its one operation once, with the asset itself typed as its
// kind. Whatever the operation throws passes unchanged to the caller of `receiveDispatcher`.
class ORVANTA_EXPORT ConstAssetDispatcher {
 public:
  virtual ~ConstAssetDispatcher();

  virtual void dispatchAsset(std::shared_ptr<ProjectAsset const> asset) = 0;
};

}  // namespace Orvanta
