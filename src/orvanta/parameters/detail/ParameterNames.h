#pragma once

#include <string>

namespace Orvanta::detail {

// The one copy of a parameter name, shared by every parameter of that name in the process: a
// parameter keeps a pointer to it instead of a string of its own. Names are kept until the
// library unloads (a library's parameters use a few hundred). Safe on several threads.
std::string const* internedName(std::string const& name);

}  // namespace Orvanta::detail
