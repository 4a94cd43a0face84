/*
 * Defines the virtual destructor, so an executor can be deleted through this interface.
 */
#include "orvanta/project/CommandExecutor.h"

namespace Orvanta {

CommandExecutor::~CommandExecutor() = default;

}  // namespace Orvanta
