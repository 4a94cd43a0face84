#pragma once

#include <memory>

#include "orvanta/commands/detail/TimingSnapshot.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/SimpleCommand.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class Media;
class Track;

// The base of the commands that shift one media, or one of its edges, on its track by a time
// offset through the handler (`MoveCmd`, `TrimStartCmd`, `TrimEndCmd`, each a
// `CommandBase<Kind, AtomicEditCmd, CommandCopying::kFresh>`): it holds the track, the media and
// the offset, merges two consecutive edits of one kind, and writes
//
//   <MoveCmd id="1" track="…" media="…" offset="-30" />
//
// Merging: `combine` with a later command of exactly the same kind on the same track and the
// same media (compared by identity) gives one new command of that kind whose offset is the sum,
// carrying this command's saved state and name, so that a drag becomes one undo step and
// undoing a merged trim restores the timing from before the first trim. Any other command, and
// one whose offset summed with this one's is no 64-bit time or the smallest (which no move can
// take back), gives a `CommandPair`.
//
// A command made with an empty media refuses to run, before any change: `OrvantaException`
// "attempting to use a null media". An empty track is the handler's matter (a trim edits a
// media on no track directly; a move refuses).
class ORVANTA_EXPORT AtomicEditCmd : public SimpleCommand {
 public:
  // The kinds inherit this constructor; the saved state starts empty.
  AtomicEditCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                OrvTime offset);

  std::shared_ptr<Command> combine(std::shared_ptr<Command> other) override;

  // A new command of this kind with the same track, media and offset; no name, no snapshot
  // (each kind's copy is fresh).
  [[nodiscard]] AtomicEditCmd* clone() const override = 0;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  // The handler's edit of one edge of a media: `trimStart` or `trimEnd`.
  using Trim = void (CommandHandler::*)(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                        OrvTime);

  std::shared_ptr<Track const> const& track() const { return track_; }
  std::shared_ptr<Media const> const& media() const { return media_; }
  // The media; refuses an empty one.
  std::shared_ptr<Media const> const& requiredMedia() const;
  OrvTime offset() const { return offset_; }

  // For the trims: keeps the handler's snapshot of the media's timing, and on a track of the
  // linked media's too (the trim on a track carries them along), replacing the one taken
  // before, then trims through `edit`; and puts them all back (refused, before any change,
  // with `OrvantaException` "attempting to restore a null media state" when none was taken).
  void trim(CommandHandler& handler, Trim edit) ORVANTA_UNDER_WRITE_LOCK;
  void restoreState(CommandHandler& handler) const ORVANTA_UNDER_WRITE_LOCK;

 private:
  std::shared_ptr<Track const> track_;
  std::shared_ptr<Media const> media_;
  OrvTime offset_;
  // The timing before the latest `execute` of a trim; always empty for a move.
  detail::Recorded<detail::TimingSnapshot> savedState_;
};

}  // namespace Orvanta
