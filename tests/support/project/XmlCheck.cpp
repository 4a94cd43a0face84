#include "support/project/XmlCheck.h"

#include <libxml/parser.h>

namespace Orvanta::testing {

::testing::AssertionResult parsesAsXml(std::string const& text) {
  std::string const wrapped = "<wrapper>" + text + "</wrapper>";
  xmlDocPtr doc = xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), "test.xml",
                                "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    xmlErrorPtr error = xmlGetLastError();
    return ::testing::AssertionFailure()
           << "not well-formed XML (" << (error != nullptr ? error->message : "unknown error")
           << "):\n"
           << text;
  }
  xmlFreeDoc(doc);
  return ::testing::AssertionSuccess();
}

}  // namespace Orvanta::testing
