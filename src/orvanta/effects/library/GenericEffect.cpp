/*
 * Turns an effect definition into a set of keyframed parameters and then serves them by name, in
 * name order, as XML and as copies. A name is looked up in the library, buildParameters and
 * createParameter fill `parameters_` from the definition, and makeConstView then mirrors that map
 * for read-only iteration, so it must run last. Copying keeps the same order with clones in place
 * of new parameters, and clone adds the edge modifications once those exist. The edge span and the
 * time scalar depend on the effect's holder, which is reached through a weak pointer on each call.
 */
#include "orvanta/effects/library/GenericEffect.h"

#include <any>
#include <utility>

#include "orvanta/effects/edges/EdgeModifiableUtil.h"
#include "orvanta/effects/library/EffectLibrary.h"
#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/detail/SharedParameter.h"

namespace Orvanta {

namespace {

// The library's definition of `name`, or the refusal of an unknown name.
EffectDef const& definitionNamed(std::string const& name) {
  // effectDef gives null for an unknown name, so the name is checked before the result is
  // dereferenced. The returned reference stays valid because the library never drops a definition.
  EffectLibrary const* const library = EffectLibrary::instance();
  if (!library->hasEffect(name)) {
    throw OrvantaException("unrecognized name effect");
  }
  return *library->effectDef(name);
}

// A new parameter of class P, owned by a shared pointer, with one keyframe at time 0.
template <typename P, typename T>
std::shared_ptr<ParameterInterface> withFirstKeyFrame(
    std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& name,
    Scalable const* scalable, T const& value) {
  auto parameter = std::make_shared<P>(projectMutex, name, scalable);
  parameter->setKeyFrame(RationalTime(0), value, RationalTime(0));
  return parameter;
}

}  // namespace

GenericEffect::GenericEffect(std::string const& name, std::weak_ptr<ThreadSafe const> projectMutex)
    : GenericEffect(definitionNamed(name), std::move(projectMutex)) {}

GenericEffect::GenericEffect(EffectDef const& definition,
                             std::weak_ptr<ThreadSafe const> projectMutex)
    : Effect(definition.name(), projectMutex) {
  // The base class was given a copy of `projectMutex`, not a move, because it is still needed
  // here; a moved-from weak pointer would bind the parameters to no project.
  buildParameters(definition, projectMutex, parameters_, this);
  makeConstView();
}

GenericEffect::GenericEffect(GenericEffect const& other) : Effect(other) {
  for (auto const& [name, parameter] : other.parameters_) {
    // clone() hands over a raw pointer, so it is put into an owner at once. setupSharedClone comes
    // after that because it takes the copy as a shared pointer.
    std::shared_ptr<ParameterInterface> copy =
        detail::shareParameter(std::unique_ptr<ParameterInterface>(parameter->clone()));
    parameter->setupSharedClone(copy);
    copy->setScalable(this);
    parameters_.emplace(name, std::move(copy));
  }
  makeConstView();
}

GenericEffect::~GenericEffect() {
  for (auto const& [name, parameter] : parameters_) {
    parameter->setScalable(nullptr);
  }
}

GenericEffect* GenericEffect::clone() const {
  // The copy constructor takes no lock, so this one must be held before it starts and until the
  // edge modifications are cloned.
  ProjectReadLock lock(projectMutex());
  std::unique_ptr<GenericEffect> copy(new GenericEffect(*this));
  // Nobody observes the copy yet, and no shared pointer owns it: its adds must not report.
  auto const quiet = copy->disableNotifies();
  // The edge modifications are re-bound by parameter name, so the copy must already own its
  // parameters.
  EdgeModifiableUtil::cloneLeftEdgeModifications(copy.get(), copy.get(), this);
  EdgeModifiableUtil::cloneRightEdgeModifications(copy.get(), copy.get(), this);
  // The pointer is released before the locals are destroyed in reverse order, so `quiet` goes
  // while the copy is still alive and the read lock goes last.
  return copy.release();
}

std::shared_ptr<ParameterInterface> GenericEffect::parameterWithName(std::string const& name) {
  // find is used rather than operator[], which would add a null entry for an unknown name; the
  // walks over the map dereference each entry unchecked.
  auto const found = parameters_.find(name);
  return found == parameters_.end() ? nullptr : found->second;
}

std::shared_ptr<ParameterInterface const> GenericEffect::parameterWithName(
    std::string const& name) const {
  auto const found = parameters_.find(name);
  return found == parameters_.end() ? nullptr : found->second;
}

GenericEffect::ParameterMap::iterator GenericEffect::parameterBegin() {
  return parameters_.begin();
}

GenericEffect::ParameterMap::iterator GenericEffect::parameterEnd() {
  return parameters_.end();
}

GenericEffect::ConstParameterIterator GenericEffect::parameterBegin() const {
  ProjectReadLock lock(projectMutex());
  return ConstParameterIterator(constParameters_.cbegin(), projectMutex());
}

GenericEffect::ConstParameterIterator GenericEffect::parameterEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstParameterIterator(constParameters_.cend(), projectMutex());
}

void GenericEffect::makeConstView() {
  // Both maps share ownership of the same parameter objects, so keyframe changes show through
  // either. insert keeps existing entries, so a second call would not pick up a replaced
  // parameter.
  constParameters_.insert(parameters_.begin(), parameters_.end());
}

std::vector<ParameterInterface const*> GenericEffect::parameterList() const {
  std::vector<ParameterInterface const*> list;
  list.reserve(parameters_.size());
  for (auto const& [name, parameter] : parameters_) {
    list.push_back(parameter.get());
  }
  return list;
}

int GenericEffect::numParameters() const {
  return static_cast<int>(parameters_.size());
}

std::unique_ptr<Parametric::ParameterVector> GenericEffect::parameterVector() const {
  auto vector = std::make_unique<ParameterVector>(projectMutex());
  vector->reserve(parameters_.size());
  for (auto const& [name, parameter] : parameters_) {
    vector->push_back(parameter);
  }
  return vector;
}

double GenericEffect::doubleParametricTransform(ParameterPointer const& parameter, double value,
                                                SafeRational time) const {
  return EdgeModifiableUtil::applyEdgeModifications(this, edgeModificationRange(*this, parameter),
                                                    parameter, value, time);
}

SafeRational GenericEffect::rationalScalar() const {
  // A holder that is gone and one that is not Scalable both give null here, and so a scalar of 1.
  auto const holder = std::dynamic_pointer_cast<Scalable const>(parentEffectable().lock());
  return holder != nullptr ? holder->rationalScalar() : SafeRational(1);
}

void GenericEffect::xmlName(XMLOptions& options) const {
  options.writeName("GenericEffect");
}

void GenericEffect::xmlAttributes(XMLOptions& options) const {
  Effect::xmlAttributes(options);
  options.writeSpacedAttribute("name", name());
}

void GenericEffect::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  {
    // The inner block ends the Parameters element before the edge modifications are written, which
    // keeps them beside it and not inside it.
    XmlElement parameters(options, indentation, "Parameters");
    int const inner = parameters.bodyAtOwnIndentation();
    for (auto const& [name, parameter] : parameters_) {
      parameter->toXML(options, inner, " name=\"" + xml_representation(parameter->name()) + '"');
    }
  }
  EdgeModifiableUtil::genXMLForEdgeModifications(this, options, indentation);
  metaDataXML(options, indentation);
}

void GenericEffect::buildParameters(EffectDef const& definition,
                                    std::weak_ptr<ThreadSafe const> const& projectMutex,
                                    ParameterMap& parameters, Scalable const* scalable) {
  for (EffectDef::ParamDef const& paramDef : definition) {
    std::shared_ptr<ParameterInterface> parameter =
        createParameter(projectMutex, paramDef, scalable);
    if (parameter == nullptr) {
      // A definition that makes no parameter replaces an earlier parameter of its name with
      // nothing, and leaves no entry that the walks over the parameters would meet.
      parameters.erase(paramDef.name());
    } else {
      // With two definitions of "radius", defaulting to 10 and then 20, the map ends with one
      // parameter whose first keyframe is 20.
      parameters.insert_or_assign(paramDef.name(), std::move(parameter));
    }
  }
}

std::shared_ptr<ParameterInterface> GenericEffect::createParameter(
    std::weak_ptr<ThreadSafe const> const& projectMutex, EffectDef::ParamDef const& definition,
    Scalable const* scalable) {
  std::string const& type = definition.type();
  std::string const& name = definition.name();
  // any_cast needs the exact stored type: a default held as the int 1 under "double" throws and is
  // not converted to 1.0. Type names are compared exactly too, so "Double" matches no branch.
  if (type == "double") {
    return withFirstKeyFrame<InterpolatingParam<double>>(
        projectMutex, name, scalable, std::any_cast<double>(definition.defaultValue()));
  }
  if (type == "image") {
    return withFirstKeyFrame<LeftParameter<std::shared_ptr<IMFile>>>(projectMutex, name, nullptr,
                                                                     std::shared_ptr<IMFile>());
  }
  if (type == "point") {
    return withFirstKeyFrame<InterpolatingParam<Point>>(
        projectMutex, name, scalable, std::any_cast<Point>(definition.defaultValue()));
  }
  if (type == "color") {
    return withFirstKeyFrame<LeftParameter<Color>>(projectMutex, name, nullptr, Color::white());
  }
  if (type == "matrix") {
    return withFirstKeyFrame<InterpolatingParam<TransformMatrix>>(projectMutex, name, scalable,
                                                                  TransformMatrix());
  }
  if (type == "int") {
    return withFirstKeyFrame<LeftParameter<int>>(projectMutex, name, nullptr,
                                                 std::any_cast<int>(definition.defaultValue()));
  }
  if (type == "string") {
    return withFirstKeyFrame<LeftParameter<std::string>>(
        projectMutex, name, nullptr, std::any_cast<std::string>(definition.defaultValue()));
  }
  // buildParameters takes null as the sign to leave no entry under this name.
  return nullptr;
}

Range<OrvTime> GenericEffect::edgeModificationRange(GenericEffect const& effect,
                                                    ParameterPointer const& parameter) {
  Range<RationalTime> const range = effect.parameterRange();
  auto const holder = effect.parentEffectable().lock();
  if (holder == nullptr) {
    return Range<OrvTime>(0, 0);
  }
  // An absent value leaves the start or the end to the holder. A range starting at 2, when that is
  // not the default start, with duration 5 passes 2 and 7; a negative duration passes no end,
  // while a zero duration passes an end equal to the start.
  std::optional<RationalTime> const start = range.start == Effect::defaultParameterRange().start
                                                ? std::nullopt
                                                : std::optional(range.start);
  std::optional<RationalTime> const end =
      range.duration < RationalTime(0) ? std::nullopt : std::optional(range.start + range.duration);
  return holder->effectParameterSpan(parameter, start, end).value_or(Range<OrvTime>(0, 0));
}

}  // namespace Orvanta
