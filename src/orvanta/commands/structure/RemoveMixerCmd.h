#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class AudioMixer;
class VisualMixer;

// Takes the timeline's visual mixer (T = `VisualMixer`) or audio mixer (T = `AudioMixer`) off,
// whichever it is at that moment, keeps it, and puts it back when undone, with the tracks,
// media and (for the visual mixer) frame size it held when it left. Redo takes the timeline's
// mixer of the kind off again and keeps it. Made by `create()`.
//
// The handler's refusals pass, before any change: `AddRemoveException` "Can't remove a video
// mixer if we don't have one" / "Can't remove an audio mixer if we don't have one" (`execute`)
// and "Can't create a new video mixer if we already have one" / "Can't create a new audio
// mixer if we already have one" (undo); an undo before any `execute` is refused with
// `OrvantaException` "attempting to use a null mixer". The undo passes the add-media guard first
// (`OrvantaException` "attempting to add a media whose source doesn't belong to the project" for a
// file whose source has left the bin since); as the history runs its steps, a later unload is
// undone first, so only an undo run out of turn meets it.
//
// Written as `<RemoveMixerCmd id="1" removedMixer="…" />`.
template <typename T>
class ORVANTA_EXPORT RemoveMixerCmd : public CommandBase<RemoveMixerCmd<T>> {
 public:
  static constexpr char kXmlName[] = "RemoveMixerCmd";

  RemoveMixerCmd();

  // The mixer the latest `execute` took off; empty before the first.
  std::shared_ptr<T const> removedMixer() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // A copy has the same name and has removed nothing yet.
  detail::Recorded<std::shared_ptr<T>> removedMixer_;
};

extern template class ORVANTA_EXPORT RemoveMixerCmd<VisualMixer>;
extern template class ORVANTA_EXPORT RemoveMixerCmd<AudioMixer>;

}  // namespace Orvanta
