#include "orvanta/model/Temporal.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvanta {
namespace {

// Answers a fixed start and duration and an end that disagrees with them, and records the
// order in which it was asked.
class RecordingTemporal : public Temporal {
 public:
  OrvTime startTime() const override {
    asked += 's';
    return 10;
  }
  OrvTime endTime() const override {
    asked += 'e';
    return 99;
  }
  OrvTime duration() const override {
    asked += 'd';
    return 5;
  }

  mutable std::string asked;
};

TEST(Temporal, TimeRangeIsBuiltFromDurationThenStartWithoutAskingTheEnd) {
  RecordingTemporal const clip;
  EXPECT_EQ(clip.timeRange(), Range<OrvTime>(10, 5));
  EXPECT_EQ(clip.asked, "ds");
}

}  // namespace
}  // namespace Orvanta
