/*
 * Stores two weak references, so a record keeps neither the media nor the timeline alive, and a
 * reader must lock each one and handle an empty result.
 */
#include "orvanta/effects/functions/AuxEdgeModInfo.h"

#include <utility>

namespace Orvanta {

AuxEdgeModInfo::AuxEdgeModInfo() = default;

// The copy names the same media and timeline as its source.
AuxEdgeModInfo::AuxEdgeModInfo(AuxEdgeModInfo const& other) = default;

AuxEdgeModInfo::~AuxEdgeModInfo() = default;

std::weak_ptr<FramedMedia const> AuxEdgeModInfo::visualMedia() const {
  return visualMedia_;
}

std::weak_ptr<CompositionFrame const> AuxEdgeModInfo::timeline() const {
  return timeline_;
}

AuxEdgeModInfo& AuxEdgeModInfo::setVisualMedia(std::weak_ptr<FramedMedia const> media) {
  visualMedia_ = std::move(media);
  return *this;
}

AuxEdgeModInfo& AuxEdgeModInfo::setTimeline(std::weak_ptr<CompositionFrame const> timeline) {
  timeline_ = std::move(timeline);
  return *this;
}

}  // namespace Orvanta
