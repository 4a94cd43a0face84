/*
 * Picks the `ProjectAssetImpl` constructor that matches the arguments; the constructor does all
 * the checking and building, so a throw there leaves the caller without an asset. Building through
 * `make_shared` also gives the object the shared owner that `shared_from_this` in its dispatcher
 * methods relies on.
 */
#include "orvanta/project/ProjectAsset.h"

#include <utility>

#include "orvanta/project/ProjectAssetImpl.h"

namespace Orvanta {

// `Asset` is a virtual base, so the most derived class initializes it. `ProjectAssetImpl`
// therefore has to pass the lock to `Asset` itself as well as to this constructor.
ProjectAsset::ProjectAsset(std::weak_ptr<ThreadSafe const> projectMutex)
    : Asset(std::move(projectMutex)) {}

std::shared_ptr<ProjectAsset> ProjectAsset::create(std::weak_ptr<ThreadSafe> lock,
                                                   std::weak_ptr<ProjectEditRate> editRate) {
  return std::make_shared<ProjectAssetImpl>(std::move(lock), std::move(editRate));
}

std::shared_ptr<ProjectAsset> ProjectAsset::create(std::weak_ptr<ThreadSafe> lock,
                                                   std::weak_ptr<ProjectEditRate> editRate,
                                                   std::shared_ptr<Timeline const> timeline,
                                                   Range<OrvTime> range, TrackSet const& tracks,
                                                   MediaFilter filter) {
  return std::make_shared<ProjectAssetImpl>(std::move(lock), std::move(editRate), timeline, range,
                                            tracks, filter);
}

std::shared_ptr<ProjectAsset> ProjectAsset::create(std::weak_ptr<ThreadSafe> lock,
                                                   std::weak_ptr<ProjectEditRate> editRate,
                                                   MediaList const& medias) {
  return std::make_shared<ProjectAssetImpl>(std::move(lock), std::move(editRate), medias);
}

}  // namespace Orvanta
