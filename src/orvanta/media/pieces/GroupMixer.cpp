/*
 * Defines the defaulted destructor of `GroupMixer` out of line.
 */
#include "orvanta/media/pieces/GroupMixer.h"

namespace Orvanta {

GroupMixer::~GroupMixer() = default;

}  // namespace Orvanta
