#include "orvanta/parameters/VectorParam.h"

#include <utility>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/detail/ParameterNames.h"

namespace Orvanta {

namespace {

// `count` dimensions named `name` followed by their index, made by `make(dimensionName)`.
template <typename Make>
std::vector<std::shared_ptr<InterpolatingParam<double>>> makeDimensions(int count,
                                                                        std::string const& name,
                                                                        Make const& make) {
  std::vector<std::shared_ptr<InterpolatingParam<double>>> dimensions;
  if (count > 0) {
    dimensions.reserve(static_cast<std::size_t>(count));
  }
  for (int i = 0; i < count; ++i) {
    dimensions.push_back(make(name + std::to_string(i)));
  }
  return dimensions;
}

}  // namespace

VectorParam::VectorParam(std::weak_ptr<ThreadSafe const> projectMutex, int numDimensions,
                         std::string const& name, Scalable const* scalable)
    : SubProject(projectMutex),
      dimensions_(makeDimensions(numDimensions, name,
                                 [&](std::string const& dimensionName) {
                                   return std::make_shared<InterpolatingParam<double>>(
                                       projectMutex, dimensionName, scalable);
                                 })),
      name_(detail::internedName(name)) {}

VectorParam::VectorParam(std::weak_ptr<ThreadSafe const> projectMutex, int numDimensions,
                         std::string const& name, Scalable const* scalable, double value)
    : SubProject(projectMutex),
      dimensions_(makeDimensions(numDimensions, name,
                                 [&](std::string const& dimensionName) {
                                   return std::make_shared<InterpolatingParam<double>>(
                                       projectMutex, dimensionName, scalable, value);
                                 })),
      name_(detail::internedName(name)) {}

VectorParam::VectorParam(VectorParam const& other)
    : SubProject(other), Cloneable(other), Identified(other), name_(other.name_) {
  dimensions_.reserve(other.dimensions_.size());
  for (auto const& dimension : other.dimensions_) {
    dimensions_.push_back(dimension->sharedCopy());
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
  return static_cast<int>(dimensions_.size());
}

std::size_t VectorParam::checkedIndex(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= dimensions_.size()) {
    throw IndexException(i);
  }
  return static_cast<std::size_t>(i);
}

std::shared_ptr<InterpolatingParam<double>> VectorParam::at(int i) {
  return dimensions_[checkedIndex(i)];
}

std::shared_ptr<InterpolatingParam<double> const> VectorParam::at(int i) const {
  return dimensions_[checkedIndex(i)];
}

void VectorParam::setScalable(Scalable const* scalable) {
  for (auto const& dimension : dimensions_) {
    dimension->setScalable(scalable);
  }
}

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
  for (auto const& dimension : dimensions_) {
    dimension->toXML(options, indentation, std::string());
  }
}

}  // namespace Orvanta
