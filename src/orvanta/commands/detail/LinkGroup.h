#pragma once

#include <memory>
#include <vector>

namespace Orvanta {

class Media;

namespace detail {

// The media of `media`'s link list, in list order, after `media` itself when `withMedia`.
// Throws `DanglingWeakPtrException<Media const>` carrying a link whose media no longer exists.
std::vector<std::shared_ptr<Media const>> linkGroup(std::shared_ptr<Media const> const& media,
                                                    bool withMedia);

}  // namespace detail
}  // namespace Orvanta
