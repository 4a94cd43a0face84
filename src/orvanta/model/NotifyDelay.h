#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Observer;
class Subject;

// A scope that postpones delayed notifications (those of observers attached with
// `Subject::attach`) until the outermost delay ends, so that observers see a whole edit once.
//
// The delay is process-wide. Its first construction locks one recursive notify mutex, which
// the constructing thread holds until its outermost delay has been flushed (observers' updates
// included); meanwhile any other thread blocks when it opens a delay, destroys an `Observer`
// or a `Subject`, or notifies a subject that has delayed observers. So the project opens its
// delays under its write lock (write lock first, then the notify mutex) and code holding only
// a read lock must not open one.
//
// When the outermost delay ends, each pending subject is delivered once, in the order of its
// first deferral, to its delayed observers only, and each observer is updated at most once in
// the whole flush. During the flush every notification is immediate, `isActive` is false, and
// opening a delay throws `OrvantaException` "nested delays not supported".
//
// An exception from an observer's update leaves the destructor, with the pending subjects kept
// (those already delivered included), to be flushed again when the next outermost delay ends.
// When the delay ends during the unwinding of another exception, the observer's exception is
// swallowed instead (with the same pending state), so the first one keeps propagating.
class ORVANTA_EXPORT NotifyDelay {
 public:
  NotifyDelay();
  // One more delay level, exactly like the default constructor.
  NotifyDelay(NotifyDelay const& other);
  NotifyDelay& operator=(NotifyDelay const&) = delete;
  ~NotifyDelay() noexcept(false);

  // Defers `subject`'s delayed notification, once however often it is added.
  static void addSubject(Subject const* subject);
  // Detaches `observer` from every pending subject (an `Observer` calls it when it dies).
  static void removeObserver(Observer* observer);
  // Forgets `subject`, which is not delivered (a `Subject` calls it when it dies).
  static void removeSubject(Subject const* subject);
  // True while a delay is open on the calling thread and no flush runs. Waits while another
  // thread holds a delay.
  static bool isActive();

 private:
  int uncaughtExceptions_;  // at construction; more at destruction means unwinding
};

}  // namespace Orvanta
