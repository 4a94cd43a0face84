#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

class Observable;

// Gathers changed observables during a batch of edits, so that each is notified once when the
// batch ends instead of once per change. The host opens a batch with a `Collection`; model
// objects that change meanwhile hand themselves to the collector instead of notifying (see
// `Subject::reportChange`). Independent of `NotifyDelay`: the collector decides whether
// `notify` is called, the delay when delayed observers hear of it.
//
// A collection belongs to the thread that opens it: it gathers the changes made on that
// thread and notifies them there; other threads' changes notify as usual.
class ORVANTA_EXPORT UpdateCollector : public OrvObject {
 public:
  // Collects while it lives. There is no nesting count: the end of an inner collection ends
  // collecting and notifies what was gathered so far, changes made after it notify at once, and
  // the outer end notifies what (if anything) was collected again.
  //
  // An exception from a notification leaves the destructor; collecting has ended and every
  // entry stays collected (those already notified included), to be notified again when the
  // next collection ends. When the collection ends during the unwinding of another exception,
  // that exception is swallowed instead, with the same state.
  class Collection {
   public:
    Collection();
    Collection(Collection const&) = delete;
    Collection& operator=(Collection const&) = delete;
    ~Collection() noexcept(false);

   private:
    int uncaughtExceptions_;  // at construction; more at destruction means unwinding
  };

  // The process-wide collector, made on first use and never destroyed.
  static UpdateCollector* instance();

  // True while a collection is open on the calling thread.
  bool isCollecting() const;
  // Remembers `observable` (and keeps it alive) until the collection ends; an observable
  // already collected, through any shared pointer sharing its ownership, is not added again.
  // Collected observables are notified in the order in which they were first added.
  void addObservable(std::shared_ptr<Observable const> observable);

  std::string description() const override;

 private:
  UpdateCollector();
  ~UpdateCollector() override;

  void notifyCollected();
};

}  // namespace Orvanta
