#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class AssetDispatcher;
class ConstAssetDispatcher;
template <typename T>
class Attribute;

// The base of the self-contained pieces of composition a host keeps beside a project's own
// timeline; `ProjectAsset` is the only kind. An asset is a model object bound to the lock of
// the project it was made for, with a display name, metadata of its own (made empty on first
// use, never written in the asset's element), no extra data, and dispatch to a host's visitor.
//
// An asset exists only through the shared pointer its kind's `create` made: dispatch hands out
// that very pointer, and throws `std::bad_weak_ptr` for an asset that no shared pointer owns.
class ORVANTA_EXPORT Asset : public MetaDataOwner, public std::enable_shared_from_this<Asset> {
 public:
  Asset(Asset const&) = delete;
  Asset& operator=(Asset const&) = delete;
  ~Asset() override;

  // Calls the dispatcher's `dispatchAsset` once, with this asset typed as its kind.
  virtual void receiveDispatcher(AssetDispatcher* dispatcher) = 0;
  virtual void receiveDispatcher(ConstAssetDispatcher* dispatcher) const = 0;

  // The name a host shows for the asset.
  virtual std::shared_ptr<Attribute<std::string> const> displayName() const = 0;

 protected:
  // Bound to `projectMutex`; no metadata.
  explicit Asset(std::weak_ptr<ThreadSafe const> projectMutex);
};

}  // namespace Orvanta
