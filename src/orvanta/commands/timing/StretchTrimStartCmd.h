#pragma once

#include "orvanta/commands/timing/StretchTrimCmd.h"
#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Drags a media's start edge by an offset by stretching it: a `StretchTrimEndCmd` by the offset
// and a `MoveCmd` of the media on its own track by the offset, both as sub-commands. With a
// positive offset the stretch runs first, then the move; otherwise the move runs first, so
// that the media always shrinks before it moves right and moves left before it grows. Undo
// reverses them newest first. A merge gives a `CommandPair`.
//
// Refused before either step runs: an offset the end stretch refuses for the media's length
// (see `StretchTrimEndCmd`), and one that moves the start to no 64-bit time or that no move can
// take back (the smallest `OrvTime`), with `ValueException<OrvTime>` "invalid media move
// offset". The move's refusal of a media on no track passes, and a failure of the second
// sub-command reverses the first before it passes on. A command made with an empty media refuses to
// run with `OrvantaException` "attempting to use a null media". Made by `create(media, offset)`;
// written as `<StretchTrimStartCmd id="1"  />`.
using StretchTrimStartCmd = StretchTrimCmd<TrimSide::kStart>;

extern template class ORVANTA_EXPORT StretchTrimCmd<TrimSide::kStart>;

}  // namespace Orvanta
