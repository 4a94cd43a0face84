#pragma once

#include <memory>

#include "orvanta/model/Subject.h"

namespace Orvanta::testing {

// A model object in miniature: change() reports a change of itself through the shared
// reporting rule.
class ChangingSubject : public Subject, public std::enable_shared_from_this<ChangingSubject> {
 public:
  void change() { reportChange(weak_from_this()); }
};

}  // namespace Orvanta::testing
