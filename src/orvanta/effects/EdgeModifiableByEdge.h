#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvanta/effects/Edge.h"
#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/effects/EdgeModification.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// An `EdgeModifiable` that does the same on both edges, written once: each left and right
// member goes to the protected member of the same name that takes the edge, with the same
// arguments, and returns its answer. A holder derives from it and says once, for either edge,
// what each operation does; `EdgeModifiable` is a virtual base here and in the interfaces that
// name it (`Media`), so this class supplies the edge members beside them.
class ORVANTA_EXPORT EdgeModifiableByEdge : public virtual EdgeModifiable {
 public:
  ~EdgeModifiableByEdge() override;

  void setLeftEdgeModificationLength(std::string const& group, SafeRational length) final;
  void setRightEdgeModificationLength(std::string const& group, SafeRational length) final;
  SafeRational leftEdgeModificationLength(std::string const& group) const final;
  SafeRational rightEdgeModificationLength(std::string const& group) const final;
  std::vector<EdgeModification> leftEdgeModifications(std::string const& group) const final;
  std::vector<EdgeModification> rightEdgeModifications(std::string const& group) const final;
  std::span<EdgeModification const> storedLeftEdgeModifications(
      std::string const& group) const final;
  std::span<EdgeModification const> storedRightEdgeModifications(
      std::string const& group) const final;
  void addLeftEdgeModification(std::string const& group,
                               EdgeModification const& modification) final;
  void addRightEdgeModification(std::string const& group,
                                EdgeModification const& modification) final;
  EdgeModification removeLeftEdgeModification(
      std::string const& group, std::shared_ptr<Parameter<double> const> parameter) final;
  EdgeModification removeRightEdgeModification(
      std::string const& group, std::shared_ptr<Parameter<double> const> parameter) final;
  void restoreLeftEdgeModification(std::string const& group, EdgeModification modification,
                                   std::size_t index) final;
  void restoreRightEdgeModification(std::string const& group, EdgeModification modification,
                                    std::size_t index) final;

  // The members of `EdgeModifiable` for one edge, to call on any holder from code
  // written once for both edges: `(target.*membersOf(edge).add)(group, m)`.
  struct Members {
    void (EdgeModifiable::*setLength)(std::string const&, SafeRational);
    SafeRational (EdgeModifiable::*length)(std::string const&) const;
    std::vector<EdgeModification> (EdgeModifiable::*modifications)(std::string const&) const;
    std::span<EdgeModification const> (EdgeModifiable::*stored)(std::string const&) const;
    void (EdgeModifiable::*add)(std::string const&, EdgeModification const&);
    EdgeModification (EdgeModifiable::*remove)(std::string const&,
                                               std::shared_ptr<Parameter<double> const>);
    void (EdgeModifiable::*restore)(std::string const&, EdgeModification, std::size_t);
  };
  static Members const& membersOf(Edge edge);

 protected:
  EdgeModifiableByEdge();
  EdgeModifiableByEdge(EdgeModifiableByEdge const&);
  EdgeModifiableByEdge& operator=(EdgeModifiableByEdge const&) = delete;

  // The operations on `edge`, as the interface describes them for each edge.
  virtual void setEdgeModificationLength(Edge edge, std::string const& group,
                                         SafeRational length) = 0;
  virtual SafeRational edgeModificationLength(Edge edge, std::string const& group) const = 0;
  virtual std::vector<EdgeModification> edgeModifications(Edge edge,
                                                          std::string const& group) const = 0;
  virtual std::span<EdgeModification const> storedEdgeModifications(
      Edge edge, std::string const& group) const = 0;
  virtual void addEdgeModification(Edge edge, std::string const& group,
                                   EdgeModification const& modification) = 0;
  virtual EdgeModification removeEdgeModification(
      Edge edge, std::string const& group, std::shared_ptr<Parameter<double> const> parameter) = 0;
  virtual void restoreEdgeModification(Edge edge, std::string const& group,
                                       EdgeModification modification, std::size_t index) = 0;
};

}  // namespace Orvanta
