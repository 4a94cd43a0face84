#pragma once

#include <memory>

#include "orvanta/model/IndexingIterator.h"

namespace Orvanta {

class Effect;
class Effectable;
class ThreadSafe;

}  // namespace Orvanta

namespace Orvanta::detail {

// The effect iterators of a holder that reads its effects by position, written once for the
// media, the tracks and the mixers: at `position` of `holder`, reading it through
// `effectAtIndex`; the const one keeps the project of `projectMutex` read-locked while it and
// its copies live (`IndexingIterator`). Begin is position 0, end the holder's effect count.
IndexingIterator<Effectable, std::shared_ptr<Effect>> effectIteratorAt(Effectable& holder,
                                                                       long long position);
IndexingIterator<Effectable const, std::shared_ptr<Effect const>> effectIteratorAt(
    Effectable const& holder, long long position,
    std::weak_ptr<ThreadSafe const> const& projectMutex);

}  // namespace Orvanta::detail
