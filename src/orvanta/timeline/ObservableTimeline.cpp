/*
 * Gives the interface's virtual destructor its one definition, out of line.
 */
#include "orvanta/timeline/ObservableTimeline.h"

namespace Orvanta {

ObservableTimeline::~ObservableTimeline() = default;

}  // namespace Orvanta
