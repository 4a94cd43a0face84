#include "orvanta/commands/detail/AssetPlacement.h"

#include <optional>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::detail {

void requireOtherSourceBin(ProjectAsset const* asset, SourceBin const* sourceBin) {
  if (asset == nullptr) {
    throw OrvantaException("attempting to use a null project asset");
  }
  if (sourceBin == nullptr) {
    throw OrvantaException("attempting to use a null source bin");
  }
  if (asset->sourceBin().get() == sourceBin) {
    throw OrvantaException("The sourceBin parameter cannot be ProjectAsset's sourceBin");
  }
}

std::shared_ptr<Mixer const> assetMixer(ProjectAsset const& asset) {
  std::shared_ptr<Timeline const> const timeline = asset.timeline();
  ProjectReadLock lock(timeline->projectMutex());
  std::vector<std::string> const names = timeline->mixerNames();
  if (names.empty()) {
    return nullptr;
  }
  return timeline->mixer(names.front());
}

std::vector<std::pair<OrvTime, std::shared_ptr<Media const>>> placedMedia(Track const& track) {
  std::vector<std::pair<OrvTime, std::shared_ptr<Media const>>> listed;
  for (auto entry = track.mediaBegin(), last = track.mediaEnd(); entry != last; ++entry) {
    listed.emplace_back(entry->first, entry->second);
  }
  return listed;
}

OrvTime offsetStart(OrvTime start, OrvTime time) {
  std::optional<OrvTime> const placed = checkedAdd(start, time);
  if (!placed) {
    throw ValueException<OrvTime>("media start plus time offset is out of range", start);
  }
  return *placed;
}

}  // namespace Orvanta::detail
