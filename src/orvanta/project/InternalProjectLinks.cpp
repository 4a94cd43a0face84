// The handler primitives of the links between media.

#include "orvanta/project/InternalProject.h"

#include "orvanta/media/core/Media.h"
#include "orvanta/project/detail/HandlerArguments.h"

namespace Orvanta {

using detail::owned;

// Both arguments go through `owned` with the project's mutex before the link is made, `media`
// first, so a refused `other` leaves no half-made link. The constant pointers of the interface
// become changeable handles there.
void InternalProject::addLink(std::shared_ptr<Media const> media,
                              std::shared_ptr<Media const> other) {
  std::shared_ptr<Media> const linking = owned(media, "media", mutex());
  linking->addLink(owned(other, "media", mutex()));
}

void InternalProject::removeLink(std::shared_ptr<Media const> media,
                                 std::shared_ptr<Media const> other) {
  std::shared_ptr<Media> const linking = owned(media, "media", mutex());
  linking->removeLink(owned(other, "media", mutex()));
}

// Differs from `addLink` in carrying a position. `index` is handed to `Media::restoreLink` as
// given, with no range check in this method.
void InternalProject::restoreLink(std::shared_ptr<Media const> media,
                                  std::shared_ptr<Media const> other, std::size_t index) {
  std::shared_ptr<Media> const linking = owned(media, "media", mutex());
  linking->restoreLink(owned(other, "media", mutex()), index);
}

}  // namespace Orvanta
