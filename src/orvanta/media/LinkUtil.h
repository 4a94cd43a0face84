#pragma once

#include <map>
#include <memory>
#include <set>

namespace Orvanta {

class Media;

// Set operations over linked media, with which commands and copies find what a linked edit
// touches. Sets of shared pointers are ordered by address; "in set order" below is their
// iteration order. No lock of their own: the link queries they call take the project's read
// lock.
class LinkUtil {
 public:
  using MediaSet = std::set<std::shared_ptr<Media const>>;
  // Source media to their copies.
  using CopyMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;

  LinkUtil() = delete;

  // One media of each link group among `medias`: each media in set order that no media put in
  // `out` before is linked to goes into `out`. Media already in `out` are kept.
  static void minimumSetOfLinkedMedia(MediaSet const& medias, MediaSet* out);

  // Links the copies as their sources are linked: for each source in map order and each live
  // media L it is linked to, when L was copied too and the two copies are not linked yet, the
  // source's copy joins the link group of L's copy. Links to media outside the map are not
  // carried over.
  static void copyLinks(CopyMap const& copies);
};

}  // namespace Orvanta
