#include "orvanta/parameters/detail/ParameterNames.h"

#include <mutex>
#include <unordered_set>

namespace Orvanta::detail {

std::string const* internedName(std::string const& name) {
  // Never destroyed: parameters that outlive static destruction may still read their names.
  static std::mutex* const mutex = new std::mutex();
  static std::unordered_set<std::string>* const names = new std::unordered_set<std::string>();
  std::lock_guard<std::mutex> const lock(*mutex);
  // The elements of an unordered set stay where they are when it grows.
  return &*names->insert(name).first;
}

}  // namespace Orvanta::detail
