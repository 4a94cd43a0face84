// The handler primitives of the links between media.

#include "orvanta/project/InternalProject.h"

#include "orvanta/media/Media.h"

namespace Orvanta {

void InternalProject::addLink(std::shared_ptr<Media const> media,
                              std::shared_ptr<Media const> other) {
  mutableOf(media)->addLink(other);
}

void InternalProject::removeLink(std::shared_ptr<Media const> media,
                                 std::shared_ptr<Media const> other) {
  mutableOf(media)->removeLink(other);
}

}  // namespace Orvanta
