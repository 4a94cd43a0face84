#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvanta/foundation/TypeException.h"

namespace Orvanta::testing {

// The message of the `TypeException` (or of the `Exception` named) that `action` throws;
// empty (and a failure at the caller) when it throws none:
//
//   EXPECT_EQ(refusalOf([&] { track->addMedia(box, 0); }), "Trying to add a TextBox to ...");
//   EXPECT_EQ(refusalOf<OrvantaException>([&] { ... }), "...");
template <typename Exception = TypeException, typename Action>
std::optional<std::string> refusalOf(Action&& action) {
  try {
    action();
  } catch (Exception const& refusal) {
    return refusal.what();
  }
  ADD_FAILURE() << "no exception of the type expected";
  return std::nullopt;
}

}  // namespace Orvanta::testing
