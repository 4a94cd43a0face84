/*
 * Records which overload a parameter picks when it dispatches itself, by acting as both the
 * mutable and the const dispatcher. Each overload only passes its own number and the pointer it
 * received to got, so position and parameter describe the last call alone. Nothing resets them
 * between calls: if a recorder is reused and the next parameter makes no call, the earlier result
 * is still there.
 */
#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/parameters/ParameterDispatcher.h"

namespace Orvanta::testing {

// A parameter dispatcher (both forms) that records which operation a parameter called: its
// position in the dispatcher's order counting from 1 (the reserved twentieth is skipped, so
// the interpolaters of audio positions are 21), negated for the const form, and the parameter
// it was handed:
//
//   ParameterDispatchRecorder recorder;
//   colour->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
//   EXPECT_EQ(recorder.position, 12);
//   EXPECT_EQ(recorder.parameter, colour.get());
class ParameterDispatchRecorder : public ParameterDispatcher, public ConstParameterDispatcher {
 public:
  // The pointee's const is all that separates this form from Const. A Mutable pointer also
  // converts to Const, but overload resolution prefers the exact match.
  template <typename T>
  using Mutable = std::shared_ptr<Parameter<T>>;
  template <typename T>
  using Const = std::shared_ptr<Parameter<T> const>;
  // An interpolater is here the value of a parameter: Mutable<Interp<int>> is a parameter that
  // holds a shared pointer to an Interpolater<int>, a different type from Mutable<int>.
  template <typename T>
  using Interp = std::shared_ptr<Interpolater<T>>;

  // Plain values take 1 to 13, interpolaters 14 to 19 and then 21. The numbers are written by
  // hand, so reordering these lines does not change what is recorded.
  void dispatchParameter(Mutable<KeystrokeData> p) override { got(1, p); }
  void dispatchParameter(Mutable<CaptionData> p) override { got(2, p); }
  void dispatchParameter(Mutable<std::list<Rect<float>>> p) override { got(3, p); }
  void dispatchParameter(Mutable<std::string> p) override { got(4, p); }
  void dispatchParameter(Mutable<std::shared_ptr<IMFile>> p) override { got(5, p); }
  void dispatchParameter(Mutable<int> p) override { got(6, p); }
  void dispatchParameter(Mutable<float> p) override { got(7, p); }
  void dispatchParameter(Mutable<double> p) override { got(8, p); }
  void dispatchParameter(Mutable<TransformMatrix> p) override { got(9, p); }
  void dispatchParameter(Mutable<Rect<float>> p) override { got(10, p); }
  void dispatchParameter(Mutable<Point> p) override { got(11, p); }
  void dispatchParameter(Mutable<Color> p) override { got(12, p); }
  void dispatchParameter(Mutable<AudioPosition> p) override { got(13, p); }
  void dispatchParameter(Mutable<Interp<TransformMatrix>> p) override { got(14, p); }
  void dispatchParameter(Mutable<Interp<int>> p) override { got(15, p); }
  void dispatchParameter(Mutable<Interp<float>> p) override { got(16, p); }
  void dispatchParameter(Mutable<Interp<double>> p) override { got(17, p); }
  void dispatchParameter(Mutable<Interp<Rect<float>>> p) override { got(18, p); }
  void dispatchParameter(Mutable<Interp<Point>> p) override { got(19, p); }
  void dispatchParameter(Mutable<Interp<AudioPosition>> p) override { got(21, p); }

  // Mirrors the list above with the sign flipped, so a Color parameter records 12 through the
  // mutable form and -12 through the const one. An entry added to one list needs its partner in
  // the other.
  void dispatchParameter(Const<KeystrokeData> p) override { got(-1, p); }
  void dispatchParameter(Const<CaptionData> p) override { got(-2, p); }
  void dispatchParameter(Const<std::list<Rect<float>>> p) override { got(-3, p); }
  void dispatchParameter(Const<std::string> p) override { got(-4, p); }
  void dispatchParameter(Const<std::shared_ptr<IMFile>> p) override { got(-5, p); }
  void dispatchParameter(Const<int> p) override { got(-6, p); }
  void dispatchParameter(Const<float> p) override { got(-7, p); }
  void dispatchParameter(Const<double> p) override { got(-8, p); }
  void dispatchParameter(Const<TransformMatrix> p) override { got(-9, p); }
  void dispatchParameter(Const<Rect<float>> p) override { got(-10, p); }
  void dispatchParameter(Const<Point> p) override { got(-11, p); }
  void dispatchParameter(Const<Color> p) override { got(-12, p); }
  void dispatchParameter(Const<AudioPosition> p) override { got(-13, p); }
  void dispatchParameter(Const<Interp<TransformMatrix>> p) override { got(-14, p); }
  void dispatchParameter(Const<Interp<int>> p) override { got(-15, p); }
  void dispatchParameter(Const<Interp<float>> p) override { got(-16, p); }
  void dispatchParameter(Const<Interp<double>> p) override { got(-17, p); }
  void dispatchParameter(Const<Interp<Rect<float>>> p) override { got(-18, p); }
  void dispatchParameter(Const<Interp<Point>> p) override { got(-19, p); }
  void dispatchParameter(Const<Interp<AudioPosition>> p) override { got(-21, p); }

  // The position of the last operation called; 0 before any.
  int position = 0;
  // The parameter the last operation was handed.
  void const* parameter = nullptr;

 private:
  // A template because each overload passes a different pointer type; P is deduced with its const,
  // so one function serves both forms.
  template <typename P>
  void got(int at, std::shared_ptr<P> const& p) {
    position = at;
    // Only the address is kept, so the recorder does not keep the parameter alive and the pointer
    // is for comparison. It is the address of the Parameter part, which can differ from that of
    // the whole object under multiple inheritance.
    parameter = p.get();
  }
};

}  // namespace Orvanta::testing
