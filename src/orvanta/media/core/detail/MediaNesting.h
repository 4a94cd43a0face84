#pragma once

#include "orvanta/foundation/FunctionRef.h"

namespace Orvanta {

class EffectTimeConverter;
class Group;
class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// Where a media stands among the media that hold others: a group holds the media on the tracks of
// its own mixer, a unified media holds its two halves. Defined with `Media` (`anyGroupWithin`
// and `refuseDeepNesting` with `Group`), whose interface alone they walk.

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

// How many levels of media that hold others `media` spans: 0 for a media that holds none,
// otherwise 1 and the deepest of what lies inside it. Allocates nothing; recurses as deep as the
// nesting goes, which the limit keeps bounded. The caller holds the project's lock.
int nestingWithin(Media const& media);
// How many media that hold others enclose `converter` (a track, a mixer or a media): the groups
// and unified media met along its chain of time-converter parents, which runs from a media
// through its track, that track's mixer and the group the mixer belongs to, and from a half to
// its unified media. Each parent is asked `holdsMedia`, without a cast, and its own parent
// without a lock (`storedTimeConverterParent`): the caller holds the project's lock. Allocates
// nothing.
int nestingAbove(EffectTimeConverter const& converter);
// Throws `OrvantaException` "groups nested too deeply" when `media`, put under `above` levels of
// media that hold others, would reach past `kMaxGroupNesting`.
void refuseDeepNesting(int above, Media const& media);

}  // namespace Orvanta::detail
