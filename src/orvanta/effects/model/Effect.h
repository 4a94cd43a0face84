#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModifiableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/Temporal.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/ProjectParametric.h"

namespace Orvanta {

class EffectTimeConverter;
class Effectable;
class ParameterInterface;

class ORVANTA_EXPORT Effect;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT EdgeModifiableForwarding<Effect, EdgeModifiableReads::kNone>;

// The base of every effect that a media, a track or a mixer carries: a named model object
// with parameters, a parameter range (the span of parameter time in which the effect
// applies), edge modifications of its own, observers and metadata, written as the element
// "Effect". Effects live in their owner's effect list, held by shared pointer.
//
// An effect's parameters live in the parameter time of the object that holds it: the time
// conversions are passed on to the parent effect list's owner when it is alive and
// parametric, and are the identity otherwise (track and mixer effects have no parent).
//
// Reads that take the project's read lock say so; setters take none (the project holds the
// write lock around every command). Each change (the parameter range, the eight
// edge-modification changes: a length set, a modification added, removed or restored, on either
// edge) reports once when it is done (`reportChange`).
class ORVANTA_EXPORT Effect : public MetaDataOwner,
                              public Cloneable,
                              public ProjectParametric<Effect>,
                              public EdgeModifiableForwarding<Effect, EdgeModifiableReads::kNone>,
                              public Subject,
                              public Temporal,
                              public std::enable_shared_from_this<Effect> {
 public:
  // (-134217728, -1): from -2^27 on, without end. The range a new effect has.
  static Range<RationalTime> const& defaultParameterRange();

  // An effect with an empty name.
  explicit Effect(std::weak_ptr<ThreadSafe const> projectMutex);
  Effect(std::string name, std::weak_ptr<ThreadSafe const> projectMutex);
  Effect& operator=(Effect const&) = delete;
  ~Effect() override;

  [[nodiscard]] Effect* clone() const override = 0;

  // Read-locked; the lock is released before the reference is returned.
  std::string const& name() const;

  // The owner's list, empty until the owner sets it. Setting it sends no notification.
  std::weak_ptr<Effectable> parentEffectable() const;
  void setParentEffectable(std::weak_ptr<Effectable> parent);

  // The converter of the object that holds the effect, set by a media that takes it in; null
  // otherwise. Not owned. Setting it sends no notification.
  EffectTimeConverter* effectTimeConverter() const { return timeConverter_; }
  void setEffectTimeConverter(EffectTimeConverter* converter);

  // Read-locked.
  Range<RationalTime> parameterRange() const;
  // Not validated; reports a change even when the range is unchanged.
  void setParameterRange(Range<RationalTime> const& range);
  // start <= t < start + duration, or t >= start when the duration is exactly -1 (no end). A
  // zero or other negative duration contains nothing. Read-locked for each read of the
  // range.
  bool containsParameterTime(RationalTime t) const;

  // Reports one change of the effect through `Subject::reportChange`: nothing while its
  // notifications are disabled; the effect handed to an open update collection (which needs
  // a shared pointer to own it); otherwise its observers notified. The effect's `notify` is
  // `Subject`'s own and notifies at once.
  void reportChange() const;

  // The parameters in the order the XML body writes them. Not owned by the caller.
  virtual std::vector<ParameterInterface const*> parameterList() const = 0;

  // ---- XMLable: the element "Effect"; a `range` attribute when the range differs from the
  // default one (range="(0/1,5/1)" and one blank); a body of "<Parameters>" (written even
  // when empty) holding each parameter of parameterList(), then the metadata block.

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

  // ---- Parametric

  // 0: an effect lists its parameters only in parameterVector().
  int numParameters() const override;
  // The three conversions through the parent are read-locked.
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  // The same as fromGlobalToParametricTime: an effect does no clipping of its own.
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;

  // ---- Temporal, in whole time units: the range's start truncated toward zero; its end and
  // duration likewise when the duration is above 0, else 9223372036854775807.

  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;

 protected:
  // Copies the name, the project lock, the parameter range and the metadata. The copy has no
  // parent, no time converter, no observers and no edge modifications: a subclass's clone
  // carries those over where it keeps them.
  Effect(Effect const& other);

 private:
  // The parent list's owner as a parametric object, or null when the parent is gone or not
  // parametric.
  std::shared_ptr<Parametric const> parametricParent() const;

  std::string name_;
  std::weak_ptr<Effectable> parent_;
  EffectTimeConverter* timeConverter_ = nullptr;
  Range<RationalTime> parameterRange_;
};

// What an effect list throws for an effect it cannot take or does not hold.
extern template class ORVANTA_EXPORT ValueException<std::shared_ptr<Effect const>>;

}  // namespace Orvanta
