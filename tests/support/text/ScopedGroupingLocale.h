#pragma once

#include <locale>

namespace Orvanta::testing {

// Makes the global locale one that groups thousands with "," and writes "," as the decimal
// point, for as long as it lives; restores the previous global locale afterwards. Numbers the
// library writes into documents must come out unchanged under it.
class ScopedGroupingLocale {
 public:
  ScopedGroupingLocale();
  ~ScopedGroupingLocale();

  ScopedGroupingLocale(ScopedGroupingLocale const&) = delete;
  ScopedGroupingLocale& operator=(ScopedGroupingLocale const&) = delete;

 private:
  std::locale previous_;
};

}  // namespace Orvanta::testing
