#pragma once

namespace Orvanta {

class Command;

namespace detail {

// Throws `OrvantaException` "attempting to use a null command" when `command` is null: the
// refusal of every history and composite operation that would run or merge a missing command
// (an entry whose clone failed, an empty half of a pair), before anything changes.
void requireCommand(Command const* command);

}  // namespace detail
}  // namespace Orvanta
