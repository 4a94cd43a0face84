#pragma once

#include <memory>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "support/media/FakeFramedMedia.h"
#include "support/project/FakeProject.h"
#include "support/timeline/FakeCompositionFrame.h"

namespace Orvanta::testing {

// What the mixer slides measure: an untransformed, uncropped 200 by 100 media picture in a 640
// by 480 frame, and a context naming both.
//
//   MixerSlideScene scene;
//   MixerXSlideInFunc slide;
//   slide.setAuxInfo(scene.info());
struct MixerSlideScene {
  AuxEdgeModInfo info() const {
    AuxEdgeModInfo context;
    context.setTimeline(frame).setVisualMedia(media);
    return context;
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<FakeFramedMedia> media = std::make_shared<FakeFramedMedia>(project, 200, 100);
  std::shared_ptr<FakeCompositionFrame> frame =
      std::make_shared<FakeCompositionFrame>(project, 640, 480);
};

}  // namespace Orvanta::testing
