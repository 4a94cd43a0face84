#include "orvanta/model/detail/ObserverSet.h"

#include <algorithm>

namespace Orvanta::detail {

bool ObserverSet::contains(Observer const* observer) const {
  auto const end = inline_.begin() + inlineSize_;
  if (std::find(inline_.begin(), end, observer) != end) {
    return true;
  }
  return !overflow_.empty() && overflow_.count(observer) != 0;
}

void ObserverSet::insert(Observer const* observer) {
  if (inlineSize_ < kInlineCapacity) {
    inline_[inlineSize_++] = observer;
  } else {
    overflow_.insert(observer);
  }
}

void ObserverSet::erase(Observer const* observer) {
  auto const end = inline_.begin() + inlineSize_;
  auto const found = std::find(inline_.begin(), end, observer);
  if (found != end) {
    *found = inline_[--inlineSize_];
  } else {
    overflow_.erase(observer);
  }
}

}  // namespace Orvanta::detail
