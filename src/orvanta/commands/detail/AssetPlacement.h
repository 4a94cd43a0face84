#pragma once

#include <memory>

namespace Orvanta {

class Mixer;
class ProjectAsset;
class SourceBin;

namespace detail {

// What the project-asset commands share.

// The refusal of making an asset command with the asset's own bin: `OrvantaException` "The
// sourceBin parameter cannot be ProjectAsset's sourceBin". Empty references pass, to be refused
// when the command runs (`requireAssetAndBin`).
void refuseAssetsOwnBin(ProjectAsset const* asset, SourceBin const* sourceBin);

// The refusals of running an asset command without its asset or its bin, before anything
// changes: `OrvantaException` "attempting to use a null project asset", "attempting to use a
// null source bin".
void requireAssetAndBin(ProjectAsset const* asset, SourceBin const* sourceBin);

// The mixer whose tracks an asset places: the named mixer of the asset's timeline whose name
// comes first in `Timeline::mixerNames` (the greatest); empty when the timeline has no named
// mixer, which places as a mixer without tracks.
std::shared_ptr<Mixer const> assetMixer(ProjectAsset const& asset);

}  // namespace detail
}  // namespace Orvanta
