/*
 * Stores edge modifications by group name, in one map for the left edge and one for the right,
 * each group holding a length and an ordered list. The public left and right members pick a map
 * and pass it to shared helpers, so both edges follow the same rules. Lengths are converted to
 * parameter time on the way in and back on the way out, and are then fitted to the owner's
 * duration when read. Nothing here locks or reports changes; that is left to the holder.
 */
#include "orvanta/effects/DefaultEdgeModifiable.h"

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

// Only stores the pointers and calls nothing through them, so a holder may pass `this` while it is
// still being constructed. Neither the owner nor the parametric is owned, and both must outlive
// this object. The length parameter may be null and is passed on as it is to the conversions.
DefaultEdgeModifiable::DefaultEdgeModifiable(
    Temporal const* owner, Parametric const* parametric,
    std::shared_ptr<ParameterInterface const> lengthParameter)
    : owner_(owner), parametric_(parametric), lengthParameter_(std::move(lengthParameter)) {}

DefaultEdgeModifiable::~DefaultEdgeModifiable() = default;

void DefaultEdgeModifiable::setLeftEdgeModificationLength(std::string const& group,
                                                          SafeRational length) {
  setLength(leftEdgeMods_, group, length);
}

void DefaultEdgeModifiable::setRightEdgeModificationLength(std::string const& group,
                                                           SafeRational length) {
  setLength(rightEdgeMods_, group, length);
}

SafeRational DefaultEdgeModifiable::leftEdgeModificationLength(std::string const& group) const {
  // The edge being asked about goes first and the opposite one second; the right-edge getter swaps
  // them, because the fitting rule is not symmetric.
  return effectiveLength(leftEdgeMods_, rightEdgeMods_, group);
}

SafeRational DefaultEdgeModifiable::rightEdgeModificationLength(std::string const& group) const {
  return effectiveLength(rightEdgeMods_, leftEdgeMods_, group);
}

std::vector<EdgeModification> DefaultEdgeModifiable::leftEdgeModifications(
    std::string const& group) const {
  std::span<EdgeModification const> const stored = modifications(leftEdgeMods_, group);
  // Copies the list, so the caller's result stays valid when modifications are later added or
  // removed.
  return std::vector<EdgeModification>(stored.begin(), stored.end());
}

std::vector<EdgeModification> DefaultEdgeModifiable::rightEdgeModifications(
    std::string const& group) const {
  std::span<EdgeModification const> const stored = modifications(rightEdgeMods_, group);
  return std::vector<EdgeModification>(stored.begin(), stored.end());
}

std::span<EdgeModification const> DefaultEdgeModifiable::storedLeftEdgeModifications(
    std::string const& group) const {
  // The span views the stored list itself. Adding to, restoring into or removing from that list
  // can leave the span dangling, so it must not be kept across such a change.
  return modifications(leftEdgeMods_, group);
}

std::span<EdgeModification const> DefaultEdgeModifiable::storedRightEdgeModifications(
    std::string const& group) const {
  return modifications(rightEdgeMods_, group);
}

void DefaultEdgeModifiable::addLeftEdgeModification(std::string const& group,
                                                    EdgeModification const& modification) {
  listToAddTo(leftEdgeMods_, group, modification).push_back(modification);
}

void DefaultEdgeModifiable::addRightEdgeModification(std::string const& group,
                                                     EdgeModification const& modification) {
  listToAddTo(rightEdgeMods_, group, modification).push_back(modification);
}

void DefaultEdgeModifiable::restoreLeftEdgeModification(std::string const& group,
                                                        EdgeModification modification,
                                                        std::size_t index) {
  restore(leftEdgeMods_, group, std::move(modification), index);
}

void DefaultEdgeModifiable::restoreRightEdgeModification(std::string const& group,
                                                         EdgeModification modification,
                                                         std::size_t index) {
  restore(rightEdgeMods_, group, std::move(modification), index);
}

EdgeModification DefaultEdgeModifiable::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return remove(leftEdgeMods_, group, parameter.get(),
                "trying to remove non existant left edge mod");
}

EdgeModification DefaultEdgeModifiable::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return remove(rightEdgeMods_, group, parameter.get(),
                "trying to remove non existant right edge mod");
}

std::shared_ptr<std::vector<std::string>> DefaultEdgeModifiable::edgeModGroupNames() const {
  auto names = std::make_shared<std::vector<std::string>>();
  // Upper bound, reached when the two edges share no group name.
  names->reserve(leftEdgeMods_.size() + rightEdgeMods_.size());
  for (auto const& [name, group] : leftEdgeMods_) {
    names->push_back(name);
  }
  for (auto const& [name, group] : rightEdgeMods_) {
    // A group present on both edges is listed once: left groups a and b with right groups b and c
    // give a and b, then c.
    if (!leftEdgeMods_.contains(name)) {
      names->push_back(name);
    }
  }
  return names;
}

void DefaultEdgeModifiable::setLength(Edge& edge, std::string const& group, SafeRational length) {
  // Converted before the map is touched, so a conversion that throws neither creates the group nor
  // changes its length.
  RationalTime const stored = parametric_->convertLengthToParameterTime(lengthParameter_, length);
  edge[group].length = stored;
}

SafeRational DefaultEdgeModifiable::storedLength(Edge const& edge, std::string const& group) const {
  auto const found = edge.find(group);
  // Looks up with `find` rather than a subscript, so that reading an unknown group answers zero
  // without creating it.
  if (found == edge.end()) {
    return SafeRational(0);
  }
  return parametric_->convertLengthFromParameterTime(lengthParameter_, found->second.length);
}

// Fits the stored length of `edge` to the owner's duration, given the length on the other edge, so
// that the two do not overlap. The stored values stay untouched, so a longer duration later brings
// the full lengths back.
SafeRational DefaultEdgeModifiable::effectiveLength(Edge const& edge, Edge const& other,
                                                    std::string const& group) const {
  SafeRational const a = storedLength(edge, group);
  SafeRational const b = storedLength(other, group);
  OrvTime const d = owner_->duration();
  if (a + b > d) {
    // Both lengths exceed half the duration, so each edge gets half: with a duration of 100,
    // lengths 80 and 70 both read as 50.
    if (std::min(a, b) * 2 > d) {
      return SafeRational(d / 2);
    }
    // Only the longer edge gives way, and the shorter keeps its length: with a duration of 100,
    // lengths 80 and 30 read as 70 and 30. Equal lengths cannot get here, since two equal lengths
    // that overlap are each over half.
    if (a > b) {
      return SafeRational(d) - b;
    }
  }
  return a;
}

std::span<EdgeModification const> DefaultEdgeModifiable::modifications(Edge const& edge,
                                                                       std::string const& group) {
  auto const found = edge.find(group);
  if (found == edge.end()) {
    return {};
  }
  return found->second.modifications;
}

// Finds the list a modification may join, shared by adding and restoring so that both keep the
// same rule: within one edge and group, a parameter has at most one modification. It may still
// have one on the other edge or in another group.
std::vector<EdgeModification>& DefaultEdgeModifiable::listToAddTo(
    Edge& edge, std::string const& group, EdgeModification const& modification) {
  // The subscript creates the group when it is new.
  std::vector<EdgeModification>& list = edge[group].modifications;
  Parameter<double> const* const parameter = modification.parameter().get();
  if (parameter == nullptr) {
    throw OrvantaException("trying to add an edge mod with a null parameter ");
  }
  bool const taken = std::any_of(list.begin(), list.end(), [&](EdgeModification const& m) {
    // Compares addresses, so two distinct parameters with equal values do not clash.
    return m.parameter().get() == parameter;
  });
  if (taken) {
    throw OrvantaException("trying to add an edge mod for a parameter already with a mod");
  }
  return list;
}

void DefaultEdgeModifiable::restore(Edge& edge, std::string const& group,
                                    EdgeModification modification, std::size_t index) {
  std::vector<EdgeModification>& list = listToAddTo(edge, group, modification);
  // An index equal to the size is accepted and appends: a list of two takes 0, 1 or 2, and 3
  // throws.
  if (index > list.size()) {
    throw IndexException(
        static_cast<int>(std::min<std::size_t>(index, std::numeric_limits<int>::max())));
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(modification));
}

EdgeModification DefaultEdgeModifiable::remove(Edge& edge, std::string const& group,
                                               Parameter<double> const* parameter,
                                               char const* message) {
  std::vector<EdgeModification>& list = edge[group].modifications;
  auto const found = std::find_if(list.begin(), list.end(), [&](EdgeModification const& m) {
    return m.parameter().get() == parameter;
  });
  if (found == list.end()) {
    throw OrvantaException(message);
  }
  // Moved out before the erase, which shifts later elements over this slot and ends the life of
  // the last one.
  EdgeModification removed = std::move(*found);
  list.erase(found);
  return removed;
}

}  // namespace Orvanta
