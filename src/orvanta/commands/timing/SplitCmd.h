#pragma once

#include <memory>

#include "orvanta/commands/timing/IntraMediaCutCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

class Track;

// Splits the media of a track that lies across a time in two: the cut of an empty range at
// that time (see `IntraMediaCutCmd`). For a media at (s, d) split at t, the media keeps
// (s, t - s) and its clone, `getCreatedMedias()`'s first element, is (t, s + d - t); linked
// media are split with it. Made by `create(track, time)`.
//
// A time that is not strictly inside a media is refused before any change with
// `ValueException<OrvTime>` "unable to split" carrying the time; the other refusals are the
// cut's. Written as the cut, `<IntraMediaCutCmd id="1" track="…" media="…" start="120"
// duration="0" />`.
class ORVANTA_EXPORT SplitCmd : public IntraMediaCutCmd {
 public:
  SplitCmd(std::shared_ptr<Track const> track, OrvTime time);

  // A split made by the constructor of `SplitCmd`, owned with its shared pointer.
  static std::shared_ptr<SplitCmd> create(std::shared_ptr<Track const> track, OrvTime time);

  // A new split of the same track at the same time, as a copy of an `IntraMediaCutCmd` is made.
  [[nodiscard]] SplitCmd* clone() const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
