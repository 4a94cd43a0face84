#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvanta/foundation/TypeException.h"

namespace Orvanta::testing {

// The message of the `TypeException` that `action` throws; empty (and a failure at the
// caller) when it throws none:
//
//   EXPECT_EQ(refusalOf([&] { track->addMedia(box, 0); }), "Trying to add a TextBox to ...");
template <typename Action>
std::optional<std::string> refusalOf(Action&& action) {
  try {
    action();
  } catch (TypeException const& refusal) {
    return refusal.what();
  }
  ADD_FAILURE() << "no TypeException";
  return std::nullopt;
}

}  // namespace Orvanta::testing
