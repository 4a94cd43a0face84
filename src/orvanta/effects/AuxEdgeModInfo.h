#pragma once

#include <memory>

namespace Orvanta {

class Timeline;
class VisualMedia;

// The context an edge-modification function may need beyond the progress and the value: the
// visual media that carries the modification and the timeline whose frame shows it. The
// add-edge-modification command fills one and hands it to the function's `setAuxInfo`:
//
//   AuxEdgeModInfo info;
//   info.setTimeline(timeline).setVisualMedia(media);
//   func.setAuxInfo(info);
//
// Both references are weak and empty until set. A record is copied only by its copy
// constructor; it has no assignment.
class AuxEdgeModInfo {
 public:
  AuxEdgeModInfo();
  AuxEdgeModInfo(AuxEdgeModInfo const& other);
  AuxEdgeModInfo& operator=(AuxEdgeModInfo const&) = delete;
  virtual ~AuxEdgeModInfo();

  std::weak_ptr<VisualMedia const> visualMedia() const;
  std::weak_ptr<Timeline const> timeline() const;

  // Replace one reference and return this record, so that calls chain.
  AuxEdgeModInfo& setVisualMedia(std::weak_ptr<VisualMedia const> media);
  AuxEdgeModInfo& setTimeline(std::weak_ptr<Timeline const> timeline);

 private:
  std::weak_ptr<VisualMedia const> visualMedia_;
  std::weak_ptr<Timeline const> timeline_;
};

}  // namespace Orvanta
