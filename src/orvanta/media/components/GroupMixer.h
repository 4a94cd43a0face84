#pragma once

#include <memory>

#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/FunctionRef.h"
#include "orvanta/model/IndexingIterator.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Effect;
class EffectTimeConverter;
class Group;
class Media;
class Mixer;
class Source;
class XMLOptions;

// What a group asks of its own mixer, and all it knows of it: the mixer's effect list (which
// the group hands out as its own), the converter its time runs through, its parent group, the
// media it holds, its copy and its element. `Mixer` implements it; a group reaches the mixer
// itself only as the `Mixer` that `asMixer` hands out.
//
// Locking, as the mixer's own operations: `allMedias`, `hasInstanceOf`, the copy, the element
// and the const effect reads (`numEffects`, `allEffects`, the const `effectAtIndex`) take the
// project's read lock; the converter parent, `asMixer`, the mutable effect iterators and the
// changes take none.
//
// `Effectable` is a virtual base, so that the mixer's own effect list supplies it.
class ORVANTA_EXPORT GroupMixer : public virtual Effectable {
 public:
  // The mutable iterators over the effects take no lock.
  using EffectIterator = IndexingIterator<Effectable, std::shared_ptr<Effect>>;
  using MediaVector = MTVector<std::shared_ptr<Media const>>;

  // A new empty generic mixer bound to `projectMutex`, owned by a new shared pointer. Defined
  // beside the generic mixer, in the timeline layer.
  static std::shared_ptr<GroupMixer> create(std::weak_ptr<ThreadSafe const> projectMutex);

  ~GroupMixer() override;

  // This very mixer. Needs it owned by a shared pointer (`std::bad_weak_ptr` otherwise).
  virtual std::shared_ptr<Mixer> asMixer() = 0;
  virtual std::shared_ptr<Mixer const> asMixer() const = 0;

  // A shared clone of this mixer (`sharedClone`): clones of its effects, tracks and media, no
  // parent and no converter parent. Read-locked.
  virtual std::shared_ptr<GroupMixer> sharedCopy() const = 0;

  // Stores `group` as the mixer's parent; refused as `Mixer::setParentGroup` refuses.
  virtual void setParentGroup(std::weak_ptr<Group> group) = 0;

  // The converter the mixer's time runs through (not owned); no lock.
  virtual EffectTimeConverter* timeConverterParent() const = 0;
  virtual void setTimeConverterParent(EffectTimeConverter* parent) = 0;

  // The effects in list order; no lock.
  virtual EffectIterator effectBegin() = 0;
  virtual EffectIterator effectEnd() = 0;

  // Every media of every track, tracks in list order (`Mixer::allMedias`); the list keeps the
  // project read-locked while it lives.
  virtual std::shared_ptr<MediaVector> allMedias() const = 0;
  // Calls `visit` on each media of each track, tracks in list order and each in start order,
  // until one answers true, and answers whether one did; read in place, allocating nothing. The
  // caller holds the project's lock.
  virtual bool anyMedia(FunctionRef<bool(Media const&)> visit) const = 0;
  // Whether a track holds a media made from `source`.
  virtual bool hasInstanceOf(std::shared_ptr<Source const> const& source) const = 0;

  // The mixer's element at `indentation`, with no extra text (its `toXML`).
  virtual void writeXML(XMLOptions& options, int indentation) const = 0;
};

}  // namespace Orvanta
