#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta::testing {

// The message of the `E` that `action` throws; empty (and a failure at the caller) when it
// throws none:
//
//   EXPECT_EQ(messageOf([&] { AMFile merged(AMFile::Clips{}); }),
//             "trying to merge an empty set of amfiles");
template <typename E = OrvantaException, typename Action>
std::optional<std::string> messageOf(Action&& action) {
  try {
    action();
  } catch (E const& thrown) {
    return thrown.what();
  }
  ADD_FAILURE() << "no exception";
  return std::nullopt;
}

}  // namespace Orvanta::testing
