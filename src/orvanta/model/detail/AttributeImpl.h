#pragma once

// The member definitions of `Attribute<T>`. Include only where a value type is instantiated:
//   template class Attribute<MyValue>;

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/ProjectHeld.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/model/xml_representation.h"

namespace Orvanta {

namespace detail {

// Whether T is a counted pointer to an element (a tree of vector nodes): an attribute holding
// one writes the element as its body, with no value attribute, and tells only whether it holds
// one.
template <typename T>
struct HoldsCountedElement : std::false_type {};
template <typename U>
struct HoldsCountedElement<refcount_ptr<U>> : std::true_type {};

// Whether a value of T points at an object that belongs to a project (`ProjectHeld`): an
// attribute of such values holds only what may be held in its own project.
template <typename T>
concept PointsAtProjectHeld = requires(T const& value) {
  { value.get() } -> std::convertible_to<ProjectHeld const*>;
};

// Refuses, for `attribute`, a value that points at an object `attribute` may not hold (see
// `ProjectHeld`); checked when an attribute is made with a value and by `setValue` before
// anything changes. Other values are never refused.
template <typename T>
void requireHoldable(T const& value, ProjectBound const& attribute) {
  if constexpr (PointsAtProjectHeld<T>) {
    if (ProjectHeld const* const held = value.get()) {
      held->requireHeldBy(attribute);
    }
  }
}

}  // namespace detail

template <typename T>
Attribute<T>::Attribute(T const& value, std::weak_ptr<ThreadSafe const> projectMutex)
    : MetaDataOwner(std::move(projectMutex)), value_(value) {
  detail::requireHoldable(value_, *this);
}

template <typename T>
Attribute<T>::Attribute(Attribute const& other)
    : MetaDataOwner(other), AttributeInterface(other), Subject(other), value_(other.value_) {
  copyMetaDataOf(other);
}

template <typename T>
Attribute<T>::~Attribute() = default;

template <typename T>
T Attribute<T>::value() const {
  ProjectReadLock lock(projectMutex());
  return value_;
}

template <typename T>
T Attribute<T>::setValue(T const& value) {
  detail::requireHoldable(value, *this);
  T previous = std::exchange(value_, value);
  reportChange();
  return previous;
}

template <typename T>
void Attribute<T>::switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) {
  bindProjectWithMetaData(projectMutex);
  reportChange();
}

template <typename T>
Attribute<T>* Attribute<T>::clone() const {
  ProjectReadLock lock(projectMutex());
  return new Attribute(*this);
}

template <typename T>
AttributeInterface* Attribute<T>::cloneAttribute() const {
  return clone();
}

template <typename T>
std::string Attribute<T>::valueString() const {
  if constexpr (detail::HoldsCountedElement<T>::value) {
    return value_ != nullptr ? "1" : "0";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value_;
  } else if constexpr (EscapesValueText<T>::value) {
    // Free text: the stream text itself, which xml_representation would escape.
    return detail::streamText(value_);
  } else {
    return xml_representation(value_);
  }
}

template <typename T>
void Attribute<T>::addToMetaData(std::string const& key,
                                 std::shared_ptr<SubProject> const& object) const {
  object->addMetaData<T>(key, value_);
}

template <typename T>
void Attribute<T>::xmlName(XMLOptions& options) const {
  options.writeName("Attribute");
}

template <typename T>
void Attribute<T>::xmlAttributes(XMLOptions& options) const {
  if constexpr (!detail::HoldsCountedElement<T>::value) {
    options.attribute("value", value_);
  }
}

template <typename T>
void Attribute<T>::xmlBody(XMLOptions& options, int indentation) const {
  if constexpr (detail::HoldsCountedElement<T>::value) {
    if (value_ != nullptr) {
      value_->toXML(options, indentation, std::string());
    }
  }
}

}  // namespace Orvanta
