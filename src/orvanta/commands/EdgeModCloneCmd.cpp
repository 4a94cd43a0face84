/*
 * Splits a media's edge modifications between the media and a copy of it, as an undoable step.
 * `execute` and `reexecute` both prepare the copy and then strip the media's right edges, storing
 * what came off in `strippedRight_`; `unexecute` reads that record to put the edges back. Changes
 * to the media go through the handler and are rolled back when one throws. The record is replaced
 * only after the strip has succeeded, so a failed run keeps the previous one.
 */
#include "orvanta/commands/EdgeModCloneCmd.h"

#include <cstddef>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/EdgeModification.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

EdgeModCloneCmd::EdgeModCloneCmd(std::shared_ptr<Media const> media) : media_(std::move(media)) {}

EdgeModCloneCmd::~EdgeModCloneCmd() = default;

EdgeModCloneCmd* EdgeModCloneCmd::clone() const {
  return nullptr;
}

bool EdgeModCloneCmd::execute(CommandHandler* handler) {
  detail::requireMedia(media_.get());
  EdgeModCommandHandler& edges = detail::edgeModHandler(*handler);
  std::shared_ptr<std::vector<std::string> const> const groups = media_->edgeModGroupNames();
  std::shared_ptr<Media> copy = sharedClone(media_);
  // The copy must be prepared first: it takes its right lengths from the media, which the strip
  // below sets to 0.
  prepareClone(*copy, *groups);
  EdgeChanges stripped = stripRightEdges(edges, *groups);
  // Swapping cannot throw, so the record and the copy change together or not at all.
  strippedRight_.swap(stripped);
  mediaClone_.swap(copy);
  return true;
}

bool EdgeModCloneCmd::reexecute(CommandHandler* handler) {
  detail::requireMedia(media_.get());
  detail::requireMedia(mediaClone_.get());
  EdgeModCommandHandler& edges = detail::edgeModHandler(*handler);
  std::shared_ptr<std::vector<std::string> const> const groups = media_->edgeModGroupNames();
  prepareClone(*mediaClone_, *groups);
  EdgeChanges stripped = stripRightEdges(edges, *groups);
  // The lengths stay those the first execute kept.
  for (EdgeChange& change : stripped) {
    // The strip has just read the lengths afresh; they are overwritten with the recorded ones, so
    // if 1/2 was recorded, undo gives back 1/2 whatever the media showed now. A group with no
    // record gets 0.
    EdgeChange const* const kept = findGroup(strippedRight_, change.group);
    change.length = kept != nullptr ? kept->length : SafeRational(0);
  }
  strippedRight_.swap(stripped);
  return true;
}

bool EdgeModCloneCmd::unexecute(CommandHandler* handler) {
  detail::requireMedia(media_.get());
  detail::requireMedia(mediaClone_.get());
  EdgeModCommandHandler& edges = detail::edgeModHandler(*handler);
  std::shared_ptr<std::vector<std::string> const> const groups = media_->edgeModGroupNames();
  // Everything is listed and made before the first change: the lengths to give back, the
  // modifications taken off, and the lengths as they are.
  EdgeChanges changes;
  changes.reserve(groups->size());
  std::vector<SafeRational> current;
  current.reserve(groups->size());
  std::size_t total = 0;
  for (std::string const& group : *groups) {
    EdgeChange const* const stripped = findGroup(strippedRight_, group);
    // A group absent from the record gets length 0 and no modifications.
    changes.push_back(stripped != nullptr ? *stripped : EdgeChange{group, SafeRational(0), {}});
    total += changes.back().modifications.size();
    current.push_back(media_->rightEdgeModificationLength(group));
  }
  std::vector<std::pair<std::size_t, std::size_t>> added;
  // Reserving here keeps `emplace_back` from allocating after an edit has already happened, which
  // would leave that edit unrecorded if it threw. Two groups with 2 and 3 modifications reserve 5.
  added.reserve(total);
  std::size_t lengthsSet = 0;
  try {
    for (EdgeChange const& change : changes) {
      edges.setRightEdgeModificationLength(change.group, media_, change.length);
      // Counts only the calls that returned, so the rollback skips the group whose call threw.
      ++lengthsSet;
    }
    for (std::size_t g = 0; g < changes.size(); ++g) {
      // Added from first to last, the reverse of how they were stripped: A, B, C come off as C, B,
      // A and go back as A, B, C.
      for (std::size_t m = 0; m < changes[g].modifications.size(); ++m) {
        edges.addRightEdgeModification(changes[g].group, media_, changes[g].modifications[m]);
        added.emplace_back(g, m);
      }
    }
  } catch (...) {
    // What was added goes again, newest first, then the lengths go back.
    for (auto done = added.rbegin(); done != added.rend(); ++done) {
      EdgeChange const& change = changes[done->first];
      edges.removeRightEdgeModification(change.group, media_,
                                        change.modifications[done->second].parameter());
    }
    // The test comes before the decrement, so the unsigned `g` cannot wrap inside the loop: with 2
    // lengths set it visits 1 and 0, with none set it does not enter.
    for (std::size_t g = lengthsSet; g-- > 0;) {
      edges.setRightEdgeModificationLength(changes[g].group, media_, current[g]);
    }
    throw;
  }
  return true;
}

void EdgeModCloneCmd::prepareClone(Media& copy, Groups const& groups) const {
  for (std::string const& group : groups) {
    copy.setLeftEdgeModificationLength(group, SafeRational(0));
    copy.setRightEdgeModificationLength(group, media_->rightEdgeModificationLength(group));
  }
  std::shared_ptr<std::vector<std::string> const> const copyGroups = copy.edgeModGroupNames();
  for (std::string const& group : *copyGroups) {
    // A copy of the list: the removals change the copy's own.
    for (EdgeModification const& modification : copy.leftEdgeModifications(group)) {
      // Removal goes by the parameters the copy itself lists, not by the media's.
      copy.removeLeftEdgeModification(group, modification.parameter());
    }
  }
}

// Linear search; the pointer refers into `changes` and is valid only while that vector is
// unchanged.
EdgeModCloneCmd::EdgeChange const* EdgeModCloneCmd::findGroup(EdgeChanges const& changes,
                                                              std::string const& group) {
  for (EdgeChange const& change : changes) {
    if (change.group == group) {
      return &change;
    }
  }
  return nullptr;
}

EdgeModCloneCmd::EdgeChanges EdgeModCloneCmd::stripRightEdges(EdgeModCommandHandler& handler,
                                                              Groups const& groups) const {
  // Listed before the first change: each group's right length and modifications.
  EdgeChanges changes;
  changes.reserve(groups.size());
  std::size_t total = 0;
  for (std::string const& group : groups) {
    changes.push_back(EdgeChange{group, media_->rightEdgeModificationLength(group),
                                 media_->rightEdgeModifications(group)});
    total += changes.back().modifications.size();
  }
  std::vector<std::pair<std::size_t, std::size_t>> removed;
  removed.reserve(total);
  std::size_t lengthsSet = 0;
  try {
    for (EdgeChange const& change : changes) {
      handler.setRightEdgeModificationLength(change.group, media_, SafeRational(0));
      ++lengthsSet;
    }
    // Each group's modifications come off from the last, so that putting back the ones taken
    // off, newest first, restores each list in its order.
    for (std::size_t g = 0; g < changes.size(); ++g) {
      for (std::size_t m = changes[g].modifications.size(); m-- > 0;) {
        handler.removeRightEdgeModification(changes[g].group, media_,
                                            changes[g].modifications[m].parameter());
        removed.emplace_back(g, m);
      }
    }
  } catch (...) {
    // Puts back the removals before the lengths, mirroring the order of the steps above. If C and
    // B of A, B, C had gone, B returns first, then C.
    for (auto done = removed.rbegin(); done != removed.rend(); ++done) {
      EdgeChange const& change = changes[done->first];
      handler.addRightEdgeModification(change.group, media_, change.modifications[done->second]);
    }
    for (std::size_t g = lengthsSet; g-- > 0;) {
      handler.setRightEdgeModificationLength(changes[g].group, media_, changes[g].length);
    }
    throw;
  }
  return changes;
}

}  // namespace Orvanta
