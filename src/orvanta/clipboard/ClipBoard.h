#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Clipping;

// The project's list of clippings, in the order they were added: it keeps each clipping alive
// between the command that made it and the commands that put it into a timeline. A clipping
// may stand in the list more than once. The project's `addClipping` and `removeClipping`
// handler operations change it.
//
// Not observable, and without metadata: it keeps no metadata map, so adding metadata to it
// throws `OrvantaException`. Written as an empty "ClipBoard" element however many clippings it
// holds; the project's document does not include it.
//
// Locking: the three operations take the project's read lock for their duration. The changes
// run inside commands, under the write lock the command holds, which its thread may take for
// reading again.
class ORVANTA_EXPORT ClipBoard : public SubProject {
 public:
  // An empty list bound to the project's lock.
  explicit ClipBoard(std::weak_ptr<ThreadSafe const> lock);
  static std::shared_ptr<ClipBoard> create(std::weak_ptr<ThreadSafe const> lock);

  ClipBoard(ClipBoard const&) = delete;
  ClipBoard& operator=(ClipBoard const&) = delete;
  ~ClipBoard() override;

  // Appends `clipping`, even when it is listed already. No notification.
  void addClipping(std::shared_ptr<Clipping> clipping);
  // Removes every entry holding this very clipping; nothing when it is not listed. No
  // notification.
  void removeClipping(std::shared_ptr<Clipping> const& clipping);
  // The number of entries.
  unsigned size() const;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  std::vector<std::shared_ptr<Clipping>> clippings_;
};

}  // namespace Orvanta
