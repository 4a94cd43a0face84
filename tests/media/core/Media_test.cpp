/*
 * Checks what the common media base offers to its kinds: shared pointers to itself, cloning that
 * reports to a decorator, and casts to the visual and audio interfaces. The cloning test sets a
 * decorator that records the pair it is told of, then compares that record with the clone
 * returned. The cast test runs one list of media through both casts and takes the language's own
 * dynamic cast as the reference.
 */
#include "orvanta/media/core/Media.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/Rect.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/CloneDecorator.h"
#include "orvanta/model/sharedClone.h"
#include "support/media/TestMedia.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::TestMedia;

// Remembers the last clone it was told of.
class RememberingDecorator : public CloneDecorator<Media> {
 public:
  // The interface makes this method const, which is why the fields that record the call are
  // mutable.
  void decorateClone(Media const& original, std::shared_ptr<Media> const& copy) const override {
    lastOriginal = &original;
    lastCopy = copy;
  }

  // A plain pointer compared by address; it keeps nothing alive, while lastCopy below shares
  // ownership of the clone.
  mutable Media const* lastOriginal = nullptr;
  mutable std::shared_ptr<Media> lastCopy;
};

TEST(Media, HandsOutSharedPointersToItselfOnceOwned) {
  // An object on the stack has no shared owner, so there is nothing to share and the call throws
  // std::bad_weak_ptr.
  TestMedia unowned;
  EXPECT_THROW(static_cast<Media&>(unowned).shared_from_this(), std::bad_weak_ptr);

  auto const media = std::make_shared<TestMedia>();
  std::shared_ptr<Media> const asMedia = media;
  EXPECT_EQ(asMedia->shared_from_this(), asMedia);
}

TEST(Media, ASharedCloneIsOwnedAndToldToTheDecorator) {
  auto const media = std::make_shared<TestMedia>();
  auto const decorator = std::make_shared<RememberingDecorator>();
  media->setCloneDecorator(decorator);

  std::shared_ptr<Media> const copy = sharedClone<Media>(*media);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, media);
  // The clone has an owner of its own, so it can hand out shared pointers just as the original
  // does.
  EXPECT_EQ(copy->shared_from_this(), copy);
  EXPECT_EQ(copy->trackRange(), media->trackRange());
  EXPECT_EQ(decorator->lastOriginal, media.get());
  EXPECT_EQ(decorator->lastCopy, copy);
  // The decorator stays with the original: cloning the copy would not report to it.
  EXPECT_EQ(copy->cloneDecorator(), nullptr);
}

// The kind casts answer what a checked downcast answers, for media of one kind, of both and of
// neither.
TEST(Media, ItsKindCastsAnswerWhatADynamicCastAnswers) {
  auto const project = std::make_shared<testing::FakeProject>();
  // Each call makes a new media, so the unified media below gets halves that are not entries of
  // the list themselves.
  auto const sound = [&] {
    return std::make_shared<AMFile>(Range<OrvTime>(0, 100), 48000, 16, project, "sound.wav", 100, 0,
                                    1, 0);
  };
  auto const video = [&] {
    return std::shared_ptr<StandardVMFile>(StandardVMFile::create(
        Range<OrvTime>(0, 100), Rect<float>(), project, "video.avi", 100, 0, 0));
  };
  std::vector<std::pair<std::string, std::shared_ptr<Media>>> const media{
      {"text box", std::make_shared<TextBox>("Title", 10, 320.0F, 240.0F, project)},
      {"image transition", ImageTransition::create(5, project)},
      {"video file", video()},
      {"audio file", sound()},
      {"audio transition", AudioTransition::create(5, project)},
      {"caption", Caption::create("Line", CaptionData::Position{1}, 10, project, false)},
      {"mixer effect", std::make_shared<MixerEffect>(10, project)},
      {"unified media", std::make_shared<UnifiedMedia>(sound(), video(), project, true)},
      {"plain media", std::make_shared<TestMedia>()}};
  for (auto const& [name, one] : media) {
    SCOPED_TRACE(name);
    // The pointers must match exactly, null included, so a cast that answers for a media lacking
    // the interface fails as well.
    EXPECT_EQ(one->asVisualMedia(), dynamic_cast<VisualMedia*>(one.get()));
    EXPECT_EQ(one->asAudioMedia(), dynamic_cast<AudioMedia*>(one.get()));
  }
  // These guard against both sides answering null throughout. The indexes follow the order of the
  // list: 0 is the text box, 3 the audio file and 7 the unified media.
  EXPECT_NE(media[0].second->asVisualMedia(), nullptr);
  EXPECT_NE(media[3].second->asAudioMedia(), nullptr);
  EXPECT_NE(media[7].second->asVisualMedia(), nullptr);
  EXPECT_NE(media[7].second->asAudioMedia(), nullptr);
}

}  // namespace
}  // namespace Orvanta
