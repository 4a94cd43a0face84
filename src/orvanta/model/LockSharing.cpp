/*
 * Defines the virtual destructor out of line; the lock itself belongs to derived classes.
 */
#include "orvanta/model/LockSharing.h"

namespace Orvanta {

LockSharing::~LockSharing() = default;

}  // namespace Orvanta
