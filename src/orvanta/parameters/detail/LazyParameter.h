#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/parameters/detail/MadeOnce.h"
#include "orvanta/parameters/detail/ParameterDefault.h"

namespace Orvanta {

class Parametric;
class Scalable;
class XMLOptions;

namespace detail {

// A keyframed double parameter (P = InterpolatingParam<double>) or a vector of them
// (P = VectorParam) that its owner holds at its default, described by a `ParameterDefault`,
// until somebody asks for it: then it is made once, thread-safely (`MadeOnce`), and the same
// object is handed out every time after. Until then it costs two pointers, and what the owner
// computes from it (its values, its XML) comes from the default, without making it: the made
// parameter would give the same until edited, and editing needs it handed out.
//
// Making and reading run under the project's read lock or write lock, as the owner's accessors
// do; the copy and `setScalable` run in the owner's constructor and destructor.
template <typename P>
class LazyParameter {
 public:
  // The parameter `initial` describes, not made. `initial` must outlive the slot.
  explicit LazyParameter(ParameterDefault const& initial) : initial_(&initial) {}
  // A copy of `other`'s parameter when it has one made (keyframes, interpolaters and names
  // come along, nothing is shared, no observers), none otherwise.
  LazyParameter(LazyParameter const& other);
  LazyParameter& operator=(LazyParameter const&) = delete;
  ~LazyParameter() = default;

  // The parameter, or null while none is made.
  P* get() const { return made_.get(); }

  // The parameter, made at its default when there is none yet, bound to `projectMutex` and
  // consulting `scalable` (null for none). Inline, the making out of line: once the parameter is
  // made, the owner's accessor reaches it with a load and a test.
  std::shared_ptr<P> const& made(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                 Scalable const* scalable) const {
    if (std::shared_ptr<P> const* const parameter = made_.find()) [[likely]] {
      return *parameter;
    }
    return makeNow(projectMutex, scalable);
  }

  // Hands `scalable` to the parameter when it is made; one made later is given its owner's
  // scalable by `made`.
  void setScalable(Scalable const* scalable);

  // The value of the parameter (dimension `dimension` of a vector) at the parametric time `time`
  // of `parametric`: `parametric.parameterValueAtTime`, or the default value while the
  // parameter is not made.
  double valueAt(Parametric const& parametric, int dimension, SafeRational time) const;

  // Writes the parameter as its `toXML` does, or its default's element while it is not made
  // (`DefaultParameterXml`).
  void toXML(XMLOptions& options, int indentation, std::string_view extra) const;

 private:
  // `made` while no parameter is made: makes it, or takes the one another reader made meanwhile.
  // Cold: its call stays out of the accessors' straight path.
  [[gnu::cold]] std::shared_ptr<P> const& makeNow(
      std::weak_ptr<ThreadSafe const> const& projectMutex, Scalable const* scalable) const;

  ParameterDefault const* initial_;
  MadeOnce<P> made_;
};

extern template class LazyParameter<InterpolatingParam<double>>;
extern template class LazyParameter<VectorParam>;

}  // namespace detail
}  // namespace Orvanta
