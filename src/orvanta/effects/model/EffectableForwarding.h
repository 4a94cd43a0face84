#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/effects/model/Effectable.h"
#include "orvanta/effects/model/EffectableReads.h"
#include "orvanta/effects/model/VectorEffectable.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Effect;

// The `Effectable` side of a holder of an effect list (a media, a track, a mixer), written
// once: every operation goes to the holder's own `VectorEffectable` with the same arguments and
// returns its answer; the reads take the project's read lock as `kReads` says; each of the five
// changes is followed by one report of the holder's change (`Holder::reportChange`), and a
// change that throws reports nothing. The holder wires the effects it takes in and lets go of
// through `effectTaken` and `effectReleased`, and may refuse to take any before anything
// changes (`checkCanTakeEffect`).
//
// `Holder` derives from it and from `SubProject` (whose `projectMutex` is the project the reads
// lock), and reports its own changes through a public `reportChange() const`. `Effectable` is a
// virtual base here and in the interfaces that name it (`SubTimeline`), so this class supplies
// it beside them:
//
//   class MediaImpl : ..., public EffectableForwarding<MediaImpl, EffectableReads::kAll>
//
// The member definitions are in EffectableForwardingImpl.h: the holder's .cpp includes it and
// instantiates the holder's specialisation, which the holder's header declares `extern`.
template <typename Holder, EffectableReads kReads>
class ORVANTA_EXPORT EffectableForwarding : public virtual Effectable {
 public:
  EffectableForwarding& operator=(EffectableForwarding const&) = delete;
  ~EffectableForwarding() override;

  // `checkCanTakeEffect`, then stored, then `effectTaken`, then reported.
  int addEffect(std::shared_ptr<Effect> effect) override;
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  void swapEffectOrder(int first, int second) override;
  // Removed, then `effectReleased`, then reported.
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;
  // Locked when `kReads` holds `kEffectAtIndex`.
  std::shared_ptr<Effect const> effectAtIndex(int index) const override;
  // Never locked.
  std::shared_ptr<Effect> effectAtIndex(int index) override;
  // Locked when `kReads` holds `kNumEffects`.
  int numEffects() const override;
  // Locked when `kReads` holds `kAllEffects`.
  std::vector<std::shared_ptr<Effect const>> allEffects() const override;

 protected:
  // An empty list.
  EffectableForwarding();
  // Clones of the other's effects in the same order, with no parent and no time converter;
  // the holder's copy wires them.
  EffectableForwarding(EffectableForwarding const& other);

  // What the holder checks before its list stores an effect (`addEffect`, `insertEffect`):
  // whatever it throws refuses the effect before anything changes. Nothing by default.
  virtual void checkCanTakeEffect() const;
  // What the holder does to an effect its list has just stored (`addEffect`, `insertEffect`),
  // and to one its list has just let go (`removeEffect`), before the change is reported. They
  // must not throw: the list has changed. Nothing by default.
  virtual void effectTaken(Effect& effect);
  virtual void effectReleased(Effect& effect);

  // The list itself, for the holder's copy and destructor; no lock, no report.
  VectorEffectable& effectList() { return effects_; }
  VectorEffectable const& effectList() const { return effects_; }

 private:
  Holder const& holder() const { return static_cast<Holder const&>(*this); }

  VectorEffectable effects_;
};

}  // namespace Orvanta
