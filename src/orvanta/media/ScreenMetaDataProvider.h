#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"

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
  virtual SafeRational effectiveParametricTime(SafeRational const& time) const = 0;
  virtual std::shared_ptr<Parameter<int> const> recordingScaleFactor() const = 0;
};

}  // namespace Orvanta
