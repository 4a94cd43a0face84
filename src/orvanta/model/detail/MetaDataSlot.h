#pragma once

#include <memory>
#include <utility>

#include "orvanta/model/SubProject.h"

namespace Orvanta::detail {

// Where a `SubProject` that keeps its own metadata stores the map: null until made, then the
// empty map `make` made or the clone a copy was given. The owner holds it `mutable` and forwards
// its `generateMetaDataMap` to `make` and its `metaDataPtr` to `get`; a copy constructor that
// carries the metadata passes it `SubProject::cloneMetaData(other.currentMetaData())`, which
// reads the other's map under that object's metadata guard. Takes no lock of its own.
class MetaDataSlot {
 public:
  using Map = SubProject::MetaDataMap;

  // Without a map.
  MetaDataSlot() = default;
  // Holding `map`; without a map when it is null.
  explicit MetaDataSlot(std::unique_ptr<Map> map) noexcept : map_(std::move(map)) {}
  MetaDataSlot(MetaDataSlot const&) = delete;
  MetaDataSlot& operator=(MetaDataSlot const&) = delete;

  // Makes the empty map when there is none; keeps the one there is.
  void make() {
    if (map_ == nullptr) {
      map_ = std::make_unique<Map>();
    }
  }

  // The map, or null while there is none.
  Map* get() const { return map_.get(); }

  // Holds `map` in place of the map it held; none when `map` is null.
  void reset(std::unique_ptr<Map> map) noexcept { map_ = std::move(map); }

 private:
  std::unique_ptr<Map> map_;
};

}  // namespace Orvanta::detail
