#pragma once

#include <string>

#include <gtest/gtest.h>

namespace Orvanta::testing {

// Succeeds when `text` is a well-formed XML document according to libxml2. A fragment of
// several sibling elements is checked inside a wrapping element.
::testing::AssertionResult parsesAsXml(std::string const& text);

}  // namespace Orvanta::testing
