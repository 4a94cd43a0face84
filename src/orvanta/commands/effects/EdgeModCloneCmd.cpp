/*
 * Splits a media's edges in two phases: the copy is prepared first, while the media still has its
 * right edges to read, and then the media is stripped through the handler. Execute and redo both
 * go through `divideEdges`, and undo runs the same `changeRightEdges` engine with the two steps
 * swapped. `strippedRight_` links them: a strip fills it, and an undo empties its modification
 * lists back into the media. Execute must come first, since undo and redo refuse to run without a
 * copy.
 */
#include "orvanta/commands/effects/EdgeModCloneCmd.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/detail/FailedRollback.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

EdgeModCloneCmd::EdgeModCloneCmd(std::shared_ptr<Media const> media) : media_(std::move(media)) {}

EdgeModCloneCmd* EdgeModCloneCmd::clone() const {
  return nullptr;
}

bool EdgeModCloneCmd::execute(CommandHandler* handler) {
  detail::requireMedia(media_.get());
  EdgeModCommandHandler& edges = detail::edgeModHandler(*handler);
  std::shared_ptr<Media> copy = sharedClone(media_);
  divideEdges(edges, *copy, false);
  // Stored only once the division has succeeded, so a failed execute leaves `mediaClone_` as it
  // was.
  mediaClone_.swap(copy);
  return true;
}

bool EdgeModCloneCmd::reexecute(CommandHandler* handler) {
  detail::requireMedia(media_.get());
  detail::requireMedia(mediaClone_.get());
  divideEdges(detail::edgeModHandler(*handler), *mediaClone_, true);
  return true;
}

void EdgeModCloneCmd::divideEdges(EdgeModCommandHandler& handler, Media& copy, bool keepLengths) {
  std::shared_ptr<std::vector<std::string> const> const groups = media_->edgeModGroupNames();
  prepareClone(copy, *groups);
  // Listed into a local, so the record of the previous run stays intact if stripping throws.
  EdgeChanges stripped = listRightEdges(*groups);
  if (keepLengths) {
    for (EdgeChange& change : stripped) {
      // The length just listed is replaced by the one first kept: with 5 kept and 3 on the media
      // now, the entry gets 5. A group with no kept entry gets 0.
      EdgeChange const* const kept = findGroup(strippedRight_, change.group);
      change.length = kept != nullptr ? kept->length : SafeRational(0);
    }
  }
  stripRightEdges(handler, stripped);
  strippedRight_.swap(stripped);
}

bool EdgeModCloneCmd::unexecute(CommandHandler* handler) {
  detail::requireMedia(media_.get());
  detail::requireMedia(mediaClone_.get());
  EdgeModCommandHandler& edges = detail::edgeModHandler(*handler);
  // Everything it needs was made when the edges were taken off: nothing is allocated here.
  for (EdgeChange& change : strippedRight_) {
    change.lengthBefore = media_->rightEdgeModificationLength(change.group);
  }
  // The mirror of `stripRightEdges`: kept lengths are set first, then modifications go back. If
  // that fails, `takeOff` removes those already restored and `lengthBefore` returns.
  changeRightEdges(
      edges, strippedRight_, [](EdgeChange const& change) { return change.length; },
      &EdgeModCloneCmd::putBack, &EdgeModCloneCmd::takeOff,
      [](EdgeChange const& change) { return change.lengthBefore; });
  return true;
}

void EdgeModCloneCmd::prepareClone(Media& copy, Groups const& groups) const {
  for (std::string const& group : groups) {
    copy.setLeftEdgeModificationLength(group, SafeRational(0));
    copy.setRightEdgeModificationLength(group, media_->rightEdgeModificationLength(group));
  }
  // Asked of the copy rather than reusing `groups`, so left modifications also go from a group
  // that only the copy lists.
  std::shared_ptr<std::vector<std::string> const> const copyGroups = copy.edgeModGroupNames();
  for (std::string const& group : *copyGroups) {
    // A copy of the list: the removals change the copy's own.
    for (EdgeModification const& modification : copy.leftEdgeModifications(group)) {
      copy.removeLeftEdgeModification(group, modification.parameter());
    }
  }
}

EdgeModCloneCmd::EdgeChange const* EdgeModCloneCmd::findGroup(EdgeChanges const& changes,
                                                              std::string const& group) {
  for (EdgeChange const& change : changes) {
    if (change.group == group) {
      return &change;
    }
  }
  return nullptr;
}

EdgeModCloneCmd::EdgeChanges EdgeModCloneCmd::listRightEdges(Groups const& groups) const {
  EdgeChanges changes;
  changes.reserve(groups.size());
  for (std::string const& group : groups) {
    std::span<EdgeModification const> const modifications =
        media_->storedRightEdgeModifications(group);
    EdgeChange change{group, media_->rightEdgeModificationLength(group), SafeRational(0), {}, {}};
    // `takeOff` later pushes into this vector while the media is being changed; the room reserved
    // here keeps those pushes from reallocating.
    change.modifications.reserve(modifications.size());
    change.parameters.reserve(modifications.size());
    for (EdgeModification const& modification : modifications) {
      change.parameters.push_back(modification.parameter());
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

// Zero is the new length and `length` the way back, so a failed strip restores each length from
// its own entry.
void EdgeModCloneCmd::stripRightEdges(EdgeModCommandHandler& handler, EdgeChanges& changes) const {
  changeRightEdges(
      handler, changes, [](EdgeChange const&) { return SafeRational(0); },
      &EdgeModCloneCmd::takeOff, &EdgeModCloneCmd::putBack,
      [](EdgeChange const& change) { return change.length; });
}

void EdgeModCloneCmd::changeRightEdges(EdgeModCommandHandler& handler, EdgeChanges& changes,
                                       LengthOf length, Step step, Step undoStep,
                                       LengthOf lengthBack) const {
  // Two separate counters, because a failure can come while lengths are being set, before any
  // group is stepped, or between two groups.
  std::size_t lengthsSet = 0;
  std::size_t groupsDone = 0;
  try {
    for (EdgeChange const& change : changes) {
      handler.setEdgeModificationLength(Edge::kRight, change.group, media_, length(change));
      ++lengthsSet;
    }
    for (EdgeChange& change : changes) {
      (this->*step)(handler, change);
      ++groupsDone;
    }
  } catch (...) {
    // What was stepped is undone, newest first (the group that failed midway too), then the
    // lengths go back.
    detail::reverseOrFail([&]() ORVANTA_UNDER_WRITE_LOCK {
      // The extra one covers the group that threw: with 3 groups and a failure in the second,
      // `groupsDone` is 1 and g runs 1, 0. If a length failed instead, group 0 is visited too, but
      // its undo step finds nothing to move. The minimum keeps g inside an empty list.
      for (std::size_t g = std::min(groupsDone + 1, changes.size()); g-- > 0;) {
        (this->*undoStep)(handler, changes[g]);
      }
      for (std::size_t g = lengthsSet; g-- > 0;) {
        handler.setEdgeModificationLength(Edge::kRight, changes[g].group, media_,
                                          lengthBack(changes[g]));
      }
    });
    // Reached only when the reversal succeeded; the caller then sees the original exception.
    throw;
  }
}

void EdgeModCloneCmd::takeOff(EdgeModCommandHandler& handler, EdgeChange& change) const {
  // From the last, each into the room made for it, so that putting them back from the newest
  // taken off restores the list in its order.
  for (std::size_t m = change.parameters.size() - change.modifications.size(); m-- > 0;) {
    change.modifications.push_back(
        handler.removeEdgeModification(Edge::kRight, change.group, media_, change.parameters[m]));
  }
}

void EdgeModCloneCmd::putBack(EdgeModCommandHandler& handler, EdgeChange& change) const {
  // The newest taken off was the first of the list; each goes back after those restored.
  while (!change.modifications.empty()) {
    // For a list a, b, c the held order is c, b, a. The back is a, at index 3 - 3 = 0, then b at 1
    // and c at 2.
    std::size_t const index = change.parameters.size() - change.modifications.size();
    handler.restoreEdgeModification(Edge::kRight, change.group, media_,
                                    std::move(change.modifications.back()), index);
    // Dropped only after the handler returns, so the sizes keep telling `takeOff` how many are
    // really back.
    change.modifications.pop_back();
  }
}

}  // namespace Orvanta
