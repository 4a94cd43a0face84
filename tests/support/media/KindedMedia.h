#pragma once

#include <memory>
#include <optional>
#include <string>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/core/detail/MediaKinds.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ThreadSafe.h"
#include "support/media/MediaKindDispatch.h"

namespace Orvanta::testing {

// A text box that names another media kind to const dispatchers (an empty pointer of that
// kind), or none when its dispatch is empty, and is of that kind to the library: the library's
// per-kind work over const media reads only the kind, so it stands for the kinds no media class
// stands for yet, with a real picture, transform and timing behind it. Each reading of its kind
// runs the dispatch once.
//
//   auto const stand = std::make_shared<KindedTextBox>(project, dispatchOf("IMFile"));
class KindedTextBox : public TextBox {
 public:
  // A 200 by 100 box "Title" on the track range (0, duration).
  KindedTextBox(std::weak_ptr<ThreadSafe const> project, ConstKindDispatch kind,
                OrvTime duration = 100);

  using TextBox::receiveDispatcher;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;

 private:
  std::optional<detail::MediaKind> mediaKind() const override;

  ConstKindDispatch kind_;
};

// The same over an audio transition: sound with a volume, naming another kind.
class KindedAudioTransition : public AudioTransition {
 public:
  KindedAudioTransition(std::weak_ptr<ThreadSafe const> project, ConstKindDispatch kind,
                        OrvTime duration = 100);

  using AudioTransition::receiveDispatcher;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;

 private:
  std::optional<detail::MediaKind> mediaKind() const override;

  ConstKindDispatch kind_;
};

// The const dispatch of the kind named `kind` (as `everyConstMediaKind` names it); a failure
// at the caller and an empty dispatch for an unknown name.
ConstKindDispatch dispatchOf(std::string const& kind);

}  // namespace Orvanta::testing
