#pragma once

namespace Orvanta {

// One of the two edges of a group of edge modifications: the left (where the group starts) or
// the right (where it ends). The commands that edit one edge take it as a parameter.
enum class Edge { kLeft, kRight };

}  // namespace Orvanta
