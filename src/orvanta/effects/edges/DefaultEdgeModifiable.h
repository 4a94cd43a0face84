#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"

namespace Orvanta {

class ParameterInterface;
class Parametric;
class Temporal;

// The implementation of `EdgeModifiable` that every holder owns and forwards to.
//
// Groups are kept by name (byte-wise order), separately for each edge. A group counts on an
// edge while it holds something there: a modification or a stored length other than 0. An
// empty one (emptied again, or only looked up by a refused operation) is not listed, so the
// groups and their order follow from what they hold, never from how they got there: undoing an
// addition gives back the order of groups it found. Within one list no two modifications share
// a parameter object. Lengths are stored in parameter time,
// converted through the holder's parametric side with the length parameter (empty for every
// holder of the library); effective lengths are read back through the same conversion and
// clamped against the holder's duration at each read.
//
// No lock, no notification: the holder locks and notifies. Not copyable: the owner and
// parametric pointers name one holder, so a holder's copy makes a new, empty one and its clone
// carries the modifications over (EdgeModifiableUtil::cloneLeftEdgeModifications).
class ORVANTA_EXPORT DefaultEdgeModifiable final : public EdgeModifiable {
 public:
  // An empty set for the holder whose duration bounds the edges (`owner`) and whose
  // conversions turn lengths into parameter time (`parametric`). Both must outlive it.
  static std::unique_ptr<DefaultEdgeModifiable> create(
      Temporal const* owner, Parametric const* parametric,
      std::shared_ptr<ParameterInterface const> lengthParameter);

  DefaultEdgeModifiable(DefaultEdgeModifiable const&) = delete;
  DefaultEdgeModifiable& operator=(DefaultEdgeModifiable const&) = delete;
  ~DefaultEdgeModifiable() override;

  std::shared_ptr<std::vector<std::string>> edgeModGroupNames() const override;

  // The edge operations, each on the edge's own groups.
  void setEdgeModificationLength(Edge edge, std::string const& group, SafeRational length) override;
  // With A this edge's converted stored length, B the other edge's (0 where the group does
  // not exist) and D the owner's duration: A when A + B <= D; otherwise D / 2 (truncated) when
  // both are above D / 2, else D - B when A > B, else A. So the two edges never exceed D.
  SafeRational edgeModificationLength(Edge edge, std::string const& group) const override;
  std::vector<EdgeModification> edgeModifications(Edge edge,
                                                  std::string const& group) const override;
  std::span<EdgeModification const> storedEdgeModifications(
      Edge edge, std::string const& group) const override;
  // Throws OrvantaException "trying to add an edge mod with a null parameter " for a
  // modification without parameter and "trying to add an edge mod for a parameter already
  // with a mod" when the edge's list already modifies that parameter object.
  void addEdgeModification(Edge edge, std::string const& group,
                           EdgeModification const& modification) override;
  // Removes the first modification of that parameter object and hands it over (nothing is
  // copied); throws OrvantaException
  // "trying to remove non existant left edge mod" (or "right") when there is none.
  EdgeModification removeEdgeModification(
      Edge edge, std::string const& group,
      std::shared_ptr<Parameter<double> const> parameter) override;
  // Takes `modification` over and puts it at `index` of the group's edge, refused as an
  // addition is and, past the end of the list, with `IndexException`, before any change (and
  // before it is taken over). Allocates nothing when the group's list has room, as it has after
  // a removal: a group and its list stay once made.
  void restoreEdgeModification(Edge edge, std::string const& group, EdgeModification&& modification,
                               std::size_t index) override;

 private:
  struct EdgeModGroup {
    RationalTime length;  // in parameter time
    std::vector<EdgeModification> modifications;
  };
  using EdgeGroups = std::map<std::string, EdgeModGroup, std::less<>>;

  DefaultEdgeModifiable(Temporal const* owner, Parametric const* parametric,
                        std::shared_ptr<ParameterInterface const> lengthParameter);

  // The groups of `edge`.
  EdgeGroups& groupsOf(Edge edge);
  EdgeGroups const& groupsOf(Edge edge) const;
  SafeRational storedLength(EdgeGroups const& groups, std::string const& group) const;
  static std::span<EdgeModification const> modifications(EdgeGroups const& groups,
                                                         std::string const& group);
  // The list of `group` in `groups` (made when absent), once `modification` passed the checks
  // of an addition.
  // Whether `group` counts on its edge: it holds a modification or a length other than 0.
  static bool holdsAnything(EdgeModGroup const& group);
  static std::vector<EdgeModification>& listToAddTo(EdgeGroups& groups, std::string const& group,
                                                    EdgeModification const& modification);

  Temporal const* owner_;
  EdgeGroups leftEdgeMods_;
  EdgeGroups rightEdgeMods_;
  Parametric const* parametric_;
  std::shared_ptr<ParameterInterface const> lengthParameter_;
};

}  // namespace Orvanta
