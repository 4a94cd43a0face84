#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/timeline/Track.h"
#include "support/parameters/TypeRefusal.h"

namespace Orvanta::testing {

// Tracks a mixer is to refuse, each named for the trace; an empty pointer may stand among them.
using RefusedTracks = std::vector<std::pair<char const*, std::shared_ptr<Track>>>;

// Checks that `mixer` refuses to append each of `refused` with a `TypeException` of exactly
// `message`, and that a refused track gets neither a parent mixer nor a time converter parent.
//
//   expectTrackRefusals(*mixer, {{"generic", GenericTrack::create(project)}, {"empty", nullptr}},
//                       "VisualTrack");
template <typename AnyMixer>
void expectTrackRefusals(AnyMixer& mixer, RefusedTracks const& refused, char const* message) {
  for (auto const& [kind, refusedTrack] : refused) {
    SCOPED_TRACE(kind);
    std::shared_ptr<Track> const& track = refusedTrack;
    EXPECT_EQ(refusalOf([&] { mixer.addTrack(track, -1); }), message);
    if (track != nullptr) {
      EXPECT_TRUE(track->parentMixer().expired());
      EXPECT_EQ(track->timeConverterParent(), nullptr);
    }
  }
}

}  // namespace Orvanta::testing
