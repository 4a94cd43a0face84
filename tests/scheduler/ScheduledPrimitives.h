#pragma once

#include <cstddef>

#include "ScheduledAtomic.h"
#include "ScheduledCondition.h"
#include "ScheduledLock.h"
#include "ScheduledMutex.h"
#include "engine/CodePlace.h"

// The project lock's primitives in the build that runs its code under the scheduler (see
// orvanta/model/detail/lock/LockPrimitives.h).
namespace Orvanta::detail {

template <typename T>
using LockAtomic = testing::ScheduledAtomic<T>;
using LockMutex = testing::ScheduledMutex;
using LockHolder = testing::ScheduledLock;
using LockCondition = testing::ScheduledCondition;
// Where the lock's code takes its mutex, which a printed schedule names.
using LockPlace = testing::CodePlace;

// Two slots a thread: scenes fill a thread's record with two projects, and each writer's scan
// reads few slots.
inline constexpr std::size_t kReaderSlots = 2;

}  // namespace Orvanta::detail
