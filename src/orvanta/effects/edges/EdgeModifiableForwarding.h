#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvanta/effects/edges/DefaultEdgeModifiable.h"
#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/effects/edges/EdgeModifiableReads.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Parametric;
class Temporal;

// The `EdgeModifiable` side of a holder of edge modifications (a media, an effect, a group),
// written once: every operation goes to the holder's own `DefaultEdgeModifiable` with the same
// arguments and returns its answer; the reads take the project's read lock as `kReads` says;
// each of the eight changes is followed by one report of the holder's change
// (`Holder::reportChange`), and a change that throws reports nothing.
//
// `Holder` derives from it and from `SubProject` (whose `projectMutex` is the project the reads
// lock), and reports its own changes through a public `reportChange() const`. `EdgeModifiable` is a
// virtual base here and in the interfaces that name it (`Media`), so this class supplies it
// beside them:
//
//   class Effect : ..., public EdgeModifiableForwarding<Effect, EdgeModifiableReads::kNone>
//
// The member definitions are in EdgeModifiableForwardingImpl.h: the holder's .cpp includes it
// and instantiates the holder's specialisation, which the holder's header declares `extern`.
template <typename Holder, EdgeModifiableReads kReads>
class ORVANTA_EXPORT EdgeModifiableForwarding : public virtual EdgeModifiable {
 public:
  EdgeModifiableForwarding(EdgeModifiableForwarding const&) = delete;
  EdgeModifiableForwarding& operator=(EdgeModifiableForwarding const&) = delete;
  ~EdgeModifiableForwarding() override;

  // Locked when `kReads` holds `kLengths`.
  SafeRational edgeModificationLength(Edge edge, std::string const& group) const override;
  // Locked when `kReads` holds `kLists`.
  std::vector<EdgeModification> edgeModifications(Edge edge,
                                                  std::string const& group) const override;
  // Never locks: the caller holds the project's lock while it reads them.
  std::span<EdgeModification const> storedEdgeModifications(
      Edge edge, std::string const& group) const override;
  // The changes, each reported.
  void setEdgeModificationLength(Edge edge, std::string const& group, SafeRational length) override;
  void addEdgeModification(Edge edge, std::string const& group,
                           EdgeModification const& modification) override;
  EdgeModification removeEdgeModification(
      Edge edge, std::string const& group,
      std::shared_ptr<Parameter<double> const> parameter) override;
  void restoreEdgeModification(Edge edge, std::string const& group, EdgeModification&& modification,
                               std::size_t index) override;
  // Locked when `kReads` holds `kGroupNames`.
  std::shared_ptr<std::vector<std::string>> edgeModGroupNames() const override;

 protected:
  // An empty set for the holder, whose `Temporal` side (`owner`) bounds the edges and whose
  // `Parametric` side converts the lengths; the holder passes `this` for both. A copy of a
  // holder makes a new, empty set this way too: its clone carries the modifications over
  // (`EdgeModifiableUtil::cloneLeftEdgeModifications`).
  EdgeModifiableForwarding(Temporal const* owner, Parametric const* parametric);

 private:
  Holder const& holder() const { return static_cast<Holder const&>(*this); }
  // The owned set, which answers every operation through its members that take the edge.
  DefaultEdgeModifiable& ownSet() { return *edgeModifications_; }
  DefaultEdgeModifiable const& ownSet() const { return *edgeModifications_; }

  std::unique_ptr<DefaultEdgeModifiable> edgeModifications_;
};

}  // namespace Orvanta
