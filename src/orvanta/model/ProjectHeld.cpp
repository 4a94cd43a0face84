/*
 * Holds the interface's only non-pure virtual function, which anchors its vtable here.
 */
#include "orvanta/model/ProjectHeld.h"

namespace Orvanta {

ProjectHeld::~ProjectHeld() = default;

}  // namespace Orvanta
