#pragma once

namespace Orvanta {

// Which way a `VectorNodeChildCmd` edits a node's children.
enum class VectorNodeChildEdit { kAdd, kRemove };

}  // namespace Orvanta
