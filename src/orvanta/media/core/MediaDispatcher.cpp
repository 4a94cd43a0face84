/*
 * Anchors the visitor's virtual destructor in this one translation unit.
 */
#include "orvanta/media/core/MediaDispatcher.h"

namespace Orvanta {

MediaDispatcher::~MediaDispatcher() = default;

}  // namespace Orvanta
