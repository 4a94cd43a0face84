/*
 * Gives the purely abstract observing interface its out-of-line virtual destructor.
 */
#include "orvanta/model/Observable.h"

namespace Orvanta {

Observable::~Observable() = default;

}  // namespace Orvanta
