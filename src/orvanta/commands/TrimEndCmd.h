#pragma once

#include <memory>
#include <string>

#include "orvanta/commands/AtomicEditCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

// Moves a media's end edge by an offset through the handler's `trimEnd` (on a track the linked
// media are trimmed alike; with an empty track the media trims itself), after keeping a
// snapshot of the media's timing; undone by restoring that snapshot. Each `execute` (so each
// redo) takes a fresh one. Merges with a later `TrimEndCmd` of the same track and media (see
// `AtomicEditCmd`). Written as `<TrimEndCmd id="1" track="…" media="…" offset="-10" />`.
class ORVANTA_EXPORT TrimEndCmd : public AtomicEditCmd {
 public:
  TrimEndCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
             OrvTime offset);
  static std::shared_ptr<TrimEndCmd> create(std::shared_ptr<Track const> track,
                                            std::shared_ptr<Media const> media, OrvTime offset);
  ~TrimEndCmd() override;

  // Empty text.
  std::string description() const override;
  bool execute(CommandHandler* handler) override;
  bool unexecute(CommandHandler* handler) override;

  // The same track, media and offset; no name, no snapshot.
  [[nodiscard]] TrimEndCmd* clone() const override;

  void xmlName(XMLOptions& options) const override;

 protected:
  std::shared_ptr<AtomicEditCmd> createSameKind(OrvTime offset) const override;
};

}  // namespace Orvanta
