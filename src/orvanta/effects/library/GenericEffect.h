#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/library/EffectDef.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class ParameterInterface;
class Scalable;

// The effect the host creates by name: its parameters come from the effect's definition in the
// `EffectLibrary`, one keyframed parameter per parameter definition, made by the definition's
// type name and given a first keyframe at time 0:
//
//   type name   parameter                             scalar source   first keyframe
//   "double"    InterpolatingParam<double>            the effect      the default, as a double
//   "point"     InterpolatingParam<Point>             the effect      the default, as a Point
//   "matrix"    InterpolatingParam<TransformMatrix>   the effect      the identity
//   "int"       LeftParameter<int>                    none            the default, as an int
//   "string"    LeftParameter<std::string>            none            the default, as a text
//   "color"     LeftParameter<Color>                  none            white (255, 255, 255, 255)
//   "image"     LeftParameter<shared_ptr<IMFile>>     none            an empty image
//   "data", any other name: no parameter.
//
// A default is read as exactly the type named (`std::bad_any_cast` otherwise, an empty default
// included); "matrix", "color" and "image" ignore the default.
//
// The parameters are kept by name in byte order (every name beginning with an upper-case letter
// before every name beginning with a lower-case one); a later definition of a name replaces the
// earlier one. The set is fixed for the effect's life: only the parameters' keyframes change,
// through the parameters themselves. Every list of the parameters (count, vector, XML, copy)
// walks them in that order.
//
// The effect applies its own edge modifications to the double values it is asked about, over
// the span of its parameter range in the time of the media that holds it (see
// `edgeModificationRange`); its time scalar is the holder's when the holder is `Scalable`.
//
// Written as the element "GenericEffect": the `Effect` attributes, then `name = "<name>"`; a
// body of "<Parameters>" (written even when empty) holding each parameter's element at the
// body's own level with its name as extra attribute, then the edge-modification blocks, then
// the metadata block:
//
//   <GenericEffect id="1" range="(0/1,5/1)" name = "Glow" >
//    <Parameters>
//    <InterpolatingParam id="2" interp="linr" value="1"   name="intensity"/>
//    <InterpolatingParam id="3" interp="linr" value="10"   name="radius"/>
//    </Parameters>
//   </GenericEffect>
//
// Names are escaped. `clone`, `parameterVector` and the const iterators hold the project's read
// lock (the last two for as long as their result lives); `numParameters`, `parameterWithName`
// and the mutable iterators take none.
class ORVANTA_EXPORT GenericEffect : public Effect {
 public:
  using ParameterMap = std::map<std::string, std::shared_ptr<ParameterInterface>>;
  // The same entries, giving read-only parameters.
  using ConstParameterMap = std::map<std::string, std::shared_ptr<ParameterInterface const>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstParameterIterator = ConstIterator<ConstParameterMap>;

  // The effect named `name` in `EffectLibrary::instance()`. Throws `OrvantaException`
  // "unrecognized name effect" when the library has no such effect, and `std::bad_any_cast`
  // when a "double", "point", "int" or "string" default holds a value of another type; no
  // effect is made then.
  GenericEffect(std::string const& name, std::weak_ptr<ThreadSafe const> projectMutex);
  // The effect that `definition` describes; the library is not consulted. Throws as above for
  // a default of the wrong type.
  GenericEffect(EffectDef const& definition, std::weak_ptr<ThreadSafe const> projectMutex);
  GenericEffect& operator=(GenericEffect const&) = delete;
  // Clears the scalar source of every parameter, so a parameter still held elsewhere no longer
  // refers to the effect.
  ~GenericEffect() override;

  // A copy owning clones of the parameters (each with the copy as scalar source, step
  // parameters included) and the edge modifications re-bound to them by name, made under the
  // project's read lock. The caller owns it and wraps it in a shared pointer.
  [[nodiscard]] GenericEffect* clone() const override;

  // The parameter of that name; empty when the effect has none.
  std::shared_ptr<ParameterInterface> parameterWithName(std::string const& name);
  std::shared_ptr<ParameterInterface const> parameterWithName(std::string const& name) const;

  ParameterMap::iterator parameterBegin();
  ParameterMap::iterator parameterEnd();
  ConstParameterIterator parameterBegin() const;
  ConstParameterIterator parameterEnd() const;

  // The parameters in name order.
  std::vector<ParameterInterface const*> parameterList() const override;

  // ---- Parametric

  // The number of parameters.
  int numParameters() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // `value` with the effect's edge modifications applied over `edgeModificationRange`.
  double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                   SafeRational time) const override;

  // ---- Scalable: the parent effect list's owner's scalar when that owner is alive and
  // scalable, else 1.

  SafeRational rationalScalar() const override;

  // ---- XMLable

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

  // ---- The factory behind the constructors

  // Fills `parameters` with one parameter per definition of `definition`, in its order, each
  // under the definition's name, bound to `projectMutex` and consulting `scalable` where the
  // table above says so.
  static void buildParameters(EffectDef const& definition,
                              std::weak_ptr<ThreadSafe const> const& projectMutex,
                              ParameterMap& parameters, Scalable const* scalable);
  // The parameter for one definition, with its first keyframe; empty for a type name that
  // makes none.
  static std::shared_ptr<ParameterInterface> createParameter(
      std::weak_ptr<ThreadSafe const> const& projectMutex, EffectDef::ParamDef const& definition,
      Scalable const* scalable);
  // The span over which `effect`'s edge modifications apply, in the parametric time of the
  // media that holds it: from the start of the parameter range (0 for the default start) to
  // its end (the media's track duration for a range without end), each converted from the
  // parameter time of `parameter` by the media and truncated toward zero. (0, 0) when the
  // effect's holder is not a media (a track, a mixer, or none).
  static Range<OrvTime> edgeModificationRange(GenericEffect const& effect,
                                              ParameterPointer const& parameter);

 protected:
  // Copies the `Effect` part and owns clones of the other's parameters, each with this effect
  // as its scalar source. Takes no lock: `clone` holds the read lock around it.
  GenericEffect(GenericEffect const& other);

 private:
  // Fills the read-only view once the parameters are made; the set never changes afterwards.
  void makeConstView();

  ParameterMap parameters_;
  ConstParameterMap constParameters_;
};

}  // namespace Orvanta
