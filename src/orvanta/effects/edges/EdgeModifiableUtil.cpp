#include "orvanta/effects/edges/EdgeModifiableUtil.h"

#include <cstddef>
#include <set>
#include <span>
#include <utility>

#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeTreeHolder.h"

namespace Orvanta {

namespace {

// The function of the first modification of `list` whose parameter is `param`, or null.
EdgeModFunc const* functionFor(std::vector<EdgeModification> const& list,
                               ParameterInterface const* param) {
  for (EdgeModification const& modification : list) {
    ParameterInterface const* const own = modification.parameter().get();
    if (own == param) {
      return &modification.func();
    }
  }
  return nullptr;
}

// One edge's block, skipped when the list is empty. The list is the holder's own: the functions
// written stay alive for the whole run, so none is numbered at an address another takes later.
void writeEdge(XMLOptions& options, int indentation, char const* element, std::string const& group,
               SafeRational length, std::span<EdgeModification const> list) {
  if (list.empty()) {
    return;
  }
  XmlElement edge(options, indentation, element);
  edge.attribute("length", length).attribute("groupName", group);
  int const inner = edge.body();
  for (EdgeModification const& modification : list) {
    XmlElement edgeMod(options, inner, "EdgeMod");
    edgeMod.attribute("parameter", modification.parameter()->xmlIdent(options));
    modification.func().toXML(options, edgeMod.body(), std::string());
  }
}

// The clone of one edge (see `cloneLeftEdgeModifications`).
void cloneEdgeModifications(EdgeModifiable* clone, Parametric const* cloneParametric,
                            EdgeModifiable const* source, Edge edge) {
  auto const names = source->edgeModGroupNames();
  for (std::string const& name : *names) {
    for (EdgeModification const& modification : source->edgeModifications(edge, name)) {
      clone->addEdgeModification(
          edge, name, EdgeModifiableUtil::rebindEdgeModification(cloneParametric, modification));
    }
    clone->setEdgeModificationLength(edge, name, source->edgeModificationLength(edge, name));
  }
}

}  // namespace

double EdgeModifiableUtil::applyEdgeModifications(
    EdgeModifiable const* holder, Range<OrvTime> const& range,
    std::shared_ptr<ParameterInterface const> const& param, double value, SafeRational t) {
  OrvTime const start = range.start;
  OrvTime const end = range.start + range.duration;
  double v = value;
  auto const names = holder->edgeModGroupNames();
  // The lists come by value, each function cloned: fetch one only when `t` lies on its edge.
  for (std::string const& name : *names) {
    SafeRational const leftLength = holder->leftEdgeModificationLength(name);
    if (start <= t && t < start + leftLength) {
      std::vector<EdgeModification> const left = holder->leftEdgeModifications(name);
      if (EdgeModFunc const* func = functionFor(left, param.get())) {
        v = func->execute((t - start) / leftLength, v);
      }
    }
    SafeRational const rightLength = holder->rightEdgeModificationLength(name);
    SafeRational const rightStart = SafeRational(end - 1) - rightLength;
    if (rightStart < t && t <= end && rightLength > 0) {
      std::vector<EdgeModification> const right = holder->rightEdgeModifications(name);
      if (EdgeModFunc const* func = functionFor(right, param.get())) {
        v = func->execute((t - rightStart) / rightLength, v);
      }
    }
  }
  return v;
}

void EdgeModifiableUtil::genXMLForEdgeModifications(EdgeModifiable const* holder,
                                                    XMLOptions& options, int indentation) {
  auto const names = holder->edgeModGroupNames();
  for (std::string const& name : *names) {
    writeEdge(options, indentation, "LeftEdgeMods", name, holder->leftEdgeModificationLength(name),
              holder->storedLeftEdgeModifications(name));
    writeEdge(options, indentation, "RightEdgeMods", name,
              holder->rightEdgeModificationLength(name),
              holder->storedRightEdgeModifications(name));
  }
}

void EdgeModifiableUtil::cloneLeftEdgeModifications(EdgeModifiable* clone,
                                                    Parametric const* cloneParametric,
                                                    EdgeModifiable const* source) {
  cloneEdgeModifications(clone, cloneParametric, source, Edge::kLeft);
}

void EdgeModifiableUtil::cloneRightEdgeModifications(EdgeModifiable* clone,
                                                     Parametric const* cloneParametric,
                                                     EdgeModifiable const* source) {
  cloneEdgeModifications(clone, cloneParametric, source, Edge::kRight);
}

EdgeModification EdgeModifiableUtil::rebindEdgeModification(Parametric const* parametric,
                                                            EdgeModification const& modification) {
  return EdgeModification(doubleParamWithName(parametric, modification.parameter()->name()),
                          modification.func());
}

std::shared_ptr<Parameter<double> const> EdgeModifiableUtil::doubleParamWithName(
    Parametric const* parametric, std::string const& name) {
  auto const parameters = parametric->parameterVector();
  for (std::shared_ptr<ParameterInterface const> const& parameter : *parameters) {
    if (parameter == nullptr || parameter->name() != name) {
      continue;
    }
    if (auto typed = std::dynamic_pointer_cast<Parameter<double> const>(parameter)) {
      return typed;
    }
  }
  // A tree's parameters are not in its holder's list.
  auto const* const holder = dynamic_cast<VectorNodeTreeHolder const*>(parametric);
  if (holder == nullptr) {
    return nullptr;
  }
  refcount_ptr<VectorNode const> const root = holder->vectorNode()->value();
  if (root == nullptr) {
    return nullptr;
  }
  return vectorNodeParamWithName(root, name).second;
}

namespace {

// Each node searched in vain, with the length of the name it was given: every name a search
// passes down is a suffix of the one it began with, so the length names it. A node listed
// several times, or under several parents, is searched once per name, so that a search through
// nodes listed many times at many levels ends as fast as one through the nodes themselves.
using Searched = std::set<std::pair<VectorNode const*, std::size_t>>;

std::pair<refcount_ptr<VectorNode const>, std::shared_ptr<Parameter<double> const>> paramWithName(
    refcount_ptr<VectorNode const> const& node, std::string const& name, Searched& searched) {
  if (!searched.emplace(node.get(), name.size()).second) {
    return {};
  }
  std::string const prefix = node->name() + ".";
  std::string const shortened = name.starts_with(prefix) ? name.substr(prefix.size()) : name;
  std::shared_ptr<Parameter<double> const> parameter = node->parameter<double>(shortened);
  if (parameter != nullptr) {
    return {node, std::move(parameter)};
  }
  for (refcount_ptr<VectorNode const> const& child : node->children()) {
    auto found = paramWithName(child, shortened, searched);
    if (found.second != nullptr) {
      return found;
    }
  }
  return {};
}

}  // namespace

std::pair<refcount_ptr<VectorNode const>, std::shared_ptr<Parameter<double> const>>
EdgeModifiableUtil::vectorNodeParamWithName(refcount_ptr<VectorNode const> const& node,
                                            std::string const& name) {
  Searched searched;
  return paramWithName(node, name, searched);
}

}  // namespace Orvanta
