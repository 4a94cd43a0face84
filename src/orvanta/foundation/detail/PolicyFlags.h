#pragma once

#include <type_traits>

namespace Orvanta::detail {

// Whether the policy `set` holds every flag of `flags`. A policy is a scoped enum whose
// enumerators are single flags and the named sets its users pick, so that a class taking a
// policy as a template argument reads by the set's name (`LinkForwarding<Group,
// LinkRules::kQuiet>`) in a diagnostic too, not as a list of values.
template <typename Policy>
requires std::is_enum_v<Policy>
constexpr bool holds(Policy set, Policy flags) {
  using Bits = std::underlying_type_t<Policy>;
  return (static_cast<Bits>(set) & static_cast<Bits>(flags)) == static_cast<Bits>(flags);
}

}  // namespace Orvanta::detail
