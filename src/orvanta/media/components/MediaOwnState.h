#pragma once

#include <memory>

#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/MediaOwnStateRules.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/detail/MetaDataSlot.h"

namespace Orvanta {

class Track;

// The state a media keeps of its own whatever else it forwards, written once: its parent track,
// its time-converter parent (and the conversions from global time through that chain), its
// metadata map and its extra-data providers. The const `parentTrack`, `timeConverterParent` and
// `fromGlobalToParametricTime` take the project's read lock, `clippingFromGlobalToParametricTime`
// as `kRules` says; the changes take none (they run under the project's write lock) and report
// nothing but the track, as `kRules` says.
//
// `Holder` derives from it and reports its own changes through a public `reportChange() const`.
// `Media` is a virtual base here and in the interfaces that name it, so this class supplies these
// operations beside them:
//
//   class Group : ..., public MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>
//
// The member definitions are in MediaOwnStateImpl.h: the holder's .cpp includes it and
// instantiates the holder's specialisation, which the holder's header declares `extern`.
template <typename Holder, MediaOwnStateRules kRules>
class ORVANTA_EXPORT MediaOwnState : public virtual Media {
 public:
  ~MediaOwnState() override;

  // ---- Track

  // Read-locked.
  std::weak_ptr<Track const> parentTrack() const override;
  std::weak_ptr<Track> parentTrack() override;

  // ---- Time conversion through the chain of time converters, from the outermost down to
  //      this media

  // Read-locked.
  EffectTimeConverter* timeConverterParent() const override;
  EffectTimeConverter* storedTimeConverterParent() const override { return timeConverterParent_; }
  // Set by the holder (a track, a group, a unified media). Not owned.
  void setTimeConverterParent(EffectTimeConverter* parent) override;
  // Read-locked.
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  // Read-locked when `kRules` holds `kLockedClipping`.
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;

  // ---- SubProject storage, made on first use

  void generateMetaDataMap() const override;
  MetaDataMap* metaDataPtr() const override;
  void generateExtraDataProvidersList() override;
  ExtraDataProviderList* extraDataPtr() const override;

 protected:
  // No track, no time-converter parent, no metadata, no extra-data providers.
  MediaOwnState();
  // A copy of the other's metadata and clones of its extra-data providers, but no track and no
  // time-converter parent.
  MediaOwnState(MediaOwnState const& other);
  MediaOwnState& operator=(MediaOwnState const&) = delete;

  // Stores `track`; reports when `kRules` holds `kReportsTrack`.
  void setParentTrack(std::weak_ptr<Track> track) override;

 private:
  Holder const& holder() const { return static_cast<Holder const&>(*this); }

  std::weak_ptr<Track> parentTrack_;
  EffectTimeConverter* timeConverterParent_ = nullptr;
  mutable detail::MetaDataSlot metaData_;
  std::unique_ptr<ExtraDataProviderList> extraData_;
};

}  // namespace Orvanta
