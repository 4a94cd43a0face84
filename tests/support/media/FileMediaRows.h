#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/ThreadSafe.h"
#include "support/parameters/TypeRefusal.h"

namespace Orvanta {
class Source;
}  // namespace Orvanta

namespace Orvanta::testing {

// One media of each file-backed kind the library builds, of duration 10 on the tracks of one
// source (kept alive with them): a standard video file, an image file and an audio file clip,
// in that order, each by its kind's name.
struct FileMediaKinds {
  std::shared_ptr<Source const> source;
  std::vector<std::pair<std::string, std::shared_ptr<Media>>> media;
};
FileMediaKinds fileMediaOfEveryKind(std::weak_ptr<ThreadSafe const> project);

// Checks the file-backed rows of a track's admission table with real media of those kinds:
// `refusals` holds, for StandardVMFile, IMFile and AMFile in that order, null where the kind is
// admitted, else the exact refusal. Each media is handed to a fresh track from `makeTrack`
// through `addMedia` at 25: an admitted one is placed there, a refused one leaves the track
// empty and the media untouched.
//
//   expectFileMediaRows(project, {nullptr, nullptr, "Trying to add a AMFile to an VisualTrack"},
//                       [&] { return VisualTrack::create(project); });
template <typename MakeTrack>
void expectFileMediaRows(std::weak_ptr<ThreadSafe const> project,
                         std::array<char const*, 3> const& refusals, MakeTrack makeTrack) {
  FileMediaKinds const kinds = fileMediaOfEveryKind(project);
  ASSERT_EQ(kinds.media.size(), refusals.size());
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    SCOPED_TRACE(kinds.media[i].first);
    auto const track = makeTrack();
    auto const& media = kinds.media[i].second;
    if (refusals[i] == nullptr) {
      track->addMedia(media, 25);
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 10));
      EXPECT_EQ(media->parentTrack().lock(), track);
      EXPECT_EQ(track->mediaMap().at(25), media);
    } else {
      EXPECT_EQ(refusalOf([&] { track->addMedia(media, 25); }), refusals[i]);
      EXPECT_TRUE(track->mediaMap().empty());
      EXPECT_TRUE(media->parentTrack().expired());
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 10));
    }
  }
}

}  // namespace Orvanta::testing
