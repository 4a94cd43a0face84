#pragma once

#include <gtest/gtest.h>

#include <exception>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/RationalTime.h"

namespace Orvanta::testing {

// Success when `edit` throws a `KeyFrameException` carrying `time`; a failure naming what
// happened otherwise:
//
//   EXPECT_TRUE(refusedAt([&] { parameter->removeKeyFrame(3); }, 3));
template <typename Edit>
::testing::AssertionResult refusedAt(Edit&& edit, RationalTime time) {
  try {
    edit();
  } catch (KeyFrameException const& refusal) {
    if (refusal.time() == time) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "refused at " << refusal.time() << ", not " << time;
  } catch (std::exception const& other) {
    return ::testing::AssertionFailure() << "threw another exception: " << other.what();
  }
  return ::testing::AssertionFailure() << "was not refused";
}

}  // namespace Orvanta::testing
