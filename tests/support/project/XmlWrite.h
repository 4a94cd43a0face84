#pragma once

#include <functional>
#include <string>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "support/text/CallSite.h"

namespace Orvanta::testing {

// Writes `object` as a host writes a document (XMLable::toXML on a string stream: a fresh
// XMLOptions, indentation 0, no extra text) and returns the text. Records a test failure at
// the caller's line when the text is not well-formed XML, so every XML test also proves that
// what it wrote parses:
//
//   EXPECT_EQ(writeXml(*attribute), "<Attribute id=\"1\" value=\"x\" />\n");
std::string writeXml(XMLable const& object, CallSite where = CallSite::current());

// As above, with the XMLOptions set up by `prepare` before writing (a relative path, a path
// modifier, identifiers given beforehand), and the element written at `indentation` with
// `extra`.
std::string writeXml(XMLable const& object, std::function<void(XMLOptions&)> const& prepare,
                     int indentation = 0, std::string const& extra = {},
                     CallSite where = CallSite::current());

}  // namespace Orvanta::testing
