/*
 * Supplies the one instantiation that the header's extern declaration keeps other sources from
 * generating.
 */
#include "orvanta/parameters/ParametricHolderImpl.h"

namespace Orvanta {

template class ParametricHolderImpl<std::shared_ptr<Parametric const>>;

}  // namespace Orvanta
