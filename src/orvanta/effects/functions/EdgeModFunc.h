#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta {

class AuxEdgeModInfo;

// A change applied to a double parameter while the playhead crosses an edge of a media or an
// effect: given the progress across the edge (0 at the start of the edge, 1 at its end, both
// edges rising with time) and the parameter's own value there, returns the modified value.
// Nothing is clamped: a progress outside 0..1 extrapolates the same line.
//
// A function is a value with one owner (an `EdgeModification`, a command, an enclosing
// function); copies are made with `clone`, never shared. It is written as an element named
// after its kind, with an empty body, so it closes itself. No lock is taken: functions are
// read under the project lock their holder's reader or writer holds.
class ORVANTA_EXPORT EdgeModFunc : public XMLable {
 public:
  EdgeModFunc() = default;
  EdgeModFunc(EdgeModFunc const& other) = default;
  EdgeModFunc& operator=(EdgeModFunc const&) = delete;
  ~EdgeModFunc() override;

  // A new copy of the concrete function, owned by the caller.
  [[nodiscard]] virtual EdgeModFunc* clone() const = 0;

  // The modified value at `progress` across the edge of a parameter whose own value is
  // `value`. Pure arithmetic on doubles; the progress is converted with RationalUtil::toDouble.
  virtual double execute(SafeRational progress, double value) const = 0;

  // The kind's identifying text; also its element name unless the kind says otherwise.
  virtual std::string ident() const = 0;

  // Hands the function its context. The plain kinds ignore it.
  virtual void setAuxInfo(AuxEdgeModInfo const& info);

 protected:
  // Writes ident().
  void xmlName(XMLOptions& options) const override;
  // Writes nothing; kinds with attributes write each with a leading blank.
  void xmlAttributes(XMLOptions& options) const override;
  // Writes nothing in every kind.
  void xmlBody(XMLOptions& options, int indentation) const override;
};

}  // namespace Orvanta
