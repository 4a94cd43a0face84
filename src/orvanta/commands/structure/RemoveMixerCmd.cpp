/*
 * Detaches one kind of mixer from the timeline and holds on to it, so that undo can hand the same
 * object back to the handler. The kind is settled at compile time by the template argument.
 */
#include "orvanta/commands/structure/RemoveMixerCmd.h"

#include <type_traits>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

template <typename T>
RemoveMixerCmd<T>::RemoveMixerCmd() = default;

template <typename T>
std::shared_ptr<T const> RemoveMixerCmd<T>::removedMixer() const {
  return *removedMixer_;
}

template <typename T>
void RemoveMixerCmd<T>::perform(CommandHandler& handler) {
  // The `else` branch serves every other `T`, so a third kind of mixer would need its own branch
  // here and in `reverse`.
  if constexpr (std::is_same_v<T, VisualMixer>) {
    *removedMixer_ = handler.removeVisualMixer();
  } else {
    *removedMixer_ = handler.removeAudioMixer();
  }
}

template <typename T>
void RemoveMixerCmd<T>::reverse(CommandHandler& handler) {
  if constexpr (std::is_same_v<T, VisualMixer>) {
    // The record is not cleared, so `removedMixer()` still returns the mixer after an undo.
    handler.newVisualMixer(*removedMixer_);
  } else {
    handler.newAudioMixer(*removedMixer_);
  }
}

template <typename T>
void RemoveMixerCmd<T>::xmlAttributes(XMLOptions& options) const {
  options.attribute("removedMixer", Command::pointerText(removedMixer_->get()));
}

// The member bodies live in this source file, so each kind used elsewhere must be instantiated
// here.
template class RemoveMixerCmd<VisualMixer>;
template class RemoveMixerCmd<AudioMixer>;

}  // namespace Orvanta
