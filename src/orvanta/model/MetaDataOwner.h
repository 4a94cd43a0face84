#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/MetaDataSlot.h"

namespace Orvanta {

// The base of the model objects that keep their own metadata map: it stores the map, made on
// first use (`generateMetaDataMap`) and null until then. A copy starts without a map, as
// `SubProject`'s copy does; the classes whose copies carry the metadata clone it: their copy
// constructors call `copyMetaDataOf`.
class ORVANTA_EXPORT MetaDataOwner : public SubProject {
 public:
  ~MetaDataOwner() override;

  // Makes the empty map when there is none.
  void generateMetaDataMap() const override;
  MetaDataMap* metaDataPtr() const override;

 protected:
  // Bound to `projectMutex`, without a map.
  explicit MetaDataOwner(std::weak_ptr<ThreadSafe const> projectMutex);
  // The project binding of `other`, without a map.
  MetaDataOwner(MetaDataOwner const& other);
  MetaDataOwner& operator=(MetaDataOwner const&) = delete;

  // Replaces this object's map by clones of `other`'s entries (`cloneMetaData`); no map when
  // `other` has none. Takes no lock of its own.
  void copyMetaDataOf(MetaDataOwner const& other);

 private:
  mutable detail::MetaDataSlot metaData_;
};

}  // namespace Orvanta
