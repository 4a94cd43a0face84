/*
 * Defines the virtual destructor out of line for implementing classes.
 */
#include "orvanta/model/StringModifier.h"

namespace Orvanta {

StringModifier::~StringModifier() = default;

}  // namespace Orvanta
