#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/kinds/VMFile.h"

namespace Orvanta {

// The ordinary video file media: one video track of an imported source (or of a file known by
// name), placed on a visual track. It has a screen-metadata attribute, empty at first, which a
// clone shares with its original (the same attribute object).
//
// Written as "VMFile": the timing attributes, the track number and the source's identifier in
// the same document (4294967295 without a source), then the visual media body, whose
// parameters block holds the crops and the opacity (the toc and quiz only once keyframed) and
// whose attributes block holds the ident:
//
//   <VMFile id="1" start="0" duration="900" scalar="1/1" mediaStart="0/1"
//    mediaDuration="900/1" trackNumber="0" src="7" >
//
// Locking: `clone`, the counts and the parameter list (for its lifetime) take the project's
// read lock; the rest as `VMFile` and the binding say.
class ORVANTA_EXPORT StandardVMFile : public VMFile, public MediaKindBase<StandardVMFile> {
 public:
  // A media showing `mediaRange` of video track `trackNumber` of `source`, within that track's
  // time range (its start the minimum media start, its end the maximum media end), owned by the
  // caller. Throws `OrvantaException` "invalid track index" when the source has no such track,
  // and "trying to make a StandardVMFile with an invalid source track" when the track is no
  // video track; an empty source throws `OrvantaException` "attempting to use the source of a
  // media that has none".
  [[nodiscard]] static StandardVMFile* create(Range<OrvTime> const& mediaRange,
                                              std::weak_ptr<ThreadSafe const> const& projectMutex,
                                              std::shared_ptr<Source const> const& source,
                                              unsigned int trackNumber);
  // A media of the file `fileName`, with no source, showing `mediaRange` within
  // [minMediaStart, maxMediaEnd] (note the order: the maximum comes first), owned by the
  // caller. The frame is not used; nothing is checked.
  [[nodiscard]] static StandardVMFile* create(Range<OrvTime> const& mediaRange,
                                              Rect<float> const& frame,
                                              std::weak_ptr<ThreadSafe const> const& projectMutex,
                                              std::string const& fileName, double maxMediaEnd,
                                              double minMediaStart, unsigned int trackNumber);
  ~StandardVMFile() override;

  // A copy with a binding of its own, the same screen-metadata attribute, and this media's edge
  // modifications re-bound to its own parameters. Owned by the caller, to be completed with
  // `setupSharedClone`.
  [[nodiscard]] StandardVMFile* clone() const override;
  // See `FileMedia::cloneWithSource`.
  [[nodiscard]] StandardVMFile* cloneWithSource(
      std::shared_ptr<Source const> const& newSource) const override;

  // "StandardVMFile".
  std::string description() const override;

  // ---- XML

  // "VMFile".
  void xmlName(XMLOptions& options) const override;

 private:
  StandardVMFile(Range<OrvTime> const& mediaRange,
                 std::weak_ptr<ThreadSafe const> const& projectMutex,
                 std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  StandardVMFile(Range<OrvTime> const& mediaRange,
                 std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& fileName,
                 double maxMediaEnd, double minMediaStart, unsigned int trackNumber);
  StandardVMFile(StandardVMFile const& other);
};

extern template class ORVANTA_EXPORT FileMedia<StandardVMFile>;

}  // namespace Orvanta
