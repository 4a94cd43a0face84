/*
 * Defines the visitor's virtual destructor out of line, with default behaviour.
 */
#include "orvanta/media/MediaDispatcher.h"

namespace Orvanta {

MediaDispatcher::~MediaDispatcher() = default;

}  // namespace Orvanta
