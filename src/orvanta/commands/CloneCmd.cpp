/*
 * Copies a media once: the first `perform` fills `clone_`, later runs return early, and `reverse`
 * keeps it, so undo and redo leave `clonedObject` unchanged.
 */
#include "orvanta/commands/CloneCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

template <typename T>
CloneCmd<T>::CloneCmd(std::shared_ptr<T const> cloneable) : cloneable_(std::move(cloneable)) {}

template <typename T>
std::shared_ptr<T> CloneCmd<T>::clonedObject() const {
  return clone_;
}

template <typename T>
void CloneCmd<T>::perform(CommandHandler& /*handler*/) {
  // Must come first, or a redo would replace the copy others may already hold.
  if (clone_ != nullptr) {
    return;
  }
  detail::requireMedia(cloneable_.get());
  clone_ = sharedClone(cloneable_);
}

template <typename T>
void CloneCmd<T>::reverse(CommandHandler& /*handler*/) {}

template <typename T>
void CloneCmd<T>::xmlAttributes(XMLOptions& options) const {
  options.attribute("cloneable", Command::pointerText(cloneable_.get()));
  options.attribute("clone", Command::pointerText(clone_.get()));
}

// The member definitions sit in this source file, so each further `T` needs its own instantiation
// here.
template class CloneCmd<Media>;

}  // namespace Orvanta
