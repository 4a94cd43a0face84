#include "orvanta/media/components/detail/LazyAttribute.h"

#include <utility>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta::detail {

namespace {

// The element of an attribute that is not made, framed by `XMLable::toXML` like the made
// attribute's. It lives only while it is written and takes a fresh identifier from the run
// instead of one keyed by its address.
template <typename T>
class DefaultAttributeElement : public XMLable {
 public:
  explicit DefaultAttributeElement(T const& value) : value_(value) {}

  unsigned int xmlIdent(XMLOptions& options) const override { return options.newIdent(); }
  void xmlName(XMLOptions& options) const override { options.writeName("Attribute"); }
  void xmlAttributes(XMLOptions& options) const override { options.attribute("value", value_); }
  void xmlBody(XMLOptions& /*options*/, int /*indentation*/) const override {}

 private:
  T const& value_;
};

}  // namespace

template <typename T>
LazyAttribute<T>::LazyAttribute(T initial) : initial_(std::move(initial)) {}

template <typename T>
LazyAttribute<T>::LazyAttribute(LazyAttribute const& other) : initial_(other.initial_) {
  if (Attribute<T> const* const attribute = other.made_.get()) {
    made_.set(std::shared_ptr<Attribute<T>>(attribute->clone()));
  }
}

template <typename T>
LazyAttribute<T>::~LazyAttribute() = default;

template <typename T>
std::shared_ptr<Attribute<T>> const& LazyAttribute<T>::made(
    std::weak_ptr<ThreadSafe const> const& projectMutex) const {
  return made_.made([&] { return std::make_shared<Attribute<T>>(initial_, projectMutex); });
}

template <typename T>
void LazyAttribute<T>::toXML(XMLOptions& options, int indentation, std::string_view extra) const {
  if (Attribute<T> const* const attribute = made_.get()) {
    attribute->toXML(options, indentation, extra);
  } else {
    DefaultAttributeElement<T>(initial_).toXML(options, indentation, extra);
  }
}

template class LazyAttribute<std::string>;
template class LazyAttribute<unsigned int>;
template class LazyAttribute<double>;

}  // namespace Orvanta::detail
