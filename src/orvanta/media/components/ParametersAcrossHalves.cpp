/*
 * Presents the parameters and edge modifications of two halves as if one media held them. Whatever
 * concerns a single parameter is routed by asking the visual half whether it has it, with the
 * audio half as the fallback. Whatever concerns a whole list is merged, visual entries first. That
 * order is a contract between methods: the position a caller sees in the merged modification list
 * is the one `restoreEdgeModification` translates back into a half's own index. Nothing is cached,
 * so the halves are asked again on each call.
 */
#include "orvanta/media/components/ParametersAcrossHalves.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/parameters/ParameterInterface.h"

namespace Orvanta {

namespace {

// The half that holds modifications of `parameter`: the visual half when the parameter is one
// of its own, else the audio half.
EdgeModifiable& halfOf(std::shared_ptr<Parameter<double> const> const& parameter, AudioMedia& audio,
                       VisualMedia& visual) {
  // Only the visual half is asked. A parameter that neither half knows therefore ends up at the
  // audio half, whose own handling decides what happens.
  if (visual.hasParameter(parameter)) {
    return visual;
  }
  return audio;
}

// The index in the audio half's list of `index` in the visual half's list followed by the audio
// half's, which holds `visualCount` entries of the visual half; `IndexException` when it falls
// in the visual half's part.
std::size_t audioIndex(std::size_t index, std::size_t visualCount) {
  // With 3 visual entries, index 3 becomes audio index 0 and index 5 becomes 2, while index 2
  // throws. Without this check the unsigned subtraction would wrap to a huge index.
  if (index < visualCount) {
    // The exception takes an int, so the index is capped at the largest int before the cast to
    // keep it from turning into an unrelated number.
    throw IndexException(
        static_cast<int>(std::min<std::size_t>(index, std::numeric_limits<int>::max())));
  }
  return index - visualCount;
}

}  // namespace

ParametersAcrossHalves::ParametersAcrossHalves() = default;

// Both bases are virtual, so these initialisers are ignored when a further derived class is built.
// That class must itself pass `other` on to `Media` and `UnifiedMediaHalves`.
ParametersAcrossHalves::ParametersAcrossHalves(ParametersAcrossHalves const& other)
    : Media(other), UnifiedMediaHalves(other) {}

ParametersAcrossHalves::~ParametersAcrossHalves() = default;

// ---- Parameters

int ParametersAcrossHalves::numParameters() const {
  return 2;
}

std::unique_ptr<Parametric::ParameterVector> ParametersAcrossHalves::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  std::unique_ptr<ParameterVector> const visual = forwardedVisualMedia().parameterVector();
  parameters->assign(visual->begin(), visual->end());
  // Fixed before the audio parameters are appended, so names are compared with the visual part
  // only. With visual "toc", "a" and audio "toc", "b", the result is "toc", "a", "b", where "toc"
  // is the visual half's object.
  std::size_t const visualCount = parameters->size();
  std::unique_ptr<ParameterVector> const audio = forwardedAudioMedia().parameterVector();
  for (ParameterPointer const& parameter : *audio) {
    std::string const name = parameter->name();
    // Computed afresh in each round, because `push_back` may invalidate iterators obtained before
    // it.
    auto const listed = parameters->begin() + static_cast<std::ptrdiff_t>(visualCount);
    if (std::none_of(parameters->begin(), listed,
                     [&](ParameterPointer const& own) { return own->name() == name; })) {
      parameters->push_back(parameter);
    }
  }
  return parameters;
}

RationalTime ParametersAcrossHalves::toParameterTime(ParameterPointer const& parameter,
                                                     SafeRational time) const {
  // The null test comes first, so `hasParameter` is not asked about an empty parameter.
  // `fromParameterTime` must choose the half in the same way, or converting a time there and back
  // would mix two halves.
  if (parameter == nullptr || forwardedVisualMedia().hasParameter(parameter)) {
    return forwardedVisualMedia().toParameterTime(parameter, time);
  }
  return forwardedAudioMedia().toParameterTime(parameter, time);
}

SafeRational ParametersAcrossHalves::fromParameterTime(ParameterPointer const& parameter,
                                                       RationalTime time) const {
  if (parameter == nullptr || forwardedVisualMedia().hasParameter(parameter)) {
    return forwardedVisualMedia().fromParameterTime(parameter, time);
  }
  return forwardedAudioMedia().fromParameterTime(parameter, time);
}

double ParametersAcrossHalves::doubleParametricTransform(ParameterPointer const& parameter,
                                                         double value, SafeRational time) const {
  if (forwardedVisualMedia().hasParameter(parameter)) {
    return forwardedVisualMedia().doubleParametricTransform(parameter, value, time);
  }
  return forwardedAudioMedia().doubleParametricTransform(parameter, value, time);
}

// ---- Edge modifications

void ParametersAcrossHalves::setEdgeModificationLength(Edge edge, std::string const& group,
                                                       SafeRational length) {
  // Each half measures the length from its own edge, whereas `edgeModificationLength` measures
  // from the holder's. When the halves do not line up, the value read back can differ from the one
  // set.
  forwardedVisualMedia().setEdgeModificationLength(edge, group, length);
  forwardedAudioMedia().setEdgeModificationLength(edge, group, length);
}

SafeRational ParametersAcrossHalves::edgeModificationLength(Edge edge,
                                                            std::string const& group) const {
  Range<OrvTime> const own = trackRange();
  // How far the half's edge reaches into the holder, from the holder's start (end).
  auto const reach = [&](Media const& half) {
    SafeRational const length = half.edgeModificationLength(edge, group);
    if (edge == Edge::kLeft) {
      // If the holder starts at 10 and a half starts at 8 with length 5, that half's edge ends at
      // 13 and reaches 3 into the holder. A length of 1 would give -1, which loses to the other
      // half's reach if that one is larger.
      return SafeRational(half.trackRange().start) + length - SafeRational(own.start);
    }
    // Mirrored at the end: with the holder ending at 100 and a half ending at 104 with length 6,
    // the edge begins at 98 and the reach is 2.
    return SafeRational(own.end()) - (SafeRational(half.trackRange().end()) - length);
  };
  SafeRational const audio = reach(forwardedAudioMedia());
  SafeRational const visual = reach(forwardedVisualMedia());
  return std::max(audio, visual);
}

std::vector<EdgeModification> ParametersAcrossHalves::edgeModifications(
    Edge edge, std::string const& group) const {
  // The visual entries must stay in front, because `restoreEdgeModification` subtracts their count
  // to find an audio index.
  std::vector<EdgeModification> modifications =
      forwardedVisualMedia().edgeModifications(edge, group);
  std::vector<EdgeModification> const audio = forwardedAudioMedia().edgeModifications(edge, group);
  modifications.insert(modifications.end(), audio.begin(), audio.end());
  return modifications;
}

std::span<EdgeModification const> ParametersAcrossHalves::storedEdgeModifications(
    Edge /*edge*/, std::string const& /*group*/) const {
  return {};
}

void ParametersAcrossHalves::addEdgeModification(Edge edge, std::string const& group,
                                                 EdgeModification const& modification) {
  halfOf(modification.parameter(), forwardedAudioMedia(), forwardedVisualMedia())
      .addEdgeModification(edge, group, modification);
}

void ParametersAcrossHalves::restoreEdgeModification(Edge edge, std::string const& group,
                                                     EdgeModification&& modification,
                                                     std::size_t index) {
  VisualMedia& visual = forwardedVisualMedia();
  // The visual list comes first in the merged order, so an index for this half needs no
  // translation.
  if (visual.hasParameter(modification.parameter())) {
    visual.restoreEdgeModification(edge, group, std::move(modification), index);
    return;
  }
  // Computed in its own statement before the move, so a refused index leaves the modification with
  // the caller. With 2 visual modifications at this edge and group, index 3 goes to audio index 1.
  std::size_t const audioAt = audioIndex(index, visual.edgeModifications(edge, group).size());
  forwardedAudioMedia().restoreEdgeModification(edge, group, std::move(modification), audioAt);
}

EdgeModification ParametersAcrossHalves::removeEdgeModification(
    Edge edge, std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return halfOf(parameter, forwardedAudioMedia(), forwardedVisualMedia())
      .removeEdgeModification(edge, group, parameter);
}

std::shared_ptr<EdgeModifiable const> ParametersAcrossHalves::edgeModificationPart(
    std::shared_ptr<Parameter<double> const> const& parameter) const {
  VisualMedia& visual = forwardedVisualMedia();
  if (visual.hasParameter(parameter)) {
    // The returned pointer shares ownership of the half itself, so the half stays alive as long as
    // the caller holds it.
    return visual.shared_from_this();
  }
  return forwardedAudioMedia().shared_from_this();
}

std::shared_ptr<std::vector<std::string>> ParametersAcrossHalves::edgeModGroupNames() const {
  // Copies the visual half's list, so appending the audio names does not alter the list that half
  // handed out.
  auto names =
      std::make_shared<std::vector<std::string>>(*forwardedVisualMedia().edgeModGroupNames());
  // Held here: a loop over the list of a temporary pointer would read it after its release.
  std::shared_ptr<std::vector<std::string> const> const audioNames =
      forwardedAudioMedia().edgeModGroupNames();
  for (std::string const& name : *audioNames) {
    // Searches the growing result, so a name repeated within the audio half's list is also added
    // just once.
    if (std::find(names->begin(), names->end(), name) == names->end()) {
      names->push_back(name);
    }
  }
  return names;
}

}  // namespace Orvanta
