// The rational and range texts: the stream reader, the strict string reader and the exact
// time all read what the fuzzer gives; whatever they accept must write back as "n/d" text
// that reads as the same value, and a range of two such values writes "(start,duration)".
#include <sstream>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <boost/rational.hpp>

#include "FuzzCheck.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/SafeRational.h"

using namespace Orvanta;
using OrvantaFuzz::check;

namespace {

std::string textOf(SafeRational value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void checkRoundTrip(SafeRational value) {
  std::string const text = textOf(value);
  check(RationalUtil::fromString(text) == value, "fromString reads the written rational");
  std::istringstream in(text);
  SafeRational back;
  in >> back;
  check(back == value, "the stream reader reads the written rational");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const text = OrvantaFuzz::textOf(data, size);

  SafeRational start;
  SafeRational duration;
  bool readBoth = false;
  try {
    std::istringstream in(text);
    in >> start >> duration;
    readBoth = true;
  } catch (boost::bad_rational const&) {
  }

  try {
    checkRoundTrip(RationalUtil::fromString(text));
  } catch (boost::bad_lexical_cast const&) {
  } catch (boost::bad_rational const&) {
  }

  try {
    std::istringstream in(text);
    RationalTime time;
    in >> time;
    checkRoundTrip(time.asRational());
  } catch (boost::bad_rational const&) {
  }

  if (readBoth) {
    checkRoundTrip(start);
    checkRoundTrip(duration);
    std::ostringstream out;
    out << Range<SafeRational>(start, duration);
    check(out.str() == "(" + textOf(start) + "," + textOf(duration) + ")",
          "a range writes its start and duration");
  }
  return 0;
}
