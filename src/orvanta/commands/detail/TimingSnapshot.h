#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/model/ProjectWriter.h"

namespace Orvanta {

class CommandHandler;
class Media;
class MediaState;

namespace detail {

// The timing of a media taken through the handler before an edit, and of every media linked to
// it that the edit carries along: what the trim and stretch commands put back on undo. An edit
// on a track trims or stretches the linked media too, so restoring the named media alone would
// leave them edited and no longer in step with it.
class TimingSnapshot {
 public:
  TimingSnapshot() = default;

  // The handler's `mediaState` of `media`, then, with `withLinked`, of each living media linked
  // to it, in link order.
  static TimingSnapshot take(CommandHandler& handler, std::shared_ptr<Media const> const& media,
                             bool withLinked) ORVANTA_UNDER_WRITE_LOCK;

  // Puts each media back to its state through the handler's `restoreMediaState`, the media
  // first, then the linked ones in link order. Throws `OrvantaException` "attempting to restore
  // a null media state" before any change when nothing was taken.
  void restore(CommandHandler& handler) const ORVANTA_UNDER_WRITE_LOCK;

 private:
  std::vector<std::pair<std::shared_ptr<Media const>, std::shared_ptr<MediaState>>> states_;
};

}  // namespace detail
}  // namespace Orvanta
