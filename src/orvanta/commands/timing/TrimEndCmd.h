#pragma once

#include "orvanta/commands/timing/TrimCmd.h"
#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Moves a media's end edge by an offset through the handler's `trimEnd` (on a track the linked
// media are trimmed alike; with an empty track the media trims itself), after keeping a
// snapshot of the media's timing; undone by restoring that snapshot. Each `execute` (so each
// redo) takes a fresh one. Made by `create(track, media, offset)`. Merges with a later
// `TrimEndCmd` of the same track and media (see `AtomicEditCmd`). Written as
// `<TrimEndCmd id="1" track="…" media="…" offset="-10" />`.
using TrimEndCmd = TrimCmd<TrimSide::kEnd>;

extern template class ORVANTA_EXPORT TrimCmd<TrimSide::kEnd>;

}  // namespace Orvanta
