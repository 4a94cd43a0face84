/*
 * Makes a parameter from its default on first demand, and answers value and XML queries without
 * making it. Each query loads the slot once and branches: a made parameter answers for itself,
 * otherwise the default behind initial_ does. Overloads and if constexpr settle at compile time
 * where the two parameter types differ.
 */
#include "orvanta/parameters/detail/LazyParameter.h"

#include <type_traits>

#include "orvanta/parameters/Parametric.h"
#include "orvanta/parameters/detail/DefaultParameterXml.h"

namespace Orvanta::detail {

namespace {

std::shared_ptr<VectorParam> copyOf(VectorParam const& parameter) {
  return std::make_shared<VectorParam>(parameter);
}

std::shared_ptr<InterpolatingParam<double>> copyOf(InterpolatingParam<double> const& parameter) {
  return parameter.sharedCopy();
}

}  // namespace

template <typename P>
LazyParameter<P>::LazyParameter(LazyParameter const& other) : initial_(other.initial_) {
  if (P const* const parameter = other.made_.get()) {
    // Storing does not delete an earlier holder, so this relies on made_ starting empty in the new
    // object.
    made_.set(copyOf(*parameter));
  }
}

template <typename P>
std::shared_ptr<P> const& LazyParameter<P>::makeNow(
    std::weak_ptr<ThreadSafe const> const& projectMutex, Scalable const* scalable) const {
  // Racing readers may each run this lambda and all but one result is dropped, so it must do
  // nothing beyond constructing.
  return made_.made([&] {
    if constexpr (std::is_same_v<P, VectorParam>) {
      return std::make_shared<VectorParam>(projectMutex, initial_->numDimensions, initial_->name,
                                           scalable, initial_->value);
    } else {
      return std::make_shared<P>(projectMutex, initial_->name, scalable, initial_->value);
    }
  });
}

template <typename P>
void LazyParameter<P>::setScalable(Scalable const* scalable) {
  if (P* const parameter = made_.get()) {
    parameter->setScalable(scalable);
  }
}

template <typename P>
double LazyParameter<P>::valueAt(Parametric const& parametric, int dimension,
                                 SafeRational time) const {
  std::shared_ptr<P> const& parameter = made_.shared();
  // An unmade vector has one default for all its dimensions, so dimension is not consulted here.
  if (parameter == nullptr) {
    return initial_->value;
  }
  if constexpr (std::is_same_v<P, VectorParam>) {
    return parameter->valueAt(parametric, dimension, time);
  } else {
    return parametric.parameterValueAtTime<double>(parameter, time);
  }
}

template <typename P>
void LazyParameter<P>::toXML(XMLOptions& options, int indentation, std::string_view extra) const {
  if (P const* const parameter = made_.get()) {
    parameter->toXML(options, indentation, extra);
  } else {
    DefaultParameterXml::toXML(*initial_, options, indentation, extra);
  }
}

// The member templates are defined in this source file, so another P needs its own instantiation
// here to link.
template class LazyParameter<InterpolatingParam<double>>;
template class LazyParameter<VectorParam>;

}  // namespace Orvanta::detail
