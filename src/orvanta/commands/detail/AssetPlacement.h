#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

class Media;
class Mixer;
class ProjectAsset;
class SourceBin;
class Track;

namespace detail {

// What the project-asset commands share.

// The refusals of making an asset command, before anything is made: `OrvantaException`
// "attempting to use a null project asset", "attempting to use a null source bin", and "The
// sourceBin parameter cannot be ProjectAsset's sourceBin" when `sourceBin` is the asset's own
// bin.
void requireOtherSourceBin(ProjectAsset const* asset, SourceBin const* sourceBin);

// The mixer whose tracks an asset places: the named mixer of the asset's timeline whose name
// comes first in `Timeline::mixerNames` (the greatest); empty when the timeline has no named
// mixer, which places as a mixer without tracks.
std::shared_ptr<Mixer const> assetMixer(ProjectAsset const& asset);

// The media of `track`, each with its start, in start order: listed under the track's read
// lock, which is let go before the caller places anything.
std::vector<std::pair<OrvTime, std::shared_ptr<Media const>>> placedMedia(Track const& track);

// `start` + `time`; `ValueException<OrvTime>` "media start plus time offset is out of range",
// carrying `start`, when the sum is no 64-bit time.
OrvTime offsetStart(OrvTime start, OrvTime time);

}  // namespace detail
}  // namespace Orvanta
