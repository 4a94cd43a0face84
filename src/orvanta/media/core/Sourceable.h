#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Source;

// What a media made from an imported file knows of where it comes from: the `Source` of the
// project's source bin and the track of that source it shows.
class ORVANTA_EXPORT Sourceable {
 public:
  virtual ~Sourceable();

  // The source, or empty when the media was made from a bare file name or its source is gone
  // (a media never keeps its source alive).
  virtual std::shared_ptr<Source const> source() const = 0;
  // The track of the source the media shows.
  virtual unsigned int trackNumber() const = 0;
  // A new copy of the media showing the same track of `newSource`, fitted to that track's
  // time range, owned by the caller; null when `newSource` cannot show it (see `FileMedia`).
  [[nodiscard]] virtual Sourceable* cloneWithSource(
      std::shared_ptr<Source const> const& newSource) const = 0;
};

}  // namespace Orvanta
