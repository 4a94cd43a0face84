#include "support/project/XmlWrite.h"

#include <sstream>
#include <utility>

#include "orvanta/model/XMLOptions.h"
#include "support/project/XmlCheck.h"

namespace Orvanta::testing {

namespace {

std::string checked(std::string text, CallSite where) {
  if (auto parsed = parsesAsXml(text); !parsed) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << parsed.message();
  }
  return text;
}

}  // namespace

std::string writeXml(XMLable const& object, CallSite where) {
  std::ostringstream out;
  object.toXML(out);
  return checked(std::move(out).str(), where);
}

std::string writeXml(XMLable const& object, std::function<void(XMLOptions&)> const& prepare,
                     int indentation, std::string const& extra, CallSite where) {
  std::ostringstream out;
  {
    XMLOptions options(out);
    if (prepare) {
      prepare(options);
    }
    object.toXML(options, indentation, extra);
  }
  return checked(std::move(out).str(), where);
}

}  // namespace Orvanta::testing
