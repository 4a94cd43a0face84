/*
 * Records media states through the handler before an edit and hands them back on undo. `take` puts
 * the named media first in `states_`, and `restore` relies on that order.
 */
#include "orvanta/commands/detail/TimingSnapshot.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaState.h"

namespace Orvanta::detail {

namespace {

// The living media linked to `media`, in link order; the links' read lock ends on return.
std::vector<std::shared_ptr<Media const>> linkedTo(Media const& media) {
  std::vector<std::shared_ptr<Media const>> linked;
  for (auto link = media.linkBegin(); link != media.linkEnd(); ++link) {
    // An expired link is skipped here, whereas `linkGroup` throws on one.
    if (std::shared_ptr<Media const> other = link->lock()) {
      linked.push_back(std::move(other));
    }
  }
  return linked;
}

}  // namespace

TimingSnapshot TimingSnapshot::take(CommandHandler& handler,
                                    std::shared_ptr<Media const> const& media, bool withLinked) {
  TimingSnapshot snapshot;
  snapshot.states_.emplace_back(media, handler.mediaState(media));
  if (withLinked) {
    // The linked media are gathered into a list first, so the links' read lock is released before
    // the handler is called.
    for (std::shared_ptr<Media const>& other : linkedTo(*media)) {
      // The state is fetched in its own statement because `other` is moved from on the next one.
      std::shared_ptr<MediaState> state = handler.mediaState(other);
      snapshot.states_.emplace_back(std::move(other), std::move(state));
    }
  }
  return snapshot;
}

void TimingSnapshot::restore(CommandHandler& handler) const {
  // An empty snapshot passes null on purpose, so that `requireState` throws.
  requireState(states_.empty() ? nullptr : states_.front().second.get());
  for (auto const& [media, state] : states_) {
    handler.restoreMediaState(media, state);
  }
}

}  // namespace Orvanta::detail
