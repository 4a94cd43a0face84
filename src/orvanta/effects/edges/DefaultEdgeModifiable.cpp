/*
 * Keeps the edge modifications and edge lengths of one holder in two maps, one per edge, keyed by
 * group name. Lengths are converted to parameter time on the way in and back on the way out, where
 * they are also fitted to the owner's current duration. Additions and restorations pass the same
 * checks in listToAddTo before a list changes. Const reads look groups up with find and so never
 * create one, while the changing operations may leave an empty group behind.
 */
#include "orvanta/effects/edges/DefaultEdgeModifiable.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Temporal.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

std::unique_ptr<DefaultEdgeModifiable> DefaultEdgeModifiable::create(
    Temporal const* owner, Parametric const* parametric,
    std::shared_ptr<ParameterInterface const> lengthParameter) {
  return std::unique_ptr<DefaultEdgeModifiable>(
      new DefaultEdgeModifiable(owner, parametric, std::move(lengthParameter)));
}

DefaultEdgeModifiable::DefaultEdgeModifiable(
    Temporal const* owner, Parametric const* parametric,
    std::shared_ptr<ParameterInterface const> lengthParameter)
    : owner_(owner), parametric_(parametric), lengthParameter_(std::move(lengthParameter)) {}

DefaultEdgeModifiable::~DefaultEdgeModifiable() = default;

void DefaultEdgeModifiable::setEdgeModificationLength(Edge edge, std::string const& group,
                                                      SafeRational length) {
  // Converted before the map is touched, so a conversion that throws leaves no new group.
  RationalTime const stored = parametric_->convertLengthToParameterTime(lengthParameter_, length);
  groupsOf(edge)[group].length = stored;
}

SafeRational DefaultEdgeModifiable::edgeModificationLength(Edge edge,
                                                           std::string const& group) const {
  SafeRational const a = storedLength(groupsOf(edge), group);
  SafeRational const b =
      storedLength(groupsOf(edge == Edge::kLeft ? Edge::kRight : Edge::kLeft), group);
  OrvTime const d = owner_->duration();
  // With a duration of 10, lengths 7 and 6 give 5 for each edge; 8 and 4 give 6 and 4, as only the
  // longer edge gives way. The stored lengths stay as they are, so a longer duration later brings
  // them back.
  if (a + b > d) {
    if (std::min(a, b) * 2 > d) {
      return SafeRational(d / 2);
    }
    if (a > b) {
      return SafeRational(d) - b;
    }
  }
  return a;
}

std::vector<EdgeModification> DefaultEdgeModifiable::edgeModifications(
    Edge edge, std::string const& group) const {
  std::span<EdgeModification const> const stored = modifications(groupsOf(edge), group);
  return std::vector<EdgeModification>(stored.begin(), stored.end());
}

std::span<EdgeModification const> DefaultEdgeModifiable::storedEdgeModifications(
    Edge edge, std::string const& group) const {
  // The span looks into the stored list: adding to or removing from that list can invalidate it,
  // unlike the copies edgeModifications returns.
  return modifications(groupsOf(edge), group);
}

void DefaultEdgeModifiable::addEdgeModification(Edge edge, std::string const& group,
                                                EdgeModification const& modification) {
  listToAddTo(groupsOf(edge), group, modification).push_back(modification);
}

void DefaultEdgeModifiable::restoreEdgeModification(Edge edge, std::string const& group,
                                                    EdgeModification&& modification,
                                                    std::size_t index) {
  std::vector<EdgeModification>& list = listToAddTo(groupsOf(edge), group, modification);
  // An index equal to the size is valid and appends.
  if (index > list.size()) {
    // Capped at the largest int so that the cast cannot change the value's sign.
    throw IndexException(
        static_cast<int>(std::min<std::size_t>(index, std::numeric_limits<int>::max())));
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(modification));
}

EdgeModification DefaultEdgeModifiable::removeEdgeModification(
    Edge edge, std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  std::vector<EdgeModification>& list = groupsOf(edge)[group].modifications;
  auto const found = std::find_if(list.begin(), list.end(), [&](EdgeModification const& m) {
    // Matches by object identity, not by value. A null parameter matches nothing, since additions
    // refuse null, and ends in the exception below.
    return m.parameter().get() == parameter.get();
  });
  if (found == list.end()) {
    throw OrvantaException(edge == Edge::kLeft ? "trying to remove non existant left edge mod"
                                               : "trying to remove non existant right edge mod");
  }
  EdgeModification removed = std::move(*found);
  list.erase(found);
  return removed;
}

std::shared_ptr<std::vector<std::string>> DefaultEdgeModifiable::edgeModGroupNames() const {
  auto names = std::make_shared<std::vector<std::string>>();
  names->reserve(leftEdgeMods_.size() + rightEdgeMods_.size());
  for (auto const& [name, group] : leftEdgeMods_) {
    if (holdsAnything(group)) {
      names->push_back(name);
    }
  }
  // Left names come first, each edge in map order, so the whole is not sorted: "z" on the left and
  // "a" on the right give "z", "a". A name whose left group is empty is still listed here if its
  // right group holds something.
  for (auto const& [name, group] : rightEdgeMods_) {
    auto const left = leftEdgeMods_.find(name);
    if (holdsAnything(group) && (left == leftEdgeMods_.end() || !holdsAnything(left->second))) {
      names->push_back(name);
    }
  }
  return names;
}

bool DefaultEdgeModifiable::holdsAnything(EdgeModGroup const& group) {
  return !group.modifications.empty() || group.length != RationalTime(0);
}

DefaultEdgeModifiable::EdgeGroups& DefaultEdgeModifiable::groupsOf(Edge edge) {
  return edge == Edge::kLeft ? leftEdgeMods_ : rightEdgeMods_;
}

DefaultEdgeModifiable::EdgeGroups const& DefaultEdgeModifiable::groupsOf(Edge edge) const {
  return edge == Edge::kLeft ? leftEdgeMods_ : rightEdgeMods_;
}

SafeRational DefaultEdgeModifiable::storedLength(EdgeGroups const& groups,
                                                 std::string const& group) const {
  auto const found = groups.find(group);
  if (found == groups.end()) {
    return SafeRational(0);
  }
  return parametric_->convertLengthFromParameterTime(lengthParameter_, found->second.length);
}

std::span<EdgeModification const> DefaultEdgeModifiable::modifications(EdgeGroups const& groups,
                                                                       std::string const& group) {
  auto const found = groups.find(group);
  if (found == groups.end()) {
    return {};
  }
  return found->second.modifications;
}

std::vector<EdgeModification>& DefaultEdgeModifiable::listToAddTo(
    EdgeGroups& groups, std::string const& group, EdgeModification const& modification) {
  // Creates the group even if a check below throws; it then stays empty, and edgeModGroupNames
  // skips it.
  std::vector<EdgeModification>& list = groups[group].modifications;
  Parameter<double> const* const parameter = modification.parameter().get();
  if (parameter == nullptr) {
    throw OrvantaException("trying to add an edge mod with a null parameter ");
  }
  bool const taken = std::any_of(list.begin(), list.end(), [&](EdgeModification const& m) {
    return m.parameter().get() == parameter;
  });
  if (taken) {
    throw OrvantaException("trying to add an edge mod for a parameter already with a mod");
  }
  return list;
}

}  // namespace Orvanta
