#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "support/media/MediaKindDispatch.h"
#include "support/parameters/TypeRefusal.h"

namespace Orvanta::testing {

// Checks a track's admission table. `refusals` holds one row per media kind, in the order of
// `everyMediaKind()`: null where the kind is admitted, else the exact refusal message. For each
// kind a fresh track from `makeTrack` is handed, through its `MediaAdder`, a media of duration
// 10 from `makeMedia` (standing for one of the kind dispatched) at 25. An admitted kind is
// placed there; a refused one leaves the track empty and the media untouched.
//
//   expectAdmissionTable(refusals, [&] { return AudioTrack::create(project); },
//                        [&] { return clip(10); });
template <typename MakeTrack, typename MakeMedia>
void expectAdmissionTable(std::vector<char const*> const& refusals, MakeTrack makeTrack,
                          MakeMedia makeMedia) {
  auto const kinds = everyMediaKind();
  ASSERT_EQ(kinds.size(), refusals.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].first);
    auto const fresh = makeTrack();
    auto const media = makeMedia();
    auto const rangeBefore = media->trackRange();
    typename decltype(fresh)::element_type::MediaAdder adder(*fresh, media, 25);
    if (refusals[i] == nullptr) {
      kinds[i].second(adder);
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 10));
      EXPECT_EQ(media->parentTrack().lock(), fresh);
      EXPECT_EQ(fresh->mediaMap().at(25), media);
    } else {
      EXPECT_EQ(refusalOf([&] { kinds[i].second(adder); }), refusals[i]);
      EXPECT_TRUE(fresh->mediaMap().empty());
      EXPECT_TRUE(media->parentTrack().expired());
      EXPECT_EQ(media->trackRange(), rangeBefore);
    }
  }
}

}  // namespace Orvanta::testing
