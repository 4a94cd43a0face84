#include "orvanta/media/render/AudioMediaRenderProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/timeline/AudioTrack.h"
#include "support/media/FakeAudioClip.h"
#include "support/media/KindedMedia.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::dispatchOf;
using testing::FakeAudioClip;
using testing::FakeProject;
using testing::KindedAudioTransition;
using testing::KindedTextBox;
using testing::refusalOf;

constexpr char kAudioIncompatible[] =
    "attempting to make a AudioMediaRenderProxy from an incompatible type";

// The factory hands back a raw pointer owned by the caller; wrapping it at once frees the proxy at
// the end of each test.
std::unique_ptr<AudioMediaRenderProxy> audioProxyFor(std::shared_ptr<Media const> media) {
  return std::unique_ptr<AudioMediaRenderProxy>(AudioMediaRenderProxy::create(std::move(media)));
}

TEST(AudioMediaRenderProxy, AnswersTheVolumePlaceAndRangeOfItsMedia) {
  auto const project = std::make_shared<FakeProject>();
  auto const track = AudioTrack::create(project);
  auto const transition = AudioTransition::create(40, project);
  track->addMedia(transition, 60);
  // The volume falls from 1 to 0.6 over the transition and fades in over its first 10 units.
  transition->volume()->setKeyFrame(RationalTime(40), 0.6, RationalTime(0));
  transition->addLeftEdgeModification("fade", EdgeModification(transition->volume(), FadeInFunc()));
  // The length is set on the group by name, so the group has to be added first.
  transition->setLeftEdgeModificationLength("fade", 10);

  auto const proxy = audioProxyFor(transition);
  EXPECT_EQ(proxy->media(), std::shared_ptr<Media const>(transition));
  EXPECT_EQ(proxy->volume(), std::as_const(*transition).volume());
  EXPECT_EQ(proxy->trackRange(), Range<OrvTime>(60, 40));
  EXPECT_EQ(proxy->mediaRange(), transition->mediaRange());
  // The media range stays in the media's own time, from 0, although the media sits at 60 on the
  // track.
  EXPECT_EQ(proxy->mediaRange(), Range<double>(0, 40));
  // At its own time 5: 0.95 at half the fade; at 20: 0.8.
  EXPECT_NEAR(proxy->transformedDoubleParameterValueAtTime(proxy->volume(), SafeRational(5)), 0.475,
              1e-12);
  // Time 20 is past the 10 units of the fade, so only the key frames count: 1 - 0.4 * 20 / 40 =
  // 0.8. At 5 both apply: (1 - 0.4 * 5 / 40) * 5 / 10 = 0.475.
  EXPECT_NEAR(proxy->transformedDoubleParameterValueAtTime(proxy->volume(), SafeRational(20)), 0.8,
              1e-12);

  // Edits are seen when they are made; the media stays alive with the proxy.
  track->move(transition, 10, false);
  // The move is by an offset, not to a position: 60 + 10 = 70. The proxy asks its media anew
  // instead of keeping the range it had when made.
  EXPECT_EQ(proxy->trackRange(), Range<OrvTime>(70, 40));
  std::weak_ptr<Media const> const watched = proxy->media();
  track->removeMedia(transition, false);
  EXPECT_FALSE(watched.expired());
}

TEST(AudioMediaRenderProxy, ServesTheKindsThatCarrySound) {
  auto const project = std::make_shared<FakeProject>();
  std::set<std::string> const served = {"UnifiedMedia", "Group", "AudioTransition", "AMFile"};
  for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
    SCOPED_TRACE(kind);
    // The object is an audio transition in every round and only the kind it reports changes, so a
    // refusal here can only come from the kind.
    auto const stand = std::make_shared<KindedAudioTransition>(project, dispatch, 25);
    if (served.contains(kind)) {
      auto const proxy = audioProxyFor(stand);
      EXPECT_EQ(proxy->media(), std::shared_ptr<Media const>(stand));
      EXPECT_EQ(proxy->trackRange(), Range<OrvTime>(0, 25));
    } else {
      EXPECT_EQ(refusalOf<OrvantaException>([&] { audioProxyFor(stand); }), kAudioIncompatible);
    }
  }
}

TEST(AudioMediaRenderProxy, RefusesMediaWithoutSoundAndAnEmptyPointer) {
  auto const project = std::make_shared<FakeProject>();
  EXPECT_EQ(refusalOf<OrvantaException>([&] {
              audioProxyFor(std::make_shared<TextBox>("Title", 100, 200.0F, 100.0F, project));
            }),
            kAudioIncompatible);
  // Media of no kind, and one that names a sound kind without being an audio media.
  EXPECT_EQ(refusalOf<OrvantaException>([&] { audioProxyFor(FakeAudioClip::create(project)); }),
            kAudioIncompatible);
  // The same reported kind is served when the object is an audio transition, so the kind alone is
  // not enough.
  EXPECT_EQ(refusalOf<OrvantaException>([&] {
              audioProxyFor(std::make_shared<KindedTextBox>(project, dispatchOf("AMFile")));
            }),
            kAudioIncompatible);
  EXPECT_EQ(refusalOf<OrvantaException>([&] { audioProxyFor(nullptr); }),
            "attempting to make an AudioMediaRenderProxy from a null media");
}

}  // namespace
}  // namespace Orvanta
