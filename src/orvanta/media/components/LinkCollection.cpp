#include "orvanta/media/components/LinkCollection.h"

#include <algorithm>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/XmlElement.h"

namespace Orvanta {

namespace {

using LinkRefusal = ValueException<std::shared_ptr<Media const>>;

// Whether `entry` refers to `media`, a live media.
bool refersTo(std::weak_ptr<Media> const& entry, Media const* media) {
  return entry.lock().get() == media;
}

}  // namespace

LinkCollection::LinkCollection() = default;

LinkCollection::~LinkCollection() = default;

std::size_t LinkCollection::size() const {
  return links_.size();
}

LinkCollection::Links::iterator LinkCollection::begin() {
  return links_.begin();
}

LinkCollection::Links::iterator LinkCollection::end() {
  return links_.end();
}

LinkCollection::ConstLinkIterator LinkCollection::begin(
    std::weak_ptr<ThreadSafe const> const& projectMutex) const {
  return ConstLinkIterator(links_.cbegin(), projectMutex);
}

LinkCollection::ConstLinkIterator LinkCollection::end(
    std::weak_ptr<ThreadSafe const> const& projectMutex) const {
  return ConstLinkIterator(links_.cend(), projectMutex);
}

bool LinkCollection::isLinked(std::shared_ptr<Media const> const& other) const {
  return other != nullptr &&
         std::any_of(links_.begin(), links_.end(), [&](std::weak_ptr<Media> const& entry) {
           return refersTo(entry, other.get());
         });
}

void LinkCollection::addLink(Media const* owner, std::shared_ptr<Media const> const& other) {
  if (!owner->canLink(other)) {
    throw LinkRefusal("unable to link media", other);
  }
  // The list names the linked media as they may be edited through it.
  links_.push_back(std::const_pointer_cast<Media>(other));
}

void LinkCollection::removeLink(Media const* owner, std::shared_ptr<Media const> const& other) {
  if (other.get() == owner) {
    throw LinkRefusal("unable to remove media link with itself", other);
  }
  if (!owner->isLinked(other)) {
    throw LinkRefusal("unable to remove media link where none exists", other);
  }
  if (owner->trackRange() != other->trackRange()) {
    throw LinkRefusal("unable to remove media link, somehow the track ranges aren't equal", other);
  }
  auto const entry = std::find_if(links_.begin(), links_.end(), [&](std::weak_ptr<Media> const& e) {
    return refersTo(e, other.get());
  });
  if (entry != links_.end()) {
    links_.erase(entry);
  }
}

void LinkCollection::restoreLink(Media const* owner, std::shared_ptr<Media const> const& other,
                                 std::size_t index) {
  if (other == nullptr || other.get() == owner || isLinked(other)) {
    throw LinkRefusal("unable to restore media link", other);
  }
  auto const position =
      links_.begin() + static_cast<std::ptrdiff_t>(std::min(index, links_.size()));
  links_.insert(position, std::const_pointer_cast<Media>(other));
}

void LinkCollection::joinLinkGroup(std::shared_ptr<Media> const& owner,
                                   std::shared_ptr<Media> const& other) {
  if (other == nullptr || other == owner || isLinked(other)) {
    return;
  }
  links_.push_back(other);
  other->joinLinkGroup(owner);
  // The list grows while the members join: walk it by index, reading its size again each time.
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (std::shared_ptr<Media> const member = links_[i].lock()) {
      member->joinLinkGroup(other);
    }
  }
}

void LinkCollection::toXML(XMLOptions& options, int indentation) const {
  XmlElement linkedMedia(options, indentation, "LinkedMedia");
  int const inner = linkedMedia.body();
  for (std::weak_ptr<Media> const& entry : links_) {
    if (std::shared_ptr<Media const> const media = entry.lock()) {
      XmlElement(options, inner, "MediaLink").attribute("link", media->xmlIdent(options));
    }
  }
}

}  // namespace Orvanta
