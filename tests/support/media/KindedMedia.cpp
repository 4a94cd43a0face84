/*
 * Lets a text box or an audio transition present itself as another media kind. A stored function
 * picks the `dispatchMedia` overload that a dispatcher receives, and `mediaKind` runs the same
 * function against a small reader that notes the overload, so the two answers agree.
 */
#include "support/media/KindedMedia.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta::testing {
namespace {

// Notes the kind of the operation called.
class KindReader : public ConstMediaDispatcher {
 public:
// Expands to one override per listed kind. The pointer's static type selects the overload, so an
// empty pointer is enough to tell the kind.
#define ORVANTA_READ_MEDIA_KIND(Kind)                                  \
  void dispatchMedia(std::shared_ptr<Kind const> /*media*/) override { \
    kind = detail::MediaKind::Kind;                                    \
  }
  ORVANTA_MEDIA_KINDS(ORVANTA_READ_MEDIA_KIND)
#undef ORVANTA_READ_MEDIA_KIND

  std::optional<detail::MediaKind> kind;
};

// The kind `dispatch` names; none when it is empty or calls no operation.
std::optional<detail::MediaKind> kindNamedBy(ConstKindDispatch const& dispatch) {
  KindReader reader;
  // Calling an empty `std::function` throws, so the check turns an empty dispatch into no kind.
  if (dispatch) {
    dispatch(reader);
  }
  return reader.kind;
}

}  // namespace

KindedTextBox::KindedTextBox(std::weak_ptr<ThreadSafe const> project, ConstKindDispatch kind,
                             OrvTime duration)
    : TextBox("Title", duration, 200.0F, 100.0F, std::move(project)), kind_(std::move(kind)) {}

void KindedTextBox::receiveDispatcher(ConstMediaDispatcher* dispatcher) const {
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

std::optional<detail::MediaKind> KindedTextBox::mediaKind() const {
  return kindNamedBy(kind_);
}

std::optional<detail::MediaKind> KindedAudioTransition::mediaKind() const {
  return kindNamedBy(kind_);
}

ConstKindDispatch dispatchOf(std::string const& kind) {
  for (auto const& [name, dispatch] : everyConstMediaKind()) {
    if (name == kind) {
      return dispatch;
    }
  }
  // `ADD_FAILURE` marks the test as failed but doesn't stop it, so the caller goes on with an
  // empty dispatch.
  ADD_FAILURE() << "no media kind " << kind;
  return {};
}

}  // namespace Orvanta::testing
