#pragma once

#include "orvanta/commands/timing/TrimCmd.h"
#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Moves a media's start edge by an offset through the handler's `trimStart` (on the track, or
// the media's own trim when the track is empty), after keeping a snapshot of the media's
// timing; undone by restoring that snapshot. Each `execute` (so each redo) takes a fresh one.
// Made by `create(track, media, offset)`. Merges with a later `TrimStartCmd` of the same track
// and media (see `AtomicEditCmd`). Written as
// `<TrimStartCmd id="1" track="…" media="…" offset="10" />`.
using TrimStartCmd = TrimCmd<TrimSide::kStart>;

extern template class ORVANTA_EXPORT TrimCmd<TrimSide::kStart>;

}  // namespace Orvanta
