/*
 * Compiles the member templates from AttributeImpl.h once per listed value type; the header's
 * matching extern declarations make other users link to these instances.
 */
#include "orvanta/model/Attribute.h"

#include "orvanta/model/detail/AttributeImpl.h"

namespace Orvanta {

template class Attribute<std::string>;
template class Attribute<bool>;
template class Attribute<int>;
template class Attribute<unsigned int>;
template class Attribute<long long>;
template class Attribute<float>;
template class Attribute<double>;
template class Attribute<Color>;
template class Attribute<Language>;

}  // namespace Orvanta
