#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"

// The screen-recording streams of `ScreenMetaDataProvider`, in the order of its accessors, each
// applied to a macro X taking the stream's value type and the accessor's name. The providers
// declare their answers from this one list, so that they cannot drift apart; the compiler
// checks the list against the interface (an answer that overrides nothing, or an accessor left
// unanswered, does not compile).
#define ORVANTA_SCREEN_STREAMS(X)          \
  X(Rect<float>, caretLocation)            \
  X(int, cursorAction)                     \
  X(std::string, cursorImagePath)          \
  X(Point, cursorLocation)                 \
  X(double, cursorOpacity)                 \
  X(double, recordedCursorOpacity)         \
  X(double, cursorScale)                   \
  X(std::list<Rect<float>>, dirtyRects)    \
  X(KeystrokeData, keyboardAction)         \
  X(Rect<float>, recordingRegion)          \
  X(Rect<float>, topmostWindowCoordinates) \
  X(int, recordingScaleFactor)

namespace Orvanta {

template <typename T>
class Parameter;

// The screen-recording parameters of a media, read alike from a running recording
// (`ScreenVMFile`, which shows the recorded streams) and from a still taken from one
// (`ScreenIMFile`, which holds values of its own): the recorded cursor, caret, keys, dirty
// regions, recording region and topmost window, the user's cursor opacity and scale, and the
// recording's scale factor.
class ORVANTA_EXPORT ScreenMetaDataProvider {
 public:
  virtual ~ScreenMetaDataProvider();

  virtual std::shared_ptr<Parameter<Rect<float>> const> caretLocation() const = 0;
  virtual std::shared_ptr<Parameter<int> const> cursorAction() const = 0;
  virtual std::shared_ptr<Parameter<std::string> const> cursorImagePath() const = 0;
  virtual std::shared_ptr<Parameter<Point> const> cursorLocation() const = 0;
  virtual std::shared_ptr<Parameter<double> const> cursorOpacity() const = 0;
  virtual std::shared_ptr<Parameter<double> const> recordedCursorOpacity() const = 0;
  virtual std::shared_ptr<Parameter<double> const> cursorScale() const = 0;
  virtual std::shared_ptr<Parameter<std::list<Rect<float>>> const> dirtyRects() const = 0;
  virtual std::shared_ptr<Parameter<KeystrokeData> const> keyboardAction() const = 0;
  virtual std::shared_ptr<Parameter<Rect<float>> const> recordingRegion() const = 0;
  virtual std::shared_ptr<Parameter<Rect<float>> const> topmostWindowCoordinates() const = 0;
  // The media's parametric time whose values the parameters give for parametric time `time`.
  virtual SafeRational effectiveParametricTime(SafeRational time) const = 0;
  virtual std::shared_ptr<Parameter<int> const> recordingScaleFactor() const = 0;
};

}  // namespace Orvanta
