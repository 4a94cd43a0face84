#pragma once

#include <memory>

#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::detail {

// The refusal of an object whose project is gone, was never set or hands out no lock:
// `DanglingWeakPtrException<ThreadSafe const>` carrying `project`, with the message "attempting
// to use an object whose project is gone".
[[noreturn]] void throwProjectGone(std::weak_ptr<ThreadSafe const> const& project);

}  // namespace Orvanta::detail
