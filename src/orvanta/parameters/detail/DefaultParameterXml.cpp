#include "orvanta/parameters/detail/DefaultParameterXml.h"

#include "orvanta/model/XMLable.h"
#include "orvanta/parameters/LinearInterpolater.h"

namespace Orvanta::detail {

namespace {

// The element of a parameter at its default, framed by `XMLable::toXML` like the made
// parameter's. It lives only while it is written and takes a fresh identifier from the run
// instead of one keyed by its address.
class DefaultElement : public XMLable {
 public:
  explicit DefaultElement(ParameterDefault const& parameter) : parameter_(parameter) {}

  unsigned int xmlIdent(XMLOptions& options) const override { return options.newIdent(); }

  void xmlName(XMLOptions& options) const override {
    options.write(parameter_.numDimensions > 0 ? "VectorParam" : "InterpolatingParam");
  }

  void xmlAttributes(XMLOptions& options) const override {
    if (parameter_.numDimensions == 0) {
      std::shared_ptr<Interpolater<double>> const linear = LinearInterpolater<double>::instance();
      DefaultParameterXml::writeSimpleAttributes(options, linear, parameter_.value);
    }
  }

  void xmlBody(XMLOptions& options, int indentation) const override {
    ParameterDefault const dimension{parameter_.name, 0, parameter_.value};
    for (int i = 0; i < parameter_.numDimensions; ++i) {
      DefaultElement(dimension).toXML(options, indentation, std::string());
    }
  }

 private:
  ParameterDefault const& parameter_;
};

}  // namespace

void DefaultParameterXml::toXML(ParameterDefault const& parameter, XMLOptions& options,
                                int indentation, std::string const& extra) {
  DefaultElement(parameter).toXML(options, indentation, extra);
}

}  // namespace Orvanta::detail
