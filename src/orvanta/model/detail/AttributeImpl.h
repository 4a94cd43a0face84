#pragma once

// The member definitions of `Attribute<T>`. Include only where a value type is instantiated:
//   template class Attribute<MyValue>;

#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectBound.h"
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

// What an attribute of values of T refuses to store, checked when it is made with a value and by
// `setValue` before anything changes: nothing, unless the layer that instantiates the attribute for
// T specializes this before its `template class Attribute<T>;`, as the value types that point at
// model objects do (their values must be bound to the attribute's project). `check` throws to
// refuse.
template <typename T>
struct AttributeValueCheck {
  static void check(T const& /*value*/, ProjectBound const& /*attribute*/) {}
};

}  // namespace detail

template <typename T>
Attribute<T>::Attribute(T const& value, std::weak_ptr<ThreadSafe const> projectMutex)
    : MetaDataOwner(std::move(projectMutex)), value_(value) {
  detail::AttributeValueCheck<T>::check(value_, *this);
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
  detail::AttributeValueCheck<T>::check(value, *this);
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
