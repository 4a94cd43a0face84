/*
 * Turns a group's time into the time of its children's timeline; the three conversions share one
 * helper that asks the group afresh at each call, so a trim of the group needs no update here.
 */
#include "orvanta/media/kinds/GroupChildrensTimeConverter.h"

#include <stdexcept>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/kinds/Group.h"

namespace Orvanta {

GroupChildrensTimeConverter::GroupChildrensTimeConverter(Group* group) : group_(group) {}

GroupChildrensTimeConverter::~GroupChildrensTimeConverter() = default;

SafeRational GroupChildrensTimeConverter::childrensTime(SafeRational t) const {
  if (group_ == nullptr) {
    return SafeRational(RationalUtil::toOrvTime(t));
  }
  Group const& group = *group_;
  // The opacity only fills the parameter argument: the group adds the same offset whatever the
  // parameter.
  RationalTime const time = group.toParameterTime(group.opacity(), t);
  // Going through a double can lose single units once the magnitude exceeds 2^53.
  return SafeRational(detail::saturatedTime(RationalUtil::toDouble(time.asRational())));
}

SafeRational GroupChildrensTimeConverter::parentTimeToEffectTime(SafeRational t) const {
  return childrensTime(t);
}

SafeRational GroupChildrensTimeConverter::parentTimeToThisTime(SafeRational t) const {
  return childrensTime(t);
}

SafeRational GroupChildrensTimeConverter::clippingParentTimeToThisTime(SafeRational t) const {
  OrvTime const duration = group_ == nullptr ? 0 : group_->duration();
  // Both bounds take the same conversion as t: with a trim-start amount of 10 and a duration of
  // 100 they are 10 and 110, so t = 150 gives 160 and returns 110.
  SafeRational const lowest = childrensTime(SafeRational(0));
  SafeRational const highest = childrensTime(SafeRational(duration));
  SafeRational const time = childrensTime(t);
  if (time < lowest) {
    return lowest;
  }
  return time > highest ? highest : time;
}

EffectTimeConverter* GroupChildrensTimeConverter::timeConverterParent() const {
  return group_;
}

void GroupChildrensTimeConverter::setTimeConverterParent(EffectTimeConverter* /*parent*/) {
  throw std::runtime_error("ChildrensTimeConverter::setTimeConverterParent not supported");
}

}  // namespace Orvanta
