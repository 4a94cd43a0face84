#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/detail/PartLock.h"
#include "orvanta/parameters/ProjectParametric.h"

namespace Orvanta {

class ParameterInterface;

// The metadata of one screen recording (see `ScreenMetaData` for the streams and their
// order).
//
// Loading. A stream's accessor, on its first call:
//   - without an installed loader throws `OrvantaException` "attempting to lazy load screen
//     meta data without a loader." (every call, loaded or not);
//   - with an empty file name makes an empty step parameter named after the stream;
//   - otherwise asks the loader whether the resolved file exists and loads it. A missing file
//     writes the line "filename <path> doesn't exist" on standard output; a missing file, a
//     load that throws a standard exception, or a loader that answers no parameter writes the
//     line "<what()>:<parameter name>" on standard error (a missing file's what() is
//     "ScreenMetaDataImpl: Trying to load an invalid file path") and gives an empty step
//     parameter. Exceptions of other kinds pass and leave the stream unloaded.
// The parameter is then kept and every later call answers it. Two streams have rules of their
// own:
//   - recordingScaleFactor: when what was loaded has no keyframe, it gets one at time 0 of
//     value 1, so a recording without its file has the scale factor 1;
//   - recordingRegion: loaded when the file exists in the file system (the loader is not
//     asked), with whatever the loader throws passing to the caller and leaving the stream
//     unloaded; otherwise a step parameter with one keyframe at time 0 holding
//     (0, 0, width, height) of the recording size.
// A reloading file-name setter (see `ScreenMetaData`) refills a loaded stream from the new
// file in place: the parameter's keyframes are replaced by those loaded, each with lead-in 0,
// so every holder sees them. When that fails (as a load fails, with the same lines) the stream
// is replaced by a new empty step parameter; holders of the old one keep it as it was.
//
// Locking: an accessor takes the project's read lock and then a guard of this object (never
// the other way round), so concurrent first calls load a stream once; the loader runs under
// both. The file-name getters take no lock; setters, `setOwners` and `setRecordingSize` are
// edits and take none either (a reloading setter takes the read lock and the guard to reload).
//
// Written as a "ScreenMetaData" element without attributes whose body names the stream files:
//   <ParameterFile filename="<path>" paramName="topmostWindowCoordinates"/>
// for topmostWindowCoordinates, cursorLocation, cursorAction, cursorImagePath, dirtyRects and
// recordingRegion always, then slideTitles, slideTexts, slideComments and keyboardAction when
// named; each path passes through the options' path modifier and is escaped.
class ORVANTA_EXPORT ScreenMetaDataImpl
    : public ProjectParametric<ScreenMetaDataImpl, ScreenMetaData>,
      public ProjectBound {
 public:
  ~ScreenMetaDataImpl() override;

  // The project's lock, which the metadata keeps alive when the project shares it
  // (`ThreadSafe::sharedMutex`, as projects do), also once the project is gone. Otherwise throws
  // `DanglingWeakPtrException<ThreadSafe const>` when the project is gone.
  ReadWriteMutex* mutex() const override;

  void setFilename(std::string const& path) override;
  void setOwners(std::weak_ptr<FileRepresentation const> owner,
                 std::weak_ptr<Parametric const> parent) override;

  void setCaretLocationFilename(std::string const& name) override;
  void setCursorActionFilename(std::string const& name) override;
  void setCursorImagePathFilename(std::string const& name) override;
  void setCursorLocationFilename(std::string const& name) override;
  void setRecordedCursorOpacityFilename(std::string const& name) override;
  void setDirtyRectsFilename(std::string const& name) override;
  void setKeyboardActionFilename(std::string const& name) override;
  void setRecordingRegionFilename(std::string const& name) override;
  void setTopmostWindowCoordinatesFilename(std::string const& name) override;
  void setSlideTitlesFilename(std::string const& name) override;
  void setSlideTextsFilename(std::string const& name) override;
  void setSlideCommentsFilename(std::string const& name) override;

  std::string const& caretLocationFilename() const override;
  std::string const& cursorActionFilename() const override;
  std::string const& cursorImagePathFilename() const override;
  std::string const& cursorLocationFilename() const override;
  std::string const& recordedCursorOpacityFilename() const override;
  std::string const& dirtyRectsFilename() const override;
  std::string const& keyboardActionFilename() const override;
  std::string const& recordingRegionFilename() const override;
  std::string const& topmostWindowCoordinatesFilename() const override;
  std::string const& slideTitlesFilename() const override;
  std::string const& slideTextsFilename() const override;
  std::string const& slideCommentsFilename() const override;

  void replaceInFilenames(std::string const& search, std::string const& replacement) override;

  bool hasCaretLocation() const override;
  bool hasCursorAction() const override;
  bool hasCursorImagePath() const override;
  bool hasCursorLocation() const override;
  bool hasRecordedCursorOpacity() const override;
  bool hasDirtyRects() const override;
  bool hasKeyboardAction() const override;
  bool hasRecordingRegion() const override;
  bool hasTopmostWindowCoordinates() const override;
  bool hasSlideTitles() const override;
  bool hasSlideTexts() const override;
  bool hasSlideComments() const override;

  std::shared_ptr<Parameter<Rect<float>>> caretLocation() const override;
  std::shared_ptr<Parameter<int>> cursorAction() const override;
  std::shared_ptr<Parameter<std::string>> cursorImagePath() const override;
  std::shared_ptr<Parameter<Point>> cursorLocation() const override;
  std::shared_ptr<Parameter<double>> recordedCursorOpacity() const override;
  std::shared_ptr<Parameter<std::list<Rect<float>>>> dirtyRects() const override;
  std::shared_ptr<Parameter<KeystrokeData>> keyboardAction() const override;
  std::shared_ptr<Parameter<Rect<float>>> recordingRegion() const override;
  std::shared_ptr<Parameter<Rect<float>>> topmostWindowCoordinates() const override;
  std::shared_ptr<Parameter<std::string>> slideTitles() const override;
  std::shared_ptr<Parameter<std::string>> slideTexts() const override;
  std::shared_ptr<Parameter<std::string>> slideComments() const override;
  std::shared_ptr<Parameter<int>> recordingScaleFactor() const override;

  bool hasRequiredFilenames() const override;
  void setRecordingSize(int width, int height) override;
  void setupSharedClone(std::shared_ptr<ScreenMetaData> clone) const override;

  // A copy pointing to the same project, owner, parent and edit rate, with the same file names
  // and recording size and its own clone of every loaded stream but recordingScaleFactor,
  // which it loads again on first use. Takes the read lock and the guard of this object.
  ScreenMetaDataImpl* clone() const override;

  // ---- Parametric: streams 1 to 12 whose file is present, in stream order, each loaded on
  // first listing; recordingScaleFactor is never listed. The list holds the project's read
  // lock while it lives, and the loads run under it. Throws as the presence checks.
  int numParameters() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // The parent's conversions of the same name; `clippingFromGlobalToParametricTime` is the
  // parent's plain `fromGlobalToParametricTime`. Throw `OrvantaException`
  // "ScreenMetaDataImpl: parentParametric is NULL" when the parent is gone or was never given.
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  // 1.
  SafeRational rationalScalar() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  friend class ScreenMetaData;

  // The streams in stream order; the first twelve are also the indices of the file names.
  enum Stream : std::size_t {
    kCaretLocation,
    kCursorAction,
    kCursorImagePath,
    kCursorLocation,
    kRecordedCursorOpacity,
    kDirtyRects,
    kKeyboardAction,
    kRecordingRegion,
    kTopmostWindowCoordinates,
    kSlideTitles,
    kSlideTexts,
    kSlideComments,
    kRecordingScaleFactor,
  };
  static constexpr std::size_t kNamedStreams = kRecordingScaleFactor;
  static constexpr std::size_t kStreams = kRecordingScaleFactor + 1;

  // How a stream is loaded: the loader operation for its value type.
  template <typename T>
  using LoadOperation = std::shared_ptr<Parameter<T>> (ScreenMetaDataLoader::*)(
      std::string const&, std::string const&, std::weak_ptr<ThreadSafe const>,
      std::weak_ptr<ProjectEditRate const>);

  ScreenMetaDataImpl(std::weak_ptr<ThreadSafe const> projectMutex,
                     std::weak_ptr<FileRepresentation const> owner,
                     std::weak_ptr<ProjectEditRate const> editRate,
                     std::weak_ptr<Parametric const> parent);
  // Takes no lock of its own: `clone` holds the read lock and the other's guard.
  ScreenMetaDataImpl(ScreenMetaDataImpl const& other);

  // The stream `stream`, loaded from `fileName` on first use by the general rule.
  template <typename T>
  std::shared_ptr<Parameter<T>> loadedStream(Stream stream, std::string const& fileName,
                                             LoadOperation<T> load) const;
  // Assigns a reloading stream's file name and refills the stream when it is loaded.
  template <typename T>
  void setReloadingFilename(Stream stream, std::string const& name, LoadOperation<T> load);
  // Loads `fileName` for `stream` under the standard-exception handler: the loaded parameter,
  // or null after reporting the failure on standard error. Runs under the guard.
  template <typename T>
  std::shared_ptr<Parameter<T>> tryLoad(ScreenMetaDataLoader& loader, Stream stream,
                                        std::string const& fileName, LoadOperation<T> load) const;
  // A new empty step parameter named after `stream`.
  template <typename T>
  std::shared_ptr<Parameter<T>> emptyParameter(Stream stream) const;
  // The cached parameter of `stream` with its value type; runs under the guard.
  template <typename T>
  std::shared_ptr<Parameter<T>> cached(Stream stream) const;
  // Copies the clone of each loaded stream of `other` but recordingScaleFactor.
  template <typename T>
  void cloneStream(ScreenMetaDataImpl const& other, Stream stream);

  // The installed loader; throws when there is none.
  static ScreenMetaDataLoader& requiredLoader();
  // The presence check of one of the first twelve streams.
  bool hasStream(Stream stream) const;
  // The path of the stream file `name`: an absolute name unchanged; a relative one's last
  // element in the folder of the owner's container file (the container itself when it is an
  // existing folder). Throws `DanglingWeakPtrException<FileRepresentation const>` when the
  // owner is gone or was never given.
  std::string resolveFilename(std::string const& name) const;
  // The live parent, or the "parentParametric is NULL" exception.
  std::shared_ptr<Parametric const> parent() const;

  detail::PartLock lock_;
  std::weak_ptr<FileRepresentation const> owner_;
  std::weak_ptr<Parametric const> parent_;
  std::array<std::string, kNamedStreams> fileNames_;
  // Each holds a Parameter<T> of its stream's value type, or nothing while unloaded. Filled
  // and replaced under `guard_`.
  mutable std::array<std::shared_ptr<ParameterInterface>, kStreams> cache_;
  std::weak_ptr<ProjectEditRate const> editRate_;
  int recordingWidth_ = 0;
  int recordingHeight_ = 0;
  mutable std::mutex guard_;
};

}  // namespace Orvanta
