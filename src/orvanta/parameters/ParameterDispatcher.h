/*
 * Lets a host act on a parameter by its value type without casts: the parameter passes itself to a
 * visitor, and overload resolution on Parameter<T> picks the operation. One visitor takes mutable
 * parameters and its twin takes const ones, with the operations in matching order. The typed
 * operations are pure, so a concrete host must implement all of them, while the reserved one has a
 * default body.
 */
#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Declarations are enough here because the types appear only as template arguments of shared
// pointers. A host that uses a parameter's members in its override has to include the full
// definitions itself.
class AudioPosition;
class CaptionData;
class Color;
class IMFile;
class KeystrokeData;
class Point;
class TransformMatrix;
template <typename T>
class Interpolater;
template <typename T>
class Parameter;
template <typename T>
class Rect;

// The host's visitor over the value types of parameters: a parameter's `receiveDispatcher`
// calls the one `dispatchParameter` of its value type with a shared pointer to itself. The
// operations stand in a fixed order, one per value type; the twentieth is reserved (no
// parameter dispatches to it) and does nothing unless a host overrides it.
class ORVANTA_EXPORT ParameterDispatcher {
 public:
  virtual ~ParameterDispatcher();

  // The pointer comes by value, so the parameter stays alive for the whole call, and a host may
  // keep the pointer afterwards. Parameter<int> and Parameter<float> are unrelated classes, so a
  // pointer to one never converts to a pointer to the other and the choice of overload is exact.
  virtual void dispatchParameter(std::shared_ptr<Parameter<KeystrokeData>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<CaptionData>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<std::list<Rect<float>>>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<std::string>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<std::shared_ptr<IMFile>>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<int>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<float>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<double>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<TransformMatrix>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<Rect<float>>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<Point>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<Color>> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<AudioPosition>> parameter) = 0;
  // From here on the parameter's values are themselves interpolaters, so a parameter of
  // Interpolater<int> arrives here and not at the Parameter<int> overload.
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<TransformMatrix>>>> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<int>>>> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<float>>>> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<double>>>> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Rect<float>>>>> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Point>>>> parameter) = 0;
  // Keeps its place between the Point and AudioPosition interpolater operations. Removing it or
  // moving its neighbours would change the virtual table layout that already built hosts rely on.
  virtual void dispatchReserved();
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<AudioPosition>>>> parameter) = 0;
};

// The same visitor for read-only parameters, which a parameter's const `receiveDispatcher`
// calls: the same operations in the same order, each taking a shared pointer to a const
// parameter.
class ORVANTA_EXPORT ConstParameterDispatcher {
 public:
  virtual ~ConstParameterDispatcher();

  // A shared pointer to a mutable parameter converts to these const pointers but not the other way
  // round, so a host of this visitor can't edit the parameter through what it receives. An
  // operation added to one visitor needs its counterpart at the same place in the other to keep
  // the two orders equal.
  virtual void dispatchParameter(std::shared_ptr<Parameter<KeystrokeData> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<CaptionData> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::list<Rect<float>>> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<std::string> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<IMFile>> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<int> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<float> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<double> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<TransformMatrix> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<Rect<float>> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<Point> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<Color> const> parameter) = 0;
  virtual void dispatchParameter(std::shared_ptr<Parameter<AudioPosition> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<TransformMatrix>>> const>
          parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<int>>> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<float>>> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<double>>> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Rect<float>>>> const> parameter) = 0;
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<Point>>> const> parameter) = 0;
  // Not pure, unlike the operations around it, so a host compiles without mentioning it.
  virtual void dispatchReserved();
  virtual void dispatchParameter(
      std::shared_ptr<Parameter<std::shared_ptr<Interpolater<AudioPosition>>> const> parameter) = 0;
};

}  // namespace Orvanta
