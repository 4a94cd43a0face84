#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/model/Cloneable.h"

namespace Orvanta {

// The effect list that media, tracks and mixers own: plain storage of shared pointers with
// index checks. It takes no lock, sends no notification and leaves the effects' parent and
// time converter alone; its owner locks, notifies and wires. The same effect may be held
// twice.
//
// Index errors throw `IndexException` with the offending index (for a swap, the first one
// out of range); a null effect given to addEffect or insertEffect, and one given to
// removeEffect that is null or not held, throw `ValueException<std::shared_ptr<Effect const>>`
// carrying it. Nothing changes when an operation throws.
class ORVANTA_EXPORT VectorEffectable : public Effectable,
                                        public Cloneable,
                                        public virtual OrvObject {
 public:
  VectorEffectable();
  // Holds a new clone of each of the other's effects, in order, with no parent and no time
  // converter.
  VectorEffectable(VectorEffectable const& other);
  VectorEffectable& operator=(VectorEffectable const&) = delete;
  ~VectorEffectable() override;

  [[nodiscard]] VectorEffectable* clone() const override;

  // "trying to add a null effect" for a null effect.
  int addEffect(std::shared_ptr<Effect> effect) override;
  // "trying to insert a null effect" for a null effect, checked before the index.
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  void swapEffectOrder(int first, int second) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override;
  // "trying to remove a null effect" and "effect to remove isn't found".
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;
  std::shared_ptr<Effect const> effectAtIndex(int index) const override;
  std::shared_ptr<Effect> effectAtIndex(int index) override;
  int numEffects() const override;
  std::vector<std::shared_ptr<Effect const>> allEffects() const override;

 private:
  // Throws IndexException(index) unless 0 <= index < numEffects().
  void checkIndex(int index) const;

  std::vector<std::shared_ptr<Effect>> effects_;
};

}  // namespace Orvanta
