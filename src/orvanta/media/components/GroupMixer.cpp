/*
 * Defines the out-of-line destructor of the abstract interface through which a group reaches its
 * mixer.
 */
#include "orvanta/media/components/GroupMixer.h"

namespace Orvanta {

GroupMixer::~GroupMixer() = default;

}  // namespace Orvanta
