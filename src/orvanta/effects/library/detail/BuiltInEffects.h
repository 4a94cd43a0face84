#pragma once

#include <string_view>
#include <vector>

#include "orvanta/effects/library/EffectDef.h"

namespace Orvanta::detail {

// One definition of the built-in catalogue with the key of its category (empty for none).
struct BuiltInEffect {
  EffectDef definition;
  std::string_view category;
};

// The effect definitions every effect library starts with, in installation order.
std::vector<BuiltInEffect> builtInEffects();

}  // namespace Orvanta::detail
