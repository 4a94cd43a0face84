/*
 * Keeps a group of double parameters in an array of slots whose length is fixed at construction. A
 * slot may stay empty, and then stands for a parameter with the single value value_. Reading a
 * value, copying and writing XML test the slot and answer an empty one from value_, without
 * filling it. Only at() fills a slot later, by way of checkedIndex() and dimension().
 */
#include "orvanta/parameters/VectorParam.h"

#include <string>
#include <string_view>
#include <utility>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/detail/DefaultParameterXml.h"
#include "orvanta/parameters/detail/ParameterDefault.h"
#include "orvanta/parameters/detail/ParameterNames.h"

namespace Orvanta {

namespace {

// Clamped before the cast to an unsigned size: -1 cast directly would ask for an enormous array.
int dimensionCount(int numDimensions) {
  return numDimensions > 0 ? numDimensions : 0;
}

}  // namespace

// The 0.0 handed on is never read as a dimension's value, because the loop leaves no slot empty.
VectorParam::VectorParam(std::weak_ptr<ThreadSafe const> projectMutex, int numDimensions,
                         std::string const& name, Scalable const* scalable)
    : VectorParam(std::move(projectMutex), numDimensions, name, scalable, 0.0) {
  // Without a value a dimension has no keyframe, which no value stands for: each is made now.
  for (std::size_t i = 0; i < static_cast<std::size_t>(numDimensions_); ++i) {
    // The argument projectMutex was moved from in the delegation, so the lock comes from the base
    // through this->projectMutex().
    dimensions_[i].set(std::make_shared<InterpolatingParam<double>>(
        this->projectMutex(), *name_ + std::to_string(i), scalable_));
  }
}

VectorParam::VectorParam(std::weak_ptr<ThreadSafe const> projectMutex, int numDimensions,
                         std::string const& name, Scalable const* scalable, double value)
    : SubProject(std::move(projectMutex)),
      dimensions_(
          std::make_unique<Dimension[]>(static_cast<std::size_t>(dimensionCount(numDimensions)))),
      numDimensions_(dimensionCount(numDimensions)),
      name_(detail::internedName(name)),
      scalable_(scalable),
      value_(value) {}

VectorParam::VectorParam(VectorParam const& other)
    : SubProject(other),
      Cloneable(other),
      Identified(other),
      dimensions_(std::make_unique<Dimension[]>(static_cast<std::size_t>(other.numDimensions_))),
      numDimensions_(other.numDimensions_),
      name_(other.name_),
      scalable_(other.scalable_),
      value_(other.value_) {
  // An empty slot stays empty in the copy, which later makes that dimension from its own copied
  // value_ and scalable_. The copy consults the same scalable as the original until setScalable()
  // changes it.
  for (std::size_t i = 0; i < static_cast<std::size_t>(numDimensions_); ++i) {
    if (InterpolatingParam<double> const* const dimension = other.dimensions_[i].get()) {
      dimensions_[i].set(dimension->sharedCopy());
    }
  }
  if (Attribute<std::string> const* const ident = other.ident_.get()) {
    ident_.set(std::make_shared<Attribute<std::string>>(*ident));
  }
}

VectorParam::~VectorParam() = default;

VectorParam* VectorParam::clone() const {
  return new VectorParam(*this);
}

int VectorParam::numDimensions() const {
  return numDimensions_;
}

// With three dimensions 0 to 2 pass, while -1 and 3 throw. The result may index dimensions_
// directly.
std::size_t VectorParam::checkedIndex(int i) const {
  if (i < 0 || i >= numDimensions_) {
    throw IndexException(i);
  }
  return static_cast<std::size_t>(i);
}

// Does not check i. The name, scalable_ and value_ are read at the moment of making, not at the
// group's construction.
std::shared_ptr<InterpolatingParam<double>> const& VectorParam::dimension(std::size_t i) const {
  return dimensions_[i].made([&] {
    return std::make_shared<InterpolatingParam<double>>(projectMutex(), *name_ + std::to_string(i),
                                                        scalable_, value_);
  });
}

std::shared_ptr<InterpolatingParam<double>> VectorParam::at(int i) {
  return dimension(checkedIndex(i));
}

std::shared_ptr<InterpolatingParam<double> const> VectorParam::at(int i) const {
  return dimension(checkedIndex(i));
}

double VectorParam::valueAt(Parametric const& parametric, int i, SafeRational time) const {
  std::shared_ptr<InterpolatingParam<double>> const& made =
      dimensions_[static_cast<std::size_t>(i)].shared();
  // A lone keyframe gives the same value at every time, so time plays no part here.
  if (made == nullptr) {
    return value_;
  }
  return parametric.parameterValueAtTime<double>(made, time);
}

void VectorParam::setScalable(Scalable const* scalable) {
  // Stored as well as handed on: a dimension made after this call takes its pointer from here, and
  // the loop reaches only those already made.
  scalable_ = scalable;
  for (std::size_t i = 0; i < static_cast<std::size_t>(numDimensions_); ++i) {
    if (InterpolatingParam<double>* const dimension = dimensions_[i].get()) {
      dimension->setScalable(scalable);
    }
  }
}

// Both identAttribute() overloads come through here, so they share one attribute.
std::shared_ptr<Attribute<std::string>> const& VectorParam::madeIdent() const {
  return ident_.made(
      [this] { return std::make_shared<Attribute<std::string>>(*name_, projectMutex()); });
}

std::shared_ptr<Attribute<std::string> const> VectorParam::identAttribute() const {
  return madeIdent();
}

std::shared_ptr<Attribute<std::string>> VectorParam::identAttribute() {
  return madeIdent();
}

void VectorParam::xmlName(XMLOptions& options) const {
  options.writeName("VectorParam");
}

void VectorParam::xmlAttributes(XMLOptions& /*options*/) const {}

void VectorParam::xmlBody(XMLOptions& options, int indentation) const {
  for (std::size_t i = 0; i < static_cast<std::size_t>(numDimensions_); ++i) {
    if (InterpolatingParam<double> const* const dimension = dimensions_[i].get()) {
      dimension->toXML(options, indentation, std::string());
    } else {
      // The count 0 selects the single-element form; 1 would wrap the dimension in a VectorParam
      // of its own. Each empty slot still takes one new ident, so made and unmade dimensions are
      // numbered in order.
      detail::DefaultParameterXml::toXML(detail::ParameterDefault{name_->c_str(), 0, value_},
                                         options, indentation, std::string_view());
    }
  }
}

}  // namespace Orvanta
