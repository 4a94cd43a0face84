/*
 * Presents a visual half and an audio half as one media with a single set of parameters and edge
 * modifications. It stores no modifications itself: a call about one parameter goes to the visual
 * half if that half has the parameter, and otherwise to the audio half. Joined lists put the
 * visual entries first and the audio entries after them, and the restore methods read their index
 * against that order. Edge lengths are measured from the edges of the whole media, since a half
 * may begin or end elsewhere.
 */
#include "orvanta/media/ParametersAcrossHalves.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/parameters/ParameterInterface.h"

namespace Orvanta {

namespace {

// The half that holds modifications of `parameter`: the visual half when the parameter is one
// of its own, else the audio half.
EdgeModifiable& halfOf(std::shared_ptr<Parameter<double> const> const& parameter, AudioMedia& audio,
                       VisualMedia& visual) {
  // A parameter that neither half has also ends up with the audio half, so that half answers for
  // unknown ones.
  if (visual.hasParameter(parameter)) {
    return visual;
  }
  return audio;
}

// The index in the audio half's list of `index` in the visual half's list followed by the audio
// half's, which holds `visualCount` entries of the visual half; `IndexException` when it falls
// in the visual half's part.
std::size_t audioIndex(std::size_t index, std::size_t visualCount) {
  // With 3 visual entries, index 3 becomes 0 and index 4 becomes 1, while index 2 belongs to the
  // visual part and throws.
  if (index < visualCount) {
    // The exception takes an int; without the cap, an index above its maximum would be reported as
    // some other number.
    throw IndexException(
        static_cast<int>(std::min<std::size_t>(index, std::numeric_limits<int>::max())));
  }
  return index - visualCount;
}

}  // namespace

ParametersAcrossHalves::ParametersAcrossHalves() = default;

// Copies the Media base and nothing else; the halves are reached through the forwarded accessors
// and are not duplicated here.
ParametersAcrossHalves::ParametersAcrossHalves(ParametersAcrossHalves const& other)
    : Media(other) {}

ParametersAcrossHalves::~ParametersAcrossHalves() = default;

// ---- Parameters

int ParametersAcrossHalves::numParameters() const {
  return 2;
}

// Merges by name, with the visual half winning: visual {opacity, toc} and audio {toc, gain} give
// {opacity, toc, gain}. The audio half's own toc is then absent from the list.
std::unique_ptr<Parametric::ParameterVector> ParametersAcrossHalves::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  std::unique_ptr<ParameterVector> const visual = forwardedVisualMedia().parameterVector();
  parameters->assign(visual->begin(), visual->end());
  std::size_t const visualCount = parameters->size();
  std::unique_ptr<ParameterVector> const audio = forwardedAudioMedia().parameterVector();
  for (ParameterPointer const& parameter : *audio) {
    std::string const name = parameter->name();
    // Marks the end of the visual part, so audio parameters are compared with visual names and not
    // with each other. It is worked out anew on each pass because push_back may invalidate
    // iterators.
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
  // Null is sent to the visual half without asking hasParameter. fromParameterTime chooses in the
  // same way, so a time converted there and back passes through one half.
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

void ParametersAcrossHalves::setLeftEdgeModificationLength(std::string const& group,
                                                           SafeRational length) {
  // Both halves get the same length, because a group may have modifications in either.
  forwardedVisualMedia().setLeftEdgeModificationLength(group, length);
  forwardedAudioMedia().setLeftEdgeModificationLength(group, length);
}

void ParametersAcrossHalves::setRightEdgeModificationLength(std::string const& group,
                                                            SafeRational length) {
  forwardedVisualMedia().setRightEdgeModificationLength(group, length);
  forwardedAudioMedia().setRightEdgeModificationLength(group, length);
}

// Finds how far the modified stretch reaches from the start of the whole media and takes the
// farther half. With the whole starting at 100, an audio half at 100 with length 10 reaches 10,
// and a visual half at 104 with length 8 reaches 104 + 8 - 100 = 12, so the result is 12.
SafeRational ParametersAcrossHalves::leftEdgeModificationLength(std::string const& group) const {
  SafeRational const start(trackRange().start);
  SafeRational const audio = SafeRational(forwardedAudioMedia().trackRange().start) +
                             forwardedAudioMedia().leftEdgeModificationLength(group) - start;
  SafeRational const visual = SafeRational(forwardedVisualMedia().trackRange().start) +
                              forwardedVisualMedia().leftEdgeModificationLength(group) - start;
  return std::max(audio, visual);
}

// Mirror of the left side, measured back from the end. With the whole ending at 200, an audio half
// ending there with length 10 gives 10, and a visual half ending at 195 with length 8 gives 200 -
// 187 = 13, so the result is 13.
SafeRational ParametersAcrossHalves::rightEdgeModificationLength(std::string const& group) const {
  SafeRational const end(trackRange().end());
  SafeRational const audio = end - (SafeRational(forwardedAudioMedia().trackRange().end()) -
                                    forwardedAudioMedia().rightEdgeModificationLength(group));
  SafeRational const visual = end - (SafeRational(forwardedVisualMedia().trackRange().end()) -
                                     forwardedVisualMedia().rightEdgeModificationLength(group));
  return std::max(audio, visual);
}

std::vector<EdgeModification> ParametersAcrossHalves::leftEdgeModifications(
    std::string const& group) const {
  std::vector<EdgeModification> modifications = forwardedVisualMedia().leftEdgeModifications(group);
  std::vector<EdgeModification> const audio = forwardedAudioMedia().leftEdgeModifications(group);
  // Audio entries must stay behind the visual ones: restoreLeftEdgeModification subtracts the
  // visual count to find an audio position.
  modifications.insert(modifications.end(), audio.begin(), audio.end());
  return modifications;
}

std::vector<EdgeModification> ParametersAcrossHalves::rightEdgeModifications(
    std::string const& group) const {
  std::vector<EdgeModification> modifications =
      forwardedVisualMedia().rightEdgeModifications(group);
  std::vector<EdgeModification> const audio = forwardedAudioMedia().rightEdgeModifications(group);
  modifications.insert(modifications.end(), audio.begin(), audio.end());
  return modifications;
}

// The joined list lies in no single storage that a span could view, and a span over a local vector
// would dangle. Callers that need the entries use leftEdgeModifications, which returns them by
// value.
std::span<EdgeModification const> ParametersAcrossHalves::storedLeftEdgeModifications(
    std::string const& /*group*/) const {
  return {};
}

std::span<EdgeModification const> ParametersAcrossHalves::storedRightEdgeModifications(
    std::string const& /*group*/) const {
  return {};
}

void ParametersAcrossHalves::addLeftEdgeModification(std::string const& group,
                                                     EdgeModification const& modification) {
  // The modification's own parameter picks the half, so the entry is stored beside the parameter
  // it changes.
  halfOf(modification.parameter(), forwardedAudioMedia(), forwardedVisualMedia())
      .addLeftEdgeModification(group, modification);
}

void ParametersAcrossHalves::addRightEdgeModification(std::string const& group,
                                                      EdgeModification const& modification) {
  halfOf(modification.parameter(), forwardedAudioMedia(), forwardedVisualMedia())
      .addRightEdgeModification(group, modification);
}

// `index` is a position in the joined list of leftEdgeModifications. For a visual parameter it
// already is the position in the half and is passed on unchanged.
void ParametersAcrossHalves::restoreLeftEdgeModification(std::string const& group,
                                                         EdgeModification modification,
                                                         std::size_t index) {
  if (forwardedVisualMedia().hasParameter(modification.parameter())) {
    forwardedVisualMedia().restoreLeftEdgeModification(group, std::move(modification), index);
    return;
  }
  // With 2 visual entries in the group, joined index 3 is audio position 1. This is worked out
  // before the modification is moved, so an index in the visual part throws with both halves
  // unchanged.
  std::size_t const audioAt =
      audioIndex(index, forwardedVisualMedia().leftEdgeModifications(group).size());
  forwardedAudioMedia().restoreLeftEdgeModification(group, std::move(modification), audioAt);
}

void ParametersAcrossHalves::restoreRightEdgeModification(std::string const& group,
                                                          EdgeModification modification,
                                                          std::size_t index) {
  if (forwardedVisualMedia().hasParameter(modification.parameter())) {
    forwardedVisualMedia().restoreRightEdgeModification(group, std::move(modification), index);
    return;
  }
  // Counts the right-edge entries of the same group; the left-edge count may differ and would
  // shift the position.
  std::size_t const audioAt =
      audioIndex(index, forwardedVisualMedia().rightEdgeModifications(group).size());
  forwardedAudioMedia().restoreRightEdgeModification(group, std::move(modification), audioAt);
}

// The same parameter selects the half and the entry within it. To put the entry back with
// restoreLeftEdgeModification, the caller needs its index in the joined list.
EdgeModification ParametersAcrossHalves::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return halfOf(parameter, forwardedAudioMedia(), forwardedVisualMedia())
      .removeLeftEdgeModification(group, parameter);
}

EdgeModification ParametersAcrossHalves::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return halfOf(parameter, forwardedAudioMedia(), forwardedVisualMedia())
      .removeRightEdgeModification(group, parameter);
}

std::shared_ptr<std::vector<std::string>> ParametersAcrossHalves::edgeModGroupNames() const {
  // Copies the visual half's list, so the names appended below do not end up in the list that half
  // returned.
  auto names =
      std::make_shared<std::vector<std::string>>(*forwardedVisualMedia().edgeModGroupNames());
  // Held here: a loop over the list of a temporary pointer would read it after its release.
  std::shared_ptr<std::vector<std::string> const> const audioNames =
      forwardedAudioMedia().edgeModGroupNames();
  for (std::string const& name : *audioNames) {
    // Searches the growing result, so a name is added once even if the audio list repeats it: {A,
    // B} and {B, C} give {A, B, C}.
    if (std::find(names->begin(), names->end(), name) == names->end()) {
      names->push_back(name);
    }
  }
  return names;
}

}  // namespace Orvanta
