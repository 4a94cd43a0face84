#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

namespace Orvanta::testing {

// The message of the exception of exactly the type `Exception` (not a subclass) that `action`
// throws; empty, with a failure at the caller, when it throws nothing or something else:
//
//   EXPECT_EQ(exactRefusal<OrvantaException>([&] { history.undo(); }), "no commands to undo");
template <typename Exception, typename Action>
std::optional<std::string> exactRefusal(Action&& action) {
  try {
    action();
  } catch (std::exception const& thrown) {
    if (typeid(thrown) == typeid(Exception)) {
      return std::string(thrown.what());
    }
    ADD_FAILURE() << "threw " << typeid(thrown).name() << " \"" << thrown.what() << "\", not "
                  << typeid(Exception).name();
    return std::nullopt;
  }
  ADD_FAILURE() << "threw nothing, not " << typeid(Exception).name();
  return std::nullopt;
}

// Whether `action` throws, as an `Exception`, the very exception object that `original` holds (a
// failure passed on as it was kept, not a copy); false, with a failure at the caller, when it
// throws nothing. Another exception passes.
template <typename Exception, typename Action>
bool throwsTheVeryException(std::exception_ptr const& original, Action&& action) {
  try {
    action();
  } catch (Exception const& thrown) {
    try {
      std::rethrow_exception(original);
    } catch (Exception const& kept) {
      return &thrown == &kept;
    }
  }
  ADD_FAILURE() << "threw nothing, not " << typeid(Exception).name();
  return false;
}

}  // namespace Orvanta::testing
