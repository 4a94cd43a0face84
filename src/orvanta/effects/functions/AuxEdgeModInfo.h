#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class CompositionFrame;
class FramedMedia;

// The context an edge-modification function may need beyond the progress and the value: the
// visual media that carries the modification and the timeline whose frame shows it, seen as
// the `FramedMedia` and the `CompositionFrame` they are (so that the functions, which live
// below media and timelines, can read them). The add-edge-modification command fills one and
// hands it to the function's `setAuxInfo`:
//
//   AuxEdgeModInfo info;
//   info.setTimeline(timeline).setVisualMedia(media);
//   func.setAuxInfo(info);
//
// Both references are weak and empty until set. A record is copied only by its copy
// constructor; it has no assignment.
class ORVANTA_EXPORT AuxEdgeModInfo {
 public:
  AuxEdgeModInfo();
  AuxEdgeModInfo(AuxEdgeModInfo const& other);
  AuxEdgeModInfo& operator=(AuxEdgeModInfo const&) = delete;
  virtual ~AuxEdgeModInfo();

  std::weak_ptr<FramedMedia const> visualMedia() const;
  std::weak_ptr<CompositionFrame const> timeline() const;

  // Replace one reference and return this record, so that calls chain. A visual media and a
  // timeline convert to these references.
  AuxEdgeModInfo& setVisualMedia(std::weak_ptr<FramedMedia const> media);
  AuxEdgeModInfo& setTimeline(std::weak_ptr<CompositionFrame const> timeline);

 private:
  std::weak_ptr<FramedMedia const> visualMedia_;
  std::weak_ptr<CompositionFrame const> timeline_;
};

}  // namespace Orvanta
