#pragma once

#include <memory>
#include <string>

#include "orvanta/commands/AtomicEditCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

// Moves a media on its track by an offset through the handler's `move`, which carries the
// linked media along and refuses an overlap (`CollisionException`) or a media on no track;
// undone by the opposite move. Merges with a later `MoveCmd` of the same track and media (see
// `AtomicEditCmd`). Written as `<MoveCmd id="1" track="…" media="…" offset="100" />`.
class ORVANTA_EXPORT MoveCmd : public AtomicEditCmd {
 public:
  MoveCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media, OrvTime offset);
  static std::shared_ptr<MoveCmd> create(std::shared_ptr<Track const> track,
                                         std::shared_ptr<Media const> media, OrvTime offset);
  ~MoveCmd() override;

  // Empty text.
  std::string description() const override;
  bool execute(CommandHandler* handler) override;
  bool unexecute(CommandHandler* handler) override;

  // The same track, media and offset; no name, no snapshot.
  [[nodiscard]] MoveCmd* clone() const override;

  void xmlName(XMLOptions& options) const override;

 protected:
  std::shared_ptr<AtomicEditCmd> createSameKind(OrvTime offset) const override;
};

}  // namespace Orvanta
