#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/project/ProjectAsset.h"

namespace Orvanta {

class AssetDispatcher;
class ConstAssetDispatcher;
class SourceBin;
class Timeline;
template <typename T>
class Attribute;

// The project asset as `ProjectAsset` describes it. Hosts make one through `ProjectAsset::create`,
// which owns it by a shared pointer; the constructors do the work of the creates of the same
// arguments and throw as those do, leaving nothing behind.
class ORVANTA_EXPORT ProjectAssetImpl : public ProjectAsset {
 public:
  // The empty asset.
  ProjectAssetImpl(std::weak_ptr<ThreadSafe> lock, std::weak_ptr<ProjectEditRate> editRate);
  // The asset of a range of tracks of `timeline`.
  ProjectAssetImpl(std::weak_ptr<ThreadSafe> lock, std::weak_ptr<ProjectEditRate> editRate,
                   std::shared_ptr<Timeline const> const& timeline, Range<OrvTime> const& range,
                   TrackSet const& tracks, MediaFilter const& filter);
  // The asset of copies of `medias`.
  ProjectAssetImpl(std::weak_ptr<ThreadSafe> lock, std::weak_ptr<ProjectEditRate> editRate,
                   MediaList const& medias);
  ~ProjectAssetImpl() override;

  // Read-locked.
  std::shared_ptr<Timeline const> timeline() const override;
  std::shared_ptr<SourceBin const> sourceBin() const override;
  std::shared_ptr<Attribute<std::string> const> displayName() const override;
  // No lock.
  std::shared_ptr<Attribute<long long> const> durationAttr() const override;
  OrvTime duration() const override;

  // The dispatcher's `dispatchAsset` with this asset's own shared pointer.
  void receiveDispatcher(AssetDispatcher* dispatcher) override;
  void receiveDispatcher(ConstAssetDispatcher* dispatcher) const override;

  // "ProjectAsset"; `version`, `displayName` and `duration`; the source bin, then the timeline,
  // at the body's indentation.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  std::shared_ptr<Timeline> timeline_;
  std::shared_ptr<SourceBin> sourceBin_;
  std::shared_ptr<Attribute<std::string>> displayName_;
  // Empty for an asset made from a list of media.
  std::shared_ptr<Attribute<long long>> duration_;
};

}  // namespace Orvanta
