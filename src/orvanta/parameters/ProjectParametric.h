#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

// The `Parametric` side of the library's model objects, written once: an object reads its values
// at a parametric time under its own project's read lock (its `projectMutex()`), and so refuses
// them once that project is gone.
//
// `Object` derives from it and from `ProjectBound`; `Base` is `Parametric` or an interface that
// derives from it:
//
//   class Effect : public MetaDataOwner, ..., public ProjectParametric<Effect>, ...
//   class ScreenMetaDataImpl : public ProjectParametric<ScreenMetaDataImpl, ScreenMetaData>,
//                              public ProjectBound
template <typename Object, typename Base = Parametric>
class ORVANTA_EXPORT ProjectParametric : public Base {
 public:
  // `projectMutex()`. No lock.
  std::weak_ptr<ThreadSafe const> const& parametricProjectMutex() const final {
    return static_cast<Object const&>(*this).projectMutex();
  }

 protected:
  ProjectParametric() = default;
  ProjectParametric(ProjectParametric const&) = default;
  ProjectParametric& operator=(ProjectParametric const&) = delete;
  ~ProjectParametric() override = default;
};

}  // namespace Orvanta
