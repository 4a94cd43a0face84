#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/UnifiedMediaHalves.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/parameters/Parameter.h"

namespace Orvanta {

// The parameters of a media made of an audio half and a visual half (a unified media) and
// their edge modifications, written once: each parameter belongs to the half that lists it,
// the visual half first, and what concerns one parameter (its time, its transformed value, a
// modification of it) goes to that half. The holder stores no parameter and no modification
// of its own. Nothing here locks: the halves lock their own reads.
//
// `Media` is a virtual base here and in the interfaces that name it, so this class supplies the
// parameter and edge-modification operations beside them. The holder names its halves once
// (`UnifiedMediaHalves`), and the forwarding pieces of its sound and picture ask for them too.
class ORVANTA_EXPORT ParametersAcrossHalves : public virtual Media,
                                              public virtual UnifiedMediaHalves {
 public:
  ~ParametersAcrossHalves() override;

  // ---- Parameters

  // 2, whatever the halves list.
  int numParameters() const override;
  // The visual half's parameters, then each of the audio half's whose name no listed one has
  // (so "toc" and "quiz" are the visual half's).
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // The visual half's answer for an empty parameter or one of its own, else the audio half's.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  // The visual half's answer for a parameter of its own, else the audio half's.
  double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                   SafeRational time) const override;

  // ---- Edge modifications

  // A modification, or the removal of one, goes to the visual half when that half has its
  // parameter, else to the audio half; lengths are set on both.
  void setEdgeModificationLength(Edge edge, std::string const& group, SafeRational length) override;
  // The longer of the halves' edges, measured from the holder's own start (end).
  SafeRational edgeModificationLength(Edge edge, std::string const& group) const override;
  // The visual half's, then the audio half's.
  std::vector<EdgeModification> edgeModifications(Edge edge,
                                                  std::string const& group) const override;
  // Empty: the holder stores no modification of its own (its halves write theirs).
  std::span<EdgeModification const> storedEdgeModifications(
      Edge edge, std::string const& group) const override;
  void addEdgeModification(Edge edge, std::string const& group,
                           EdgeModification const& modification) override;
  EdgeModification removeEdgeModification(
      Edge edge, std::string const& group,
      std::shared_ptr<Parameter<double> const> parameter) override;
  // `index` counts in the visual half's list followed by the audio half's, as the lists read;
  // the half puts the modification back at its own index. An index that does not fall in the
  // half's part throws `IndexException`, before any change.
  void restoreEdgeModification(Edge edge, std::string const& group, EdgeModification&& modification,
                               std::size_t index) override;
  // The half a modification of `parameter` goes to, as above.
  std::shared_ptr<EdgeModifiable const> edgeModificationPart(
      std::shared_ptr<Parameter<double> const> const& parameter) const override;
  // The visual half's names in their order, then those only the audio half has.
  std::shared_ptr<std::vector<std::string>> edgeModGroupNames() const override;

 protected:
  ParametersAcrossHalves();
  ParametersAcrossHalves(ParametersAcrossHalves const& other);
  ParametersAcrossHalves& operator=(ParametersAcrossHalves const&) = delete;
};

}  // namespace Orvanta
