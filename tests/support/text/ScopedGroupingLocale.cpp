#include "support/text/ScopedGroupingLocale.h"

#include <string>

namespace Orvanta::testing {

namespace {

class GroupingPunctuation : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

ScopedGroupingLocale::ScopedGroupingLocale()
    : previous_(std::locale::global(std::locale(std::locale::classic(), new GroupingPunctuation))) {
}

ScopedGroupingLocale::~ScopedGroupingLocale() {
  std::locale::global(previous_);
}

}  // namespace Orvanta::testing
