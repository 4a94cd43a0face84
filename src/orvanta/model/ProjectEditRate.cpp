/*
 * Defines the interface's destructor out of line, so its vtable is emitted here.
 */
#include "orvanta/model/ProjectEditRate.h"

namespace Orvanta {

ProjectEditRate::~ProjectEditRate() = default;

}  // namespace Orvanta
