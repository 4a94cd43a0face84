#pragma once

#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Group;

// The level of time conversion between a group and everything inside it: the converter parent
// of the group's mixer, so that a chain from a media inside runs through its track, the mixer,
// this converter and the group. It maps the group's own time t to the time of the children's
// timeline, T(t) = t + the group's trim-start amount, truncated toward zero to whole units.
//
// Owned by its group, one per group and never copied (a copy of the group makes its own); its
// parent is the group and cannot be changed. Without a group (null) it converts with a
// trim-start amount and a duration of 0 and has no parent. Takes no lock of its own: the
// group's reads lock.
class ORVANTA_EXPORT GroupChildrensTimeConverter : public EffectTimeConverter {
 public:
  // The converter of `group`, which must outlive it (null for none).
  explicit GroupChildrensTimeConverter(Group* group);
  GroupChildrensTimeConverter(GroupChildrensTimeConverter const&) = delete;
  GroupChildrensTimeConverter& operator=(GroupChildrensTimeConverter const&) = delete;
  ~GroupChildrensTimeConverter() override;

  // T(t), for the children's effects and for the children alike.
  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  SafeRational parentTimeToThisTime(SafeRational t) const override;
  // T(t) held to [T(0), T(track duration)].
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override;
  // The group's own level; null without a group.
  EffectTimeConverter* timeConverterParent() const override;
  // Throws `std::runtime_error` "ChildrensTimeConverter::setTimeConverterParent not
  // supported": the parent is fixed.
  void setTimeConverterParent(EffectTimeConverter* parent) override;

 private:
  // T(t) as a whole number of units.
  SafeRational childrensTime(SafeRational t) const;

  Group* group_;
};

}  // namespace Orvanta
