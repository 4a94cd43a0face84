/*
 * Defines the GroupMixer destructor out of line, with default behaviour.
 */
#include "orvanta/media/GroupMixer.h"

namespace Orvanta {

GroupMixer::~GroupMixer() = default;

}  // namespace Orvanta
