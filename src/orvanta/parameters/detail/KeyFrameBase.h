#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::detail {

// The part of a keyframe that does not depend on its value type: its time, its lead-in, its
// project lock and its metadata, and the name and body of its "Keyframe" element.
// `KeyFrame<T>` derives from it, and a parameter's keyframe store works through it on the
// keyframes of every value type. See `KeyFrame` for the behaviour.
//
// Exported although internal: it is the base of every public `KeyFrame`, whose members a host
// calls and whose type information names it.
class ORVANTA_EXPORT KeyFrameBase : public MetaDataOwner, public Cloneable {
 public:
  KeyFrameBase& operator=(KeyFrameBase const&) = delete;
  ~KeyFrameBase() override;

  RationalTime time() const { return time_; }
  void setTime(RationalTime time) { time_ = time; }

  RationalTime leadInLength() const { return leadInLength_; }
  void setLeadInLength(RationalTime leadInLength) { leadInLength_ = leadInLength; }

  [[nodiscard]] KeyFrameBase* clone() const override = 0;
  // The same copy, owned by a shared pointer made with it in one allocation.
  virtual std::shared_ptr<KeyFrameBase> sharedCopy() const = 0;

  void xmlName(XMLOptions& options) const override;
  // The metadata block.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  KeyFrameBase(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
               RationalTime leadInLength);
  // Copies the time, the lead-in and the project lock, and clones the metadata.
  KeyFrameBase(KeyFrameBase const& other);

 private:
  RationalTime time_;
  RationalTime leadInLength_;
};

}  // namespace Orvanta::detail
