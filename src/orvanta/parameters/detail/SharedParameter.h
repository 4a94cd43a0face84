#pragma once

#include <memory>

namespace Orvanta {
class ParameterInterface;
}  // namespace Orvanta

namespace Orvanta::detail {

// Puts a parameter known only by its untyped face (a clone, say) into a shared pointer made for
// its typed face `Parameter<T>`, so that its weak self-reference is armed and it can hand out
// shared pointers to itself (dispatch, notification while an update collection is open). A
// shared pointer made straight from a `ParameterInterface*` would leave it unarmed. An empty
// pointer gives an empty pointer.
std::shared_ptr<ParameterInterface> shareParameter(std::unique_ptr<ParameterInterface> parameter);

}  // namespace Orvanta::detail
