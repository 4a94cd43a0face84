#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class ProjectEditRate;
template <typename T>
class Parameter;

// The host's reader of a screen recording's metadata streams, installed process-wide with
// `ScreenMetaData::setLazyLoader`. The library never reads a stream file itself: when a stream
// is first asked for, it asks this loader whether the file exists and then to turn it into a
// keyframed parameter. The library holds a plain pointer to the installed loader and never
// copies, owns or deletes it.
//
// Every load operation takes the stream file's resolved path, the name to give the parameter,
// the project lock the parameter is to live on and the project's edit rate (passed through for
// the loader's own conversion of recorded times), and returns a new parameter with that name
// on that lock. A file that cannot be read is reported by throwing a standard exception; the
// library then shows the stream as an empty parameter. The loader is called on the caller's
// thread, at most once per load, while the caller holds the project's read lock; it must not
// call back into the metadata object that asked.
class ORVANTA_EXPORT ScreenMetaDataLoader {
 public:
  using EditRate = std::weak_ptr<ProjectEditRate const>;
  using ProjectMutex = std::weak_ptr<ThreadSafe const>;

  virtual ~ScreenMetaDataLoader();

  // The caret, recording region and topmost window streams.
  virtual std::shared_ptr<Parameter<Rect<float>>> loadRectParameter(std::string const& path,
                                                                    std::string const& name,
                                                                    ProjectMutex projectMutex,
                                                                    EditRate editRate) = 0;
  // The cursor location stream.
  virtual std::shared_ptr<Parameter<Point>> loadPointParameter(std::string const& path,
                                                               std::string const& name,
                                                               ProjectMutex projectMutex,
                                                               EditRate editRate) = 0;
  // The keystroke stream.
  virtual std::shared_ptr<Parameter<KeystrokeData>> loadKeystrokeParameter(
      std::string const& path, std::string const& name, ProjectMutex projectMutex,
      EditRate editRate) = 0;
  // The cursor action and recording scale factor streams.
  virtual std::shared_ptr<Parameter<int>> loadIntParameter(std::string const& path,
                                                           std::string const& name,
                                                           ProjectMutex projectMutex,
                                                           EditRate editRate) = 0;
  // The dirty rectangles stream.
  virtual std::shared_ptr<Parameter<std::list<Rect<float>>>> loadRectListParameter(
      std::string const& path, std::string const& name, ProjectMutex projectMutex,
      EditRate editRate) = 0;
  // The slide title, text and comment streams.
  virtual std::shared_ptr<Parameter<std::string>> loadSlideTextParameter(std::string const& path,
                                                                         std::string const& name,
                                                                         ProjectMutex projectMutex,
                                                                         EditRate editRate) = 0;
  // The cursor image stream.
  virtual std::shared_ptr<Parameter<std::string>> loadCursorImagePathParameter(
      std::string const& path, std::string const& name, ProjectMutex projectMutex,
      EditRate editRate) = 0;
  // The recorded cursor opacity stream.
  virtual std::shared_ptr<Parameter<double>> loadDoubleParameter(std::string const& path,
                                                                 std::string const& name,
                                                                 ProjectMutex projectMutex,
                                                                 EditRate editRate) = 0;

  // Whether the loader can load the file at `path`.
  virtual bool fileExists(std::string const& path) = 0;
};

}  // namespace Orvanta
