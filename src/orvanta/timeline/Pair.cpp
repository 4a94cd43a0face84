// The media class comes first, with its export attribute: were its first declaration here the
// plain one in Pair.h, the instantiations below would be hidden from hosts (a template over a
// hidden type is hidden), and a host calling Track::mediaAtTime would not link.
#include "orvanta/media/Media.h"

#include "orvanta/timeline/Pair.h"

namespace Orvanta {

template class Pair<std::shared_ptr<Media const>>;
template class Pair<std::shared_ptr<Media>>;

}  // namespace Orvanta
