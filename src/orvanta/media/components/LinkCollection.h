#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Media;
class XMLOptions;

// The links of one media (its owner): the media it is to be edited together with, such as the
// video and the audio of one recording. A link is one-directional, an entry in the owner's
// collection only; `joinLinkGroup` makes both directions at once and closes the group.
//
// Entries are weak pointers in the order the links were made: the collection never keeps a
// linked media alive. An entry whose media has gone stays, counts in `size()` and is skipped by
// everything that reaches the linked media (lookups, closure, XML); only `removeLink` of a live
// media removes entries.
//
// No lock and no notification: the owner takes the project's read lock for its queries and
// notifies after a change; changes run under the project's write lock. Not copied with a media:
// a copy starts with no links (`LinkUtil::copyLinks` links copies among themselves).
class ORVANTA_EXPORT LinkCollection {
 public:
  using Links = std::vector<std::weak_ptr<Media>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstLinkIterator = ConstIterator<Links>;

  LinkCollection();
  LinkCollection(LinkCollection const&) = delete;
  LinkCollection& operator=(LinkCollection const&) = delete;
  virtual ~LinkCollection();

  // The number of entries, expired ones included.
  std::size_t size() const;

  Links::iterator begin();
  Links::iterator end();
  // Iterators holding a read lock on `projectMutex`'s lock (the owner's project) while they
  // live. Throw `DanglingWeakPtrException<ThreadSafe const>` when that project is gone.
  ConstLinkIterator begin(std::weak_ptr<ThreadSafe const> const& projectMutex) const;
  ConstLinkIterator end(std::weak_ptr<ThreadSafe const> const& projectMutex) const;

  // Whether an entry refers to `other` itself (the same object); never for an empty `other`.
  bool isLinked(std::shared_ptr<Media const> const& other) const;

  // Appends `other`. Throws `ValueException<std::shared_ptr<Media const>>` "unable to link
  // media" carrying `other` when `owner->canLink(other)` is false.
  void addLink(Media const* owner, std::shared_ptr<Media const> const& other);

  // Removes the entry of `other`. Throws `ValueException<std::shared_ptr<Media const>>` carrying
  // `other`, checked in this order: "unable to remove media link with itself" when `other` is
  // the owner; "unable to remove media link where none exists" when the owner is not linked to
  // it; "unable to remove media link, somehow the track ranges aren't equal" when the two
  // track ranges differ.
  void removeLink(Media const* owner, std::shared_ptr<Media const> const& other);

  // Inserts `other` at `index` (appends when `index` is past the end), without the checks of
  // `addLink`. Throws `ValueException<std::shared_ptr<Media const>>` "unable to restore media
  // link" carrying `other` when it is empty, `owner` itself or already in the list.
  void restoreLink(Media const* owner, std::shared_ptr<Media const> const& other,
                   std::size_t index);

  // Links `owner` and `other` in both directions and with every media already linked to
  // either: appends `other`, has `other` join `owner`'s group, then has each linked media join
  // `other`'s. Nothing when `other` is the owner, is empty or is already linked. Expired entries
  // are passed over.
  void joinLinkGroup(std::shared_ptr<Media> const& owner, std::shared_ptr<Media> const& other);

  // Writes the "<LinkedMedia>" block at `indentation`, one line per entry whose media still
  // exists, naming it by its identifier in the run (given now when it has none):
  //
  //   <LinkedMedia>
  //    <MediaLink link="7"/>
  //   </LinkedMedia>
  void toXML(XMLOptions& options, int indentation) const;

 private:
  Links links_;
};

}  // namespace Orvanta
