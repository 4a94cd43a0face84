#pragma once

namespace Orvanta {

// The library's integer time unit: positions, offsets and durations of media on tracks.
// `long long`, so that `Range<OrvTime>` and `Range<long long>` are one type.
using OrvTime = long long;

}  // namespace Orvanta
