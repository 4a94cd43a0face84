#pragma once

#include "orvanta/foundation/ConstText.h"

namespace Orvanta {

// The version written into the documents the library makes: a project's "Project" element and
// a vector-node tree's standalone document.
inline constexpr ConstText kDocumentVersion{"2.0"};

}  // namespace Orvanta
