/*
 * Checks that the audio and visual interfaces of a unified media share one Media base, so an
 * observer attached through either one hears notifications sent through the other.
 */
#include "orvanta/media/core/AbstractUnifiedMedia.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/Rect.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

TEST(AbstractUnifiedMediaTest, BothInterfacesReachOneMedia) {
  auto const project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<AbstractUnifiedMedia> const clip = std::make_shared<UnifiedMedia>(
      std::make_shared<AMFile>(Range<OrvTime>(0, 100), 48000, 16, project, "sound.wav", 100, 0, 1,
                               0),
      std::shared_ptr<StandardVMFile>(StandardVMFile::create(Range<OrvTime>(0, 100), Rect<float>(),
                                                             project, "video.avi", 100, 0, 0)),
      project, true);
  std::shared_ptr<AudioMedia> const audio = clip;
  std::shared_ptr<VisualMedia> const visual = clip;
  std::shared_ptr<Media> const throughAudio = audio;
  std::shared_ptr<Media> const throughVisual = visual;
  // Two separate Media bases would convert to two different addresses, so equal pointers show that
  // both paths end at one object.
  EXPECT_EQ(throughAudio.get(), throughVisual.get());

  // Watched through one interface, it reports through the other.
  testing::UpdateCounter counter;
  audio->attachWithoutNotifyDelay(&counter);
  // Counting starts after the attach, so nothing the attach itself reports can pass for the
  // notification sent next.
  int const before = counter.count();
  visual->notify();
  EXPECT_GT(counter.count(), before);
  // The detach goes through the interface that did not attach, so it relies on both sharing one
  // list of observers.
  visual->detach(&counter);
  int const detached = counter.count();
  audio->notify();
  EXPECT_EQ(counter.count(), detached);
}

}  // namespace
}  // namespace Orvanta
