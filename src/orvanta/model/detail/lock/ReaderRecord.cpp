#include "orvanta/model/detail/lock/ReaderRecord.h"

#include <pthread.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "orvanta/foundation/detail/RoomForOneMore.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "orvanta/model/detail/lock/ThreadSerial.h"

namespace Orvanta::detail {

namespace {

thread_local bool tEnded = false;
// The record the thread handed back as it ended.
thread_local ReaderRecord const* tHandedBack = nullptr;

}  // namespace

constinit thread_local ReaderRecord* ReaderRecord::tCurrent = nullptr;

// Hands the thread's record back when the thread ends.
struct RecordReturn {
  RecordReturn() = default;
  RecordReturn(RecordReturn const&) = delete;
  RecordReturn& operator=(RecordReturn const&) = delete;
  ~RecordReturn() { ReaderRecord::handBack(); }
  // The hand-back's second way: a thread whose first read comes after its thread-local objects
  // have ended (from a POSIX thread-specific-data destructor) registers its `RecordReturn` too
  // late for it to run, but its thread-specific data still ends, with this destructor of a key
  // set as the record is taken, unless the key was set in the last round of those destructors
  // (the next thread that looks for a record then takes it back, by its `takerMark`). A thread
  // whose `RecordReturn` ran has cleared the key, and this does not run. The C library keeps the
  // late registration itself, 48 bytes of its heap it never frees.
  static void handBackAtDataEnd(void* /*marker*/) { ReaderRecord::handBack(); }
};

namespace {

// Registers the hand-back at the thread's end, once per thread. A thread-local object of the
// function's own: registering it registers no other thread-local object of this file's batch.
void registerReturn() {
  thread_local RecordReturn tReturn;
  static_cast<void>(&tReturn);
}

// The key whose destructor hands the record back as the thread's thread-specific data ends.
pthread_key_t dataEndKey() {
  static pthread_key_t const key = [] {
    pthread_key_t made{};
    if (int const error = pthread_key_create(&made, RecordReturn::handBackAtDataEnd); error != 0) {
      throw std::system_error(error, std::generic_category(),
                              "no thread-specific key left for the project lock");
    }
    return made;
  }();
  return key;
}

// The key's value while the thread holds a record: any address but null.
constexpr char kHoldsARecord{};

// Locks `record`'s taker mark for the calling thread, under the registry's mutex: false when a
// live thread holds it (or, in a child of `fork`, the parent's thread that did). A mark whose
// holder ended without unlocking it is the caller's now.
bool takeMark(ReaderRecord& record) {
  int const error = pthread_mutex_trylock(&record.takerMark);
  if (error == EOWNERDEAD) {
    pthread_mutex_consistent(&record.takerMark);
    return true;
  }
  return error == 0;
}

ReaderRecord* reusedOrNewRecord() {
  std::uint64_t const self = ThreadSerial::current();
  ReaderRegistry& registry = ReaderRegistry::instance();
  AnnotatedLock const lock(registry.mutex);
  ReaderRecord* taken = nullptr;
  for (ReaderRecord* record : registry.records) {
    if ((!record->inUse && record->holdsReads()) || !takeMark(*record)) {
      continue;
    }
    if (record->inUse) {
      // Its taker ended without handing it back: the record is handed back for it.
      for (ReaderSlot& slot : record->slots) {
        record->unkey(&slot);
      }
      record->inUse = false;
    }
    if (!record->holdsReads()) {
      taken = record;
      break;
    }
    pthread_mutex_unlock(&record->takerMark);
  }
  if (taken == nullptr) {
    detail::roomForOneMore(registry.records);
    taken = new ReaderRecord();
    registry.records.push_back(taken);
    takeMark(*taken);
  }
  taken->inUse = true;
  taken->taker.store(self, std::memory_order_relaxed);
  return taken;
}

std::size_t indexOf(ReaderRecord const& record, ReaderSlot const* slot) {
  return static_cast<std::size_t>(slot - record.slots.data());
}

}  // namespace

ReaderRecord::ReaderRecord() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  int const error = pthread_mutex_init(&takerMark, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (error != 0) {
    throw std::system_error(error, std::generic_category(), "pthread_mutex_init");
  }
}

ReaderRecord::~ReaderRecord() {
  pthread_mutex_destroy(&takerMark);
}

ReaderRecord* ReaderRecord::adopt() {
  if (tEnded) {
    return nullptr;
  }
  // The key is set before the record is taken, so that a failure leaves nothing taken.
  pthread_key_t const key = dataEndKey();
  if (int const error = pthread_setspecific(key, &kHoldsARecord); error != 0) {
    if (error == ENOMEM) {
      throw std::bad_alloc();
    }
    throw std::system_error(error, std::generic_category(), "pthread_setspecific");
  }
  ReaderRecord* record = nullptr;
  try {
    record = reusedOrNewRecord();
  } catch (...) {
    pthread_setspecific(key, nullptr);
    throw;
  }
  registerReturn();
  tCurrent = record;
  return record;
}

ReaderRecord const* ReaderRecord::handedBack() {
  // Serials are never given twice: a record taken by another thread since, and perhaps handed
  // back again with that thread's reads still held, never names the caller again.
  return tHandedBack != nullptr &&
                 tHandedBack->taker.load(std::memory_order_relaxed) == ThreadSerial::current()
             ? tHandedBack
             : nullptr;
}

ReaderRecord const* ReaderRecord::callers() {
  return tCurrent != nullptr ? tCurrent : handedBack();
}

bool ReaderRecord::isCallers(ReaderRecord const& record) {
  return &record == callers();
}

bool ReaderRecord::mayCountOwn(ReaderSlot const& slot) {
  ReaderRecord const* const record = callers();
  return record != nullptr && &slot >= record->slots.data() &&
         &slot < record->slots.data() + kSlots;
}

void ReaderRecord::handBack() {
  ReaderRecord* const record = tCurrent;
  tHandedBack = record;
  tCurrent = nullptr;
  tEnded = true;
  if (record == nullptr) {
    return;
  }
  // Clearing a key this thread set cannot fail.
  pthread_setspecific(dataEndKey(), nullptr);
  // Guards that thread-local objects still hold end later, without the chain.
  ProjectReadLock::leaveChainsOf(*record);
  for (ReaderSlot& slot : record->slots) {
    record->unkey(&slot);
  }
  ReaderRegistry& registry = ReaderRegistry::instance();
  AnnotatedLock const lock(registry.mutex);
  // Fails only in a child of `fork`, where the mark still names the parent's thread: no thread
  // takes the record again there.
  pthread_mutex_unlock(&record->takerMark);
  record->inUse = false;
}

#if defined(ORVANTA_LOCK_SCHEDULED)
void ReaderRecord::handBackAndStartOver() {
  handBack();
  tHandedBack = nullptr;
  tEnded = false;
}
#endif

bool ReaderRecord::holdsReads() const {
  for (ReaderSlot const& slot : slots) {
    if (slot.held() != 0) {
      return true;
    }
  }
  return false;
}

ReaderSlot* ReaderRecord::bind(ReadWriteMutex const& lock) {
  ReaderSlot* chosen = nullptr;
  for (std::size_t i = 0; chosen == nullptr && i < kSlots; ++i) {
    if (slots[i].lock.load(std::memory_order_relaxed) == 0 && !keyed[i] && slots[i].held() == 0) {
      chosen = &slots[i];
    }
  }
  // Otherwise the next idle slot round the record gives up its binding.
  for (std::size_t n = 0; chosen == nullptr && n < kSlots; ++n) {
    ReaderSlot& slot = slots[nextVictim];
    nextVictim = (nextVictim + 1) % kSlots;
    if (slot.held() == 0) {
      chosen = &slot;
    }
  }
  if (chosen != nullptr) {
    unkey(chosen);
    // Published to writers by the count's increment that follows, and to the lock's death by
    // the binding's count.
    chosen->lock.store(lock.address(), std::memory_order_relaxed);
    lock.bindings_.fetch_add(1, std::memory_order_release);
  }
  return chosen;
}

void ReaderRecord::key(ReaderSlot* slot, std::weak_ptr<ThreadSafe const> const& project) {
  std::size_t const i = indexOf(*this, slot);
  projects[i] = project;
  keyed[i] = true;
}

void ReaderRecord::unkey(ReaderSlot* slot) {
  std::size_t const i = indexOf(*this, slot);
  if (keyed[i]) {
    keyed[i] = false;
    projects[i].reset();
  }
}

}  // namespace Orvanta::detail
