/*
 * Defines the handler interface's virtual destructor in one source file.
 */
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

CommandHandler::~CommandHandler() = default;

}  // namespace Orvanta
