#pragma once

#include "orvanta/commands/timing/StretchTrimCmd.h"
#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Drags a media's end edge by an offset by stretching the media instead of trimming it: one
// exact `StretchCmd` to the scalar s × (d − offset) ÷ d, where s is the media's exact scalar
// and d its track duration (the rational operators, multiplication first), performed as a
// sub-command. Undo and redo are those of `MultiCommand`; a merge gives a `CommandPair`.
//
// A media of track duration 0 makes the division throw `boost::bad_rational` before anything
// changes, and an offset that leaves a duration d − offset beyond the 64-bit range is refused
// then with `ValueException<OrvTime>` "invalid media stretch trim offset". A command made with
// an empty media refuses to run with `OrvantaException` "attempting to use a null media". Made by
// `create(media, offset)`; written as `<StretchTrimEndCmd id="1"  />`.
using StretchTrimEndCmd = StretchTrimCmd<TrimSide::kEnd>;

extern template class ORVANTA_EXPORT StretchTrimCmd<TrimSide::kEnd>;

}  // namespace Orvanta
