#pragma once

#include "orvanta/foundation/FunctionRef.h"

namespace Orvanta {

class Group;
class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// Where a media stands among the media that hold others: a group holds the media on the tracks of
// its own mixer, a unified media holds its two halves. Defined with `Media` (`anyGroupWithin`
// with `Group`), whose interface alone they walk.

// Whether a change of `media`'s range would change the range of a media on a living track:
// `media` lies on one itself, or the unified media it is a half of does (outward, through
// unified media that are halves in turn). Read-locked.
bool liesOnTrack(Media const& media);

// Whether `test` answers true for `media` or for a media inside it, at any depth: the media on
// the tracks of a group's own mixer and a unified media's halves, depth first. Stops at the first
// true answer. Allocates nothing; the caller holds the project's lock.
bool anyWithin(Media const& media, FunctionRef<bool(Media const&)> test);
// The same, asking only of the groups: `media` itself when it is one, and each group inside it.
bool anyGroupWithin(Media const& media, FunctionRef<bool(Group const&)> test);

}  // namespace Orvanta::detail
