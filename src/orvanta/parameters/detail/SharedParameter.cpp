/*
 * Tries the listed value types one by one until a cast finds the parameter's typed face, then
 * moves ownership into a shared pointer of that type.
 */
#include "orvanta/parameters/detail/SharedParameter.h"

#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta::detail {

namespace {

// Shares `parameter` through `Parameter<T>` when it is one; otherwise leaves it alone.
template <typename T>
void shareAs(std::unique_ptr<ParameterInterface>& parameter,
             std::shared_ptr<ParameterInterface>& shared) {
  // An earlier type has matched, and `parameter` is empty by now.
  if (shared != nullptr) {
    return;
  }
  if (auto* const typed = dynamic_cast<Parameter<T>*>(parameter.get())) {
    // Released first because the shared pointer's constructor deletes `typed` itself if it throws;
    // two owners would delete it twice.
    parameter.release();
    shared = std::shared_ptr<Parameter<T>>(typed);
  }
}

}  // namespace

std::shared_ptr<ParameterInterface> shareParameter(std::unique_ptr<ParameterInterface> parameter) {
  std::shared_ptr<ParameterInterface> shared;
#define ORVANTA_SHARE_AS(T) shareAs<T>(parameter, shared);
  ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_SHARE_AS)
#undef ORVANTA_SHARE_AS
  if (shared == nullptr) {
    // Reached by an empty pointer too, since casting null gives null for every type.
    shared = std::move(parameter);
  }
  return shared;
}

}  // namespace Orvanta::detail
