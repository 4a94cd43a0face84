#pragma once

#include <memory>

#include "orvanta/commands/detail/TimingSnapshot.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/SimpleCommand.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class Media;

// Sets the speed scalar of a media on a track to a requested value, exact (`SafeRational`) or
// a double, through the handler's `stretch` on the media's own track, which stretches the
// linked media alike; undone by restoring the snapshot of the timing of the media and of its
// linked media taken just before. Each `execute` (so each redo) takes a fresh snapshot and
// records the scalars anew.
//
// The handler refuses a media on no track (`OrvantaException` "attempting to edit a media with
// a null track") before any change; its other refusals pass. A command made with an empty
// media refuses to run with `OrvantaException` "attempting to use a null media", and an undo
// without a snapshot with "attempting to restore a null media state", before any change.
//
// Merging with a later `StretchCmd` of the same media gives one `StretchCmd` of the later
// command's kind and requested scalar that carries this command's snapshot and name: it
// stretches to the later scalar, and its undo returns the media to its timing before this
// stretch. Any other command gives a `CommandPair`.
//
// Written as `<StretchCmd id="1" media="…" requestedScalar="2" oldScalar="1"
// actualScalar="2" />`, the doubles in the stream's default form; an exact stretch never sets
// them, so it writes 0 for all three.
class ORVANTA_EXPORT StretchCmd
    : public CommandBase<StretchCmd, SimpleCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "StretchCmd";

  // An exact stretch and a double one; each made by `create(media, scalar)`.
  StretchCmd(std::shared_ptr<Media const> media, SafeRational scalar);
  StretchCmd(std::shared_ptr<Media const> media, double scalar);

  std::shared_ptr<Command> combine(std::shared_ptr<Command> other) override;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // A command of the same kind and requested scalar as `kind`, on `media`.
  StretchCmd(std::shared_ptr<Media const> media, StretchCmd const& kind);

  std::shared_ptr<Media const> media_;
  double requestedScalar_ = 0;
  bool rational_;
  SafeRational requestedRationalScalar_;
  // The media's scalar before the latest double stretch, and what the handler answered.
  detail::Recorded<double> oldScalar_;
  detail::Recorded<double> actualScalar_;
  // The media's exact scalar before the latest exact stretch.
  detail::Recorded<SafeRational> oldRationalScalar_;
  detail::Recorded<detail::TimingSnapshot> savedState_;
};

}  // namespace Orvanta
