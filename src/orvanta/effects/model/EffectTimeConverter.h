#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// One level of the conversion of global time into an object's own time. Objects of the
// composition tree nest their times (a media lies on a track at a start and plays at a speed,
// a track belongs to a mixer, a mixer to the timeline or to a group); each converter turns a
// time of its parent into its own time and knows its parent converter. Media, tracks, mixers,
// the timeline, groups and unified media implement it; an effect keeps a pointer to the
// converter of the object that holds it.
//
// Parent pointers are not owned. An owner sets itself as the parent of what it holds when it
// takes it in, so a chain follows the ownership tree outward and ends at a converter whose
// parent is null.
class ORVANTA_EXPORT EffectTimeConverter {
 public:
  virtual ~EffectTimeConverter();

  // A time of the parent converted into the time that this object's effects use.
  virtual SafeRational parentTimeToEffectTime(SafeRational t) const = 0;
  // A time of the parent converted into this object's own time.
  virtual SafeRational parentTimeToThisTime(SafeRational t) const = 0;
  // As parentTimeToThisTime, limited to this object's range as each kind defines.
  virtual SafeRational clippingParentTimeToThisTime(SafeRational t) const = 0;

  // The parent converter; null for the outermost level.
  virtual EffectTimeConverter* timeConverterParent() const = 0;
  virtual void setTimeConverterParent(EffectTimeConverter* parent) = 0;
  // The same without a lock, for a caller that holds the project's lock: a level whose
  // `timeConverterParent` takes the read lock answers here without it.
  virtual EffectTimeConverter* storedTimeConverterParent() const;
  // Whether this level is a media that other media lie inside: a group (the media on the tracks
  // of its own mixer) and a unified media (its halves) answer true; every other level, a track
  // and a mixer included, false. These are the levels the nesting limit counts along a chain of
  // parents, each told apart in one virtual call. No lock.
  virtual bool holdsMedia() const;

  // The conversions above of t/1, truncated toward zero to whole time units
  // (RationalUtil::toOrvTime): a result of -7/2 gives -3. For the host.
  OrvTime parentTimeToEffectOrvTime(OrvTime t) const;
  OrvTime parentTimeToThisOrvTime(OrvTime t) const;
  OrvTime clippingParentTimeToThisOrvTime(OrvTime t) const;

  // t converted from global time into the time of `converter`: each converter of the chain
  // applies its parentTimeToThisTime, the outermost first and `converter` itself last. A null
  // converter returns t unchanged. An exception of one level ends the conversion and passes
  // to the caller. A chain whose parents lead back to a converter already in it throws
  // OrvantaException "time converter parents form a cycle" before any conversion. No lock.
  static SafeRational recursiveFromGlobalToParametricTime(EffectTimeConverter const* converter,
                                                          SafeRational t);
  // The same with clippingParentTimeToThisTime at every level.
  static SafeRational clippingRecursiveFromGlobalToParametricTime(
      EffectTimeConverter const* converter, SafeRational t);
};

}  // namespace Orvanta
