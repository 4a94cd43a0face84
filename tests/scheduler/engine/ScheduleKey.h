#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Orvanta::testing {

// The text that names one schedule of a scene, for a failure to print and a replay to run again:
// the bound it was found within, a dot, a mark of the scene (six hex digits of a hash of what the
// exploration explores, `Limits::what`), a colon, then the run's choices that had options, each
// the index of the option taken among those within the bound. A run of zeros (the option that
// deviates least, first) is written as its length in digits; another choice as a letter: 'a' for
// 1 to 'z' for 26, 'A' for 27 to 'Z' for 52. "2.3fa9c1:14b3a" is fourteen free choices, the
// third option, three free choices, the second.
class ScheduleKey {
 public:
  // The key of `choices`, found within `bound` deviations of the scene `what` describes.
  static std::string write(int bound, std::string const& what,
                           std::vector<std::size_t> const& choices);
  // Reads `key` into `choices`, for the scene `what` describes within `bound`: answers why the
  // key does not fit (the end of "the schedule \"<key>\" ..."), or empty where it does.
  static std::string read(std::string const& key, int bound, std::string const& what,
                          std::vector<std::size_t>& choices);
  // Whether `key` carries the mark of the scene `what` describes.
  static bool of(std::string const& key, std::string const& what);

 private:
  static std::string markOf(std::string const& what);
};

}  // namespace Orvanta::testing
