/*
 * Defines the defaulted destructor out of line, so it is compiled only here.
 */
#include "orvanta/model/XMLableCloneable.h"

namespace Orvanta {

XMLableCloneable::~XMLableCloneable() = default;

}  // namespace Orvanta
