/*
 * Holds the instantiations of the two media pairs declared extern in the header.
 */
#include "orvanta/timeline/Pair.h"

namespace Orvanta {

template class Pair<std::shared_ptr<Media const>>;
template class Pair<std::shared_ptr<Media>>;

}  // namespace Orvanta
