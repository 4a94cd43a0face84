#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// An object that carries edge modifications (media, effects, groups): named groups, each with
// a left list applied over the first part of the holder's time range and a right list over
// its last part, and a length for each edge. `DefaultEdgeModifiable` is the implementation;
// holders own one, forward every operation to it and notify their observers after each change.
//
// Each operation is one virtual member that takes the edge, so a holder says once what it does
// on either edge; the members named after an edge (`addLeftEdgeModification`,
// `addRightEdgeModification`, ...) call it with theirs.
class ORVANTA_EXPORT EdgeModifiable {
 public:
  virtual ~EdgeModifiable();

  // Stores the length of a group's edge (creating the group when needed); lengths are given
  // in the holder's parametric time. Not validated.
  virtual void setEdgeModificationLength(Edge edge, std::string const& group,
                                         SafeRational length) = 0;

  // The effective length of a group's edge in the holder's parametric time: the stored length,
  // shortened when the two edges of the group together exceed the holder's duration. 0 for a
  // group that does not exist on that edge.
  virtual SafeRational edgeModificationLength(Edge edge, std::string const& group) const = 0;

  // Copies of a group's modifications on the edge in the order they were added; empty for a
  // group that does not exist on that edge.
  virtual std::vector<EdgeModification> edgeModifications(Edge edge,
                                                          std::string const& group) const = 0;

  // A group's modifications on the edge as the holder stores them, read in place: empty for a
  // group that does not exist on that edge. Valid until the holder's modifications change, so
  // the caller holds the project's lock while it reads them; takes no lock of its own. Writers
  // read these rather than the copies above, since the XML tells the functions apart by their
  // address.
  virtual std::span<EdgeModification const> storedEdgeModifications(
      Edge edge, std::string const& group) const = 0;

  // Appends a copy of `modification` to a group's edge (creating the group when needed).
  virtual void addEdgeModification(Edge edge, std::string const& group,
                                   EdgeModification const& modification) = 0;

  // Takes the modification of `parameter` out of a group's edge and returns it.
  virtual EdgeModification removeEdgeModification(
      Edge edge, std::string const& group, std::shared_ptr<Parameter<double> const> parameter) = 0;

  // The undo of a removal: puts `modification` back at `index` of a group's edge, the index it
  // had in `edgeModifications` of that edge before it was removed, refused as an addition is
  // and, past the end of the list, with `IndexException`. The modification is taken over, not
  // copied, and only once it goes back: a refused one stays with the caller. In the holder that
  // keeps it (see `edgeModificationPart`), whose group and list stay after a removal, putting
  // back what was removed needs no memory.
  virtual void restoreEdgeModification(Edge edge, std::string const& group,
                                       EdgeModification&& modification, std::size_t index) = 0;

  // The part of this holder that keeps the modifications of `parameter` in lists of its own
  // (where its `storedEdgeModifications` reads them) when the holder's parts keep them rather
  // than the holder: the half of a unified media that the parameter goes to. Empty when the
  // holder keeps them itself, as by default. A removal's undo puts the modification back there.
  virtual std::shared_ptr<EdgeModifiable const> edgeModificationPart(
      std::shared_ptr<Parameter<double> const> const& parameter) const;

  // Every group name: those of the left edge in name order, then those only on the right edge
  // in name order. A group counts on an edge while it holds a modification or a length there.
  virtual std::shared_ptr<std::vector<std::string>> edgeModGroupNames() const = 0;

  // ---- The operations above on the edge each name says

  void setLeftEdgeModificationLength(std::string const& group, SafeRational length);
  void setRightEdgeModificationLength(std::string const& group, SafeRational length);
  SafeRational leftEdgeModificationLength(std::string const& group) const;
  SafeRational rightEdgeModificationLength(std::string const& group) const;
  std::vector<EdgeModification> leftEdgeModifications(std::string const& group) const;
  std::vector<EdgeModification> rightEdgeModifications(std::string const& group) const;
  std::span<EdgeModification const> storedLeftEdgeModifications(std::string const& group) const;
  std::span<EdgeModification const> storedRightEdgeModifications(std::string const& group) const;
  void addLeftEdgeModification(std::string const& group, EdgeModification const& modification);
  void addRightEdgeModification(std::string const& group, EdgeModification const& modification);
  EdgeModification removeLeftEdgeModification(std::string const& group,
                                              std::shared_ptr<Parameter<double> const> parameter);
  EdgeModification removeRightEdgeModification(std::string const& group,
                                               std::shared_ptr<Parameter<double> const> parameter);
  void restoreLeftEdgeModification(std::string const& group, EdgeModification&& modification,
                                   std::size_t index);
  void restoreRightEdgeModification(std::string const& group, EdgeModification&& modification,
                                    std::size_t index);
};

}  // namespace Orvanta
