#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/kinds/AbstractIMFile.h"

namespace Orvanta {

// The still of an image file, or of one frame of a video file: a source's own timeline makes
// one for each still-image track, a video's `grabFrame` makes one on its video track. It has a
// screen-metadata attribute with an empty value, which a clone shares with its original (the
// same attribute object).
//
// Written as "IMFile" with the attributes of `AbstractIMFile` and the visual media body, whose
// parameters block holds the crops and the opacity (the toc and quiz only once keyframed) and
// whose attributes block holds the ident. The screen-metadata attribute is not written.
//
// Locking: `clone`, the counts and the parameter list (for its lifetime) take the project's
// read lock; the rest as `AbstractIMFile` and the binding say.
class ORVANTA_EXPORT IMFile : public AbstractIMFile, public MediaKindBase<IMFile> {
 public:
  // A still of the frame at `mediaStart` of `trackNumber` of `source`, on the track range
  // (0, duration); throws as `AbstractIMFile` does.
  IMFile(OrvTime mediaStart, OrvTime duration, std::weak_ptr<ThreadSafe const> const& projectMutex,
         std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  ~IMFile() override;

  // A copy with a binding of its own, the same screen-metadata attribute, and this media's edge
  // modifications re-bound to its own parameters. Owned by the caller, to be completed with
  // `setupSharedClone`.
  [[nodiscard]] IMFile* clone() const override;
  // See `FileMedia::cloneWithSource`: on a still-image track the copy keeps this timing.
  [[nodiscard]] IMFile* cloneWithSource(
      std::shared_ptr<Source const> const& newSource) const override;

  // ---- XML

  // "IMFile".
  void xmlName(XMLOptions& options) const override;

 private:
  IMFile(IMFile const& other);
};

extern template class ORVANTA_EXPORT FileMedia<IMFile>;

}  // namespace Orvanta
