#pragma once

#include <type_traits>

namespace Orvanta::detail {

// A type `SubProject::addMetaData` stores as an `Attribute` of that type. C strings (and null)
// are not: they are stored as text.
template <typename T>
concept AttributeValue = !std::is_convertible_v<T const&, char const*>;

}  // namespace Orvanta::detail
