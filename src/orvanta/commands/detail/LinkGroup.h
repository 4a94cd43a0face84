#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Orvanta {

class Media;

namespace detail {

// The media of `media`'s link list, in list order, after `media` itself when `withMedia`.
// Throws `DanglingWeakPtrException<Media const>` carrying a link whose media no longer exists.
std::vector<std::shared_ptr<Media const>> linkGroup(std::shared_ptr<Media const> const& media,
                                                    bool withMedia);

// The position of `other` in `media`'s link list; the list's length when it is not there.
std::size_t linkIndex(Media const& media, Media const* other);

}  // namespace detail
}  // namespace Orvanta
