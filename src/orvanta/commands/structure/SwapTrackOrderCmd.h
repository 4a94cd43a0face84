#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Mixer;
class Track;

// Exchanges the positions of two tracks of a mixer; undo exchanges them again (its own
// inverse). With the same track twice nothing moves. Made by `create(mixer, track1, track2)`.
//
// The handler's refusals pass, before any change: a track the mixer does not hold
// (`ValueException<std::shared_ptr<Track const>>` "trying to swap track that doesn't exist"
// carrying it), an empty or foreign mixer or track.
//
// Written as `<SwapTrackOrderCmd id="1" mixer="…" track1="…" track2="…" />`.
class ORVANTA_EXPORT SwapTrackOrderCmd : public CommandBase<SwapTrackOrderCmd> {
 public:
  static constexpr char kXmlName[] = "SwapTrackOrderCmd";

  SwapTrackOrderCmd(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track1,
                    std::shared_ptr<Track const> track2);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Mixer const> mixer_;
  std::shared_ptr<Track const> track1_;
  std::shared_ptr<Track const> track2_;
};

}  // namespace Orvanta
