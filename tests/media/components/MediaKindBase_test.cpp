/*
 * Checks that the separate ways of asking a media for its kind give one answer: the kind lookup,
 * its row, the const and non-const dispatch, and the visit. The fixture builds the media over one
 * shared project and source, and the main test compares the name and the address that come back by
 * these routes. The other tests take a media without a kind and a media without an owner.
 */
#include "orvanta/media/components/MediaKindBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/MediaVisitor.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/core/detail/MediaKinds.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/project/Source.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::audioTrack;
using testing::FakeProject;
using testing::MediaDispatchRecorder;
using testing::statsSource;
using testing::stillTrack;
using testing::videoTrack;

// The name of each kind, in the order of the list.
constexpr char const* kKindNames[] = {
#define ORVANTA_KIND_NAME(Kind) #Kind,
    ORVANTA_MEDIA_KINDS(ORVANTA_KIND_NAME)
#undef ORVANTA_KIND_NAME
};

// The enumerator's value serves as an index into kKindNames, so this holds only while the
// enumerators count from zero in the list's order. An absent kind has no value to index with and
// is tested first.
std::string nameOf(std::optional<detail::MediaKind> kind) {
  return kind ? kKindNames[static_cast<std::size_t>(*kind)] : "";
}

// What `visitMedia` handed over: the kind of the pointer's class and the media's address.
struct Visited {
  std::string kind;
  // Taken from a pointer to the concrete class; a pointer to a base may hold a different address
  // for the same object.
  void const* media = nullptr;
  int calls = 0;
};

Visited visited(Media const& media) {
  Visited seen;
  // The kind is deduced from the pointer's static type, not asked of the media, so it can be
  // checked against the media's own answer. If nothing is handed over, the defaults stay and calls
  // remains 0.
  visitMedia(media, [&]<typename Kind>(std::shared_ptr<Kind const> typed) {
    seen.kind = nameOf(detail::kMediaKindOf<Kind>);
    seen.media = typed.get();
    ++seen.calls;
  });
  return seen;
}

class MediaKindBaseTest : public ::testing::Test {
 protected:
  // The order of the tracks matters: everyKind picks them by index, 0 for video, 1 for the still,
  // 2 for sound and 3 for the recording, which differs from track 0 by its metadata.
  MediaKindBaseTest() {
    MediaFileStats::TrackStats recording = videoTrack({0, 900});
    recording.metaData = {"/rec/cursorlocation.dat"};
    source = statsSource(project,
                         {videoTrack({0, 900}), stillTrack(), audioTrack({0, 900}, 2), recording});
  }

  // One media of every kind the library builds, by the name of its kind.
  std::vector<std::pair<std::string, std::shared_ptr<Media>>> everyKind() const {
    // Makes a new object per call, so the unified media does not share its halves with the
    // standalone entries.
    auto const sound = [&] {
      return std::make_shared<AMFile>(Range<OrvTime>(0, 900), project, source, 2, 1);
    };
    auto const video = [&] {
      return std::shared_ptr<StandardVMFile>(StandardVMFile::create({0, 900}, project, source, 0));
    };
    // Kept by hand: a kind added to ORVANTA_MEDIA_KINDS needs an entry here, or the size check at
    // the end of the main test fails.
    return {
        {"UnifiedMedia", std::make_shared<UnifiedMedia>(sound(), video(), project, true)},
        {"TextBox", std::make_shared<TextBox>("text", 100, 320.0F, 240.0F, project)},
        {"StandardVMFile", video()},
        {"ScreenVMFile",
         std::shared_ptr<ScreenVMFile>(ScreenVMFile::create({0, 900}, project, source, 3))},
        {"ScreenIMFile", std::make_shared<ScreenIMFile>(0, 1, project, source, 3, 0.0)},
        {"ImageTransition", ImageTransition::create(90, project)},
        {"IMFile", std::make_shared<IMFile>(0, 1, project, source, 1)},
        {"Group", Group::create(Range<OrvTime>(0, 100), project)},
        {"Caption", Caption::create("Line", CaptionData::Position{1}, 100, project, false)},
        {"Callout", std::shared_ptr<Callout>(Callout::create(Range<OrvTime>(0, 100), project))},
        {"AudioTransition", AudioTransition::create(100, project)},
        {"AMFile", sound()},
    };
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Source> source;
};

// A kind's constant, its two dispatches and the visit agree on the kind, and each hands over
// the media itself.
TEST_F(MediaKindBaseTest, EveryKindIsTheKindItDispatchesAs) {
  std::set<std::string> seen;
  for (auto const& [kind, media] : everyKind()) {
    SCOPED_TRACE(kind);
    seen.insert(kind);
    EXPECT_EQ(nameOf(detail::mediaKindOf(*media)), kind);
    // Asserted rather than expected, because the next check dereferences the row.
    ASSERT_NE(detail::mediaKindRowOf(*media), nullptr);
    EXPECT_EQ(nameOf(detail::mediaKindRowOf(*media)->kind), kind);

    MediaDispatchRecorder recorder;
    // The cast selects the overload by dispatcher interface; the const one is reached below
    // through std::as_const.
    media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
    EXPECT_EQ(recorder.kind, kind);
    EXPECT_FALSE(recorder.viaConst);
    void const* const address = recorder.media;
    // Without this, two null addresses would compare equal in the checks below.
    ASSERT_NE(address, nullptr);
    std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
    EXPECT_EQ(recorder.kind, kind);
    EXPECT_TRUE(recorder.viaConst);
    EXPECT_EQ(recorder.media, address);
    // One recorder serves both dispatches, so a single call from each adds up to 2.
    EXPECT_EQ(recorder.calls, 2);

    Visited const visit = visited(*media);
    EXPECT_EQ(visit.kind, kind);
    EXPECT_EQ(visit.media, address);
    EXPECT_EQ(visit.calls, 1);
  }
  // A set counts a repeated name once, so a duplicate entry cannot hide a missing kind.
  EXPECT_EQ(seen.size(), std::size(kKindNames)) << "a kind is missing from the table";
}

// A mixer effect is of no kind: nothing is dispatched or visited.
TEST_F(MediaKindBaseTest, AMixerEffectIsOfNoKind) {
  // Owned by a shared pointer, so the zero visits below come from the lack of a kind and not from
  // a missing owner.
  auto const effect = std::make_shared<MixerEffect>(10, project);
  EXPECT_EQ(detail::mediaKindOf(*effect), std::nullopt);
  EXPECT_EQ(detail::mediaKindRowOf(*effect), nullptr);
  EXPECT_EQ(visited(*effect).calls, 0);
}

// The kind is a constant of the class: reading it needs no owner, while a dispatch or a visit
// hands over a shared pointer and so needs one.
TEST_F(MediaKindBaseTest, TheKindNeedsNoOwnerButAVisitDoes) {
  TextBox const unowned("text", 100, 320.0F, 240.0F, project);
  EXPECT_EQ(nameOf(detail::mediaKindOf(unowned)), "TextBox");
  EXPECT_THROW(visited(unowned), std::bad_weak_ptr);
  MediaDispatchRecorder recorder;
  EXPECT_THROW(unowned.receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder)),
               std::bad_weak_ptr);
  // The exception came before the recorder was reached.
  EXPECT_EQ(recorder.calls, 0);
}

}  // namespace
}  // namespace Orvanta
