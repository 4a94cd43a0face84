/*
 * Lets a text box or an audio transition present itself to a const dispatcher as the kind it was
 * built with, by calling a stored function. dispatchOf() finds such a function by its name in the
 * table of const media kinds.
 */
#include "support/KindedMedia.h"

#include <gtest/gtest.h>

#include <utility>

namespace Orvanta::testing {

KindedTextBox::KindedTextBox(std::weak_ptr<ThreadSafe const> project, ConstKindDispatch kind,
                             OrvTime duration)
    : TextBox("Title", duration, 200.0F, 100.0F, std::move(project)), kind_(std::move(kind)) {}

void KindedTextBox::receiveDispatcher(ConstMediaDispatcher* dispatcher) const {
  // With an empty function the dispatcher is not called at all.
  if (kind_) {
    kind_(*dispatcher);
  }
}

KindedAudioTransition::KindedAudioTransition(std::weak_ptr<ThreadSafe const> project,
                                             ConstKindDispatch kind, OrvTime duration)
    : AudioTransition(duration, project), kind_(std::move(kind)) {}

void KindedAudioTransition::receiveDispatcher(ConstMediaDispatcher* dispatcher) const {
  if (kind_) {
    kind_(*dispatcher);
  }
}

ConstKindDispatch dispatchOf(std::string const& kind) {
  for (auto const& [name, dispatch] : everyConstMediaKind()) {
    if (name == kind) {
      return dispatch;
    }
  }
  // ADD_FAILURE fails the test without stopping it, so a result is still needed.
  ADD_FAILURE() << "no media kind " << kind;
  return {};
}

}  // namespace Orvanta::testing
