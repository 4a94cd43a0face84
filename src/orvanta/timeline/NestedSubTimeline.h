#pragma once

#include <memory>
#include <string>

#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/effects/model/SubTimeline.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/MetaDataSlot.h"

namespace Orvanta {

template <typename T>
class Attribute;

// The base of tracks and mixers: a part of the composition tree whose time is its parent's
// time. It is its own level of the time-converter chain (every conversion of a parent's time
// returns it unchanged), it has no parameters (every parameter's axis is its time), and it
// owns an ident attribute, which it does not write, and its metadata.
//
// Locking: the conversions from global time and the parameter times take the project's read
// lock for their duration; the rest takes none.
class ORVANTA_EXPORT NestedSubTimeline : public SubTimeline, public EffectTimeConverter {
 public:
  ~NestedSubTimeline() override;

  // ---- Time: `t` unchanged

  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  SafeRational parentTimeToThisTime(SafeRational t) const override;
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override;
  // The owner sets it when it takes this object in; not owned.
  EffectTimeConverter* timeConverterParent() const override;
  void setTimeConverterParent(EffectTimeConverter* parent) override;
  // Read-locked: the conversion down the chain of time-converter parents.
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;
  // Read-locked: `time` itself on every parameter's axis.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  // 1.
  SafeRational rationalScalar() const override;
  // 0: no parameters.
  int numParameters() const override;
  // An empty list, holding the project's read lock while it lives.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- Identity, project, metadata

  // Without a lock.
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;
  void generateMetaDataMap() const override;
  MetaDataMap* metaDataPtr() const override;

  // ---- XML

  // Nothing: the element carries only its identifier.
  void xmlAttributes(XMLOptions& options) const override;

 protected:
  // Bound to `projectMutex`, with an empty ident, no time-converter parent and no metadata.
  explicit NestedSubTimeline(std::weak_ptr<ThreadSafe const> projectMutex);
  // The same project lock and clones of the other's ident and metadata; no time-converter
  // parent.
  NestedSubTimeline(NestedSubTimeline const& other);
  NestedSubTimeline& operator=(NestedSubTimeline const&) = delete;

 private:
  std::shared_ptr<Attribute<std::string>> ident_;
  EffectTimeConverter* timeConverterParent_ = nullptr;
  mutable detail::MetaDataSlot metaData_;
};

}  // namespace Orvanta
