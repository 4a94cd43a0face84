#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectHeld.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

class FileRepresentation;
class ProjectEditRate;
class ScreenMetaDataFilenameSetter;
class ScreenMetaDataLoader;
template <typename T>
class Parameter;

// The metadata streams a screen recorder wrote beside a recording, each in a data file of its
// own, shown to the recording's media as keyframed parameters. Thirteen streams, always in
// this order (the stream order), with the name and value type of their parameter:
//
//    1 caretLocation             Rect<float>          8 recordingRegion     Rect<float>
//    2 cursorAction              int                  9 topmostWindowCoord. Rect<float>
//    3 cursorImagePath           text                10 slideTitles         text
//    4 cursorLocation            Point               11 slideTexts          text
//    5 recordedCursorOpacity     double              12 slideComments       text
//    6 dirtyRects                list of Rect<float> 13 recordingScaleFactor int
//    7 keyboardAction            KeystrokeData
//
// The first twelve have a file name that the object stores (empty until set); the thirteenth
// is always read from "recordingScaleFactor.dat". A relative file name stands for its last
// element in the folder of the owner's container file (the owner is the media the recording
// belongs to); an absolute one is used as it is.
//
// Each stream is loaded on first use through the process-wide `ScreenMetaDataLoader` and kept:
// every caller shares the one parameter (see `ScreenMetaDataImpl` for the rules). Loading runs
// under the project's read lock and a guard of the object's own, so concurrent first reads
// load a stream once. File-name setters and `setOwners` are edits: they take no project lock
// (the caller holds the write lock).
class ORVANTA_EXPORT ScreenMetaData : public ThreadSafe,
                                      public XMLable,
                                      public Parametric,
                                      public Cloneable,
                                      public ProjectHeld {
 public:
  ~ScreenMetaData() override;

  // ---- Process-wide hooks: plain pointers the library never owns or deletes. The host
  // installs them before the first metadata object is used; reading and installing are atomic.

  // Installs the loader of every stream (replacing any earlier one; null uninstalls it).
  static void setLazyLoader(ScreenMetaDataLoader* loader);
  // Installs the filename setter; null puts the built-in `MacScreenMetaDataFilenameSetter`
  // back, which is installed at start.
  static void setFilenameSetter(ScreenMetaDataFilenameSetter* setter);

  // A new metadata object (owned by the caller, which wraps it in a shared pointer) whose
  // relative file names resolve against `owner`, whose time conversions are `parent`'s and
  // whose loads are given `editRate`. All file names are empty, then the installed filename
  // setter gives its defaults; the recording size is 0 by 0.
  static ScreenMetaData* create(std::weak_ptr<ThreadSafe const> projectMutex,
                                std::weak_ptr<FileRepresentation const> owner,
                                std::weak_ptr<ProjectEditRate const> editRate,
                                std::weak_ptr<Parametric const> parent);
  // The same without an owner, which `setOwners` gives later.
  static ScreenMetaData* create(std::weak_ptr<ThreadSafe const> projectMutex,
                                std::weak_ptr<ProjectEditRate const> editRate,
                                std::weak_ptr<Parametric const> parent);

  // Hands `path` to the installed filename setter, which assigns it to its stream.
  virtual void setFilename(std::string const& path) = 0;
  // Replaces the owner and the parent; nothing is reloaded.
  virtual void setOwners(std::weak_ptr<FileRepresentation const> owner,
                         std::weak_ptr<Parametric const> parent) = 0;

  // ---- File names, stored unchanged. The setters of cursorAction, cursorImagePath,
  // cursorLocation, recordedCursorOpacity, dirtyRects and topmostWindowCoordinates also reload
  // their stream when it is loaded; the others only assign.
  virtual void setCaretLocationFilename(std::string const& name) = 0;
  virtual void setCursorActionFilename(std::string const& name) = 0;
  virtual void setCursorImagePathFilename(std::string const& name) = 0;
  virtual void setCursorLocationFilename(std::string const& name) = 0;
  virtual void setRecordedCursorOpacityFilename(std::string const& name) = 0;
  virtual void setDirtyRectsFilename(std::string const& name) = 0;
  virtual void setKeyboardActionFilename(std::string const& name) = 0;
  virtual void setRecordingRegionFilename(std::string const& name) = 0;
  virtual void setTopmostWindowCoordinatesFilename(std::string const& name) = 0;
  virtual void setSlideTitlesFilename(std::string const& name) = 0;
  virtual void setSlideTextsFilename(std::string const& name) = 0;
  virtual void setSlideCommentsFilename(std::string const& name) = 0;

  virtual std::string const& caretLocationFilename() const = 0;
  virtual std::string const& cursorActionFilename() const = 0;
  virtual std::string const& cursorImagePathFilename() const = 0;
  virtual std::string const& cursorLocationFilename() const = 0;
  virtual std::string const& recordedCursorOpacityFilename() const = 0;
  virtual std::string const& dirtyRectsFilename() const = 0;
  virtual std::string const& keyboardActionFilename() const = 0;
  virtual std::string const& recordingRegionFilename() const = 0;
  virtual std::string const& topmostWindowCoordinatesFilename() const = 0;
  virtual std::string const& slideTitlesFilename() const = 0;
  virtual std::string const& slideTextsFilename() const = 0;
  virtual std::string const& slideCommentsFilename() const = 0;

  // Replaces, in every stored name that has a folder part (is not a bare file name), each
  // occurrence of `search` by `replacement`, left to right without rescanning what was
  // replaced. Bare and empty names are left alone, as is everything for an empty `search`.
  // Nothing is reloaded.
  virtual void replaceInFilenames(std::string const& search, std::string const& replacement) = 0;

  // ---- Presence: whether the stream's file is named and the loader says it exists. Loads
  // nothing. Throw `OrvantaException` "attempting to lazy load screen meta data without a
  // loader." without a loader, even for an empty name.
  virtual bool hasCaretLocation() const = 0;
  virtual bool hasCursorAction() const = 0;
  virtual bool hasCursorImagePath() const = 0;
  virtual bool hasCursorLocation() const = 0;
  virtual bool hasRecordedCursorOpacity() const = 0;
  virtual bool hasDirtyRects() const = 0;
  virtual bool hasKeyboardAction() const = 0;
  virtual bool hasRecordingRegion() const = 0;
  virtual bool hasTopmostWindowCoordinates() const = 0;
  virtual bool hasSlideTitles() const = 0;
  virtual bool hasSlideTexts() const = 0;
  virtual bool hasSlideComments() const = 0;

  // ---- The streams, loaded on first use and then shared (see `ScreenMetaDataImpl`).
  virtual std::shared_ptr<Parameter<Rect<float>>> caretLocation() const = 0;
  virtual std::shared_ptr<Parameter<int>> cursorAction() const = 0;
  virtual std::shared_ptr<Parameter<std::string>> cursorImagePath() const = 0;
  virtual std::shared_ptr<Parameter<Point>> cursorLocation() const = 0;
  virtual std::shared_ptr<Parameter<double>> recordedCursorOpacity() const = 0;
  virtual std::shared_ptr<Parameter<std::list<Rect<float>>>> dirtyRects() const = 0;
  virtual std::shared_ptr<Parameter<KeystrokeData>> keyboardAction() const = 0;
  virtual std::shared_ptr<Parameter<Rect<float>>> recordingRegion() const = 0;
  virtual std::shared_ptr<Parameter<Rect<float>>> topmostWindowCoordinates() const = 0;
  virtual std::shared_ptr<Parameter<std::string>> slideTitles() const = 0;
  virtual std::shared_ptr<Parameter<std::string>> slideTexts() const = 0;
  virtual std::shared_ptr<Parameter<std::string>> slideComments() const = 0;
  virtual std::shared_ptr<Parameter<int>> recordingScaleFactor() const = 0;

  // True when topmostWindowCoordinates, cursorLocation, cursorAction, cursorImagePath and
  // dirtyRects are all named; no file is looked at.
  virtual bool hasRequiredFilenames() const = 0;

  // The size of the default recording region.
  virtual void setRecordingSize(int width, int height) = 0;

  // Nothing to complete.
  virtual void setupSharedClone(std::shared_ptr<ScreenMetaData> clone) const = 0;

  ScreenMetaData* clone() const override = 0;

  // Returns when `holder` may hold this metadata (the check of `VisualMedia`'s attribute that
  // holds it): when it is bound to `holder`'s live project, or when it is bound to no project
  // at all (it is no `ProjectBound`, as a host's own metadata may be). Otherwise throws
  // `OrvantaException` "screen metadata doesn't belong to project".
  void requireHeldBy(ProjectBound const& holder) const override;

 protected:
  ScreenMetaData() = default;
  ScreenMetaData(ScreenMetaData const& other) = default;

  // The installed hooks; the loader may be null, the setter never is.
  static ScreenMetaDataLoader* lazyLoader();
  static ScreenMetaDataFilenameSetter* filenameSetter();
};

}  // namespace Orvanta
