/*
 * Serves the metadata streams of one recording as parameters, loading each from its data file on
 * first request and caching it. Most accessors hand their stream, file name and a loader operation
 * to `loadedStream`, which returns the cached parameter or goes through `tryLoad` and falls back
 * to an empty parameter. `recordingScaleFactor` and `recordingRegion` do this themselves because
 * they supply default values. Accessors take the project's read lock first and `guard_` second,
 * and code added here must keep that order. Some file-name setters refill an already loaded
 * parameter in place, so those who hold it see the new data.
 */
#include "orvanta/media/screen/ScreenMetaDataImpl.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/PathUtil.h"
#include "orvanta/media/core/FileRepresentation.h"
#include "orvanta/media/screen/ScreenMetaDataFilenameSetter.h"
#include "orvanta/media/screen/ScreenMetaDataLoader.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {
namespace {

// The parameter names, in stream order.
constexpr std::array<char const*, 13> kStreamNames = {
    "caretLocation",
    "cursorAction",
    "cursorImagePath",
    "cursorLocation",
    "recordedCursorOpacity",
    "dirtyRects",
    "keyboardAction",
    "recordingRegion",
    "topmostWindowCoordinates",
    "slideTitles",
    "slideTexts",
    "slideComments",
    "recordingScaleFactor",
};

// A relative name, so `resolveFilename` puts it in the folder of the owner's container, and
// loading it needs a live owner.
constexpr char const* kRecordingScaleFactorFile = "recordingScaleFactor.dat";

}  // namespace

// The base class is initialised before the members and has by then moved from the argument
// `projectMutex`. `lock_` therefore calls the accessor, and `this->` is needed because the
// argument hides it.
ScreenMetaDataImpl::ScreenMetaDataImpl(std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::weak_ptr<FileRepresentation const> owner,
                                       std::weak_ptr<ProjectEditRate const> editRate,
                                       std::weak_ptr<Parametric const> parent)
    : ProjectBound(std::move(projectMutex)),
      lock_(this->projectMutex()),
      owner_(std::move(owner)),
      parent_(std::move(parent)),
      editRate_(std::move(editRate)) {}

// Expects the caller to hold the project's read lock and `other`'s guard, as `clone` does, because
// the streams are read from `other`'s cache without locking. `guard_` is not copied: the new
// object starts with its own. Owner, parent and edit rate are weak pointers, so the copy refers to
// the same objects as the original and keeps none of them alive.
ScreenMetaDataImpl::ScreenMetaDataImpl(ScreenMetaDataImpl const& other)
    : ProjectParametric(other),
      ProjectBound(other),
      lock_(other.lock_),
      owner_(other.owner_),
      parent_(other.parent_),
      fileNames_(other.fileNames_),
      editRate_(other.editRate_),
      recordingWidth_(other.recordingWidth_),
      recordingHeight_(other.recordingHeight_) {
  // The type given for each stream must be the one its accessor uses, since the cache itself does
  // not check it.
  cloneStream<Rect<float>>(other, kCaretLocation);
  cloneStream<int>(other, kCursorAction);
  cloneStream<std::string>(other, kCursorImagePath);
  cloneStream<Point>(other, kCursorLocation);
  cloneStream<double>(other, kRecordedCursorOpacity);
  cloneStream<std::list<Rect<float>>>(other, kDirtyRects);
  cloneStream<KeystrokeData>(other, kKeyboardAction);
  cloneStream<Rect<float>>(other, kRecordingRegion);
  cloneStream<Rect<float>>(other, kTopmostWindowCoordinates);
  cloneStream<std::string>(other, kSlideTitles);
  cloneStream<std::string>(other, kSlideTexts);
  cloneStream<std::string>(other, kSlideComments);
}

ScreenMetaDataImpl::~ScreenMetaDataImpl() = default;

// Both locks are held for the whole copy, so no accessor can fill a stream of this object halfway
// through it.
ScreenMetaDataImpl* ScreenMetaDataImpl::clone() const {
  ProjectReadLock lock(projectMutex());
  std::lock_guard const guard(guard_);
  return new ScreenMetaDataImpl(*this);
}

// Copies a stream only when `other` has loaded it. Otherwise the entry stays null, and the copy
// loads the stream itself on first use, from its own file name.
template <typename T>
void ScreenMetaDataImpl::cloneStream(ScreenMetaDataImpl const& other, Stream stream) {
  if (std::shared_ptr<Parameter<T>> const parameter = other.cached<T>(stream)) {
    cache_[stream] = sharedClone(parameter);
  }
}

// The copy constructor has already done all the work.
void ScreenMetaDataImpl::setupSharedClone(std::shared_ptr<ScreenMetaData>) const {}

ReadWriteMutex* ScreenMetaDataImpl::mutex() const {
  return lock_.get(projectMutex());
}

// ---- File names -------------------------------------------------------------------------------

void ScreenMetaDataImpl::setFilename(std::string const& path) {
  // The setter is expected to call back one of the file-name setters below, so this call may also
  // reload a stream.
  filenameSetter()->setFilename(*this, path);
}

void ScreenMetaDataImpl::setOwners(std::weak_ptr<FileRepresentation const> owner,
                                   std::weak_ptr<Parametric const> parent) {
  // Parameters already cached stay as they are. The new owner counts for the next name that is
  // resolved, the new parent for the next time conversion.
  owner_ = std::move(owner);
  parent_ = std::move(parent);
}

void ScreenMetaDataImpl::setCaretLocationFilename(std::string const& name) {
  // Does not touch the cache: if the stream was loaded before, `caretLocation` goes on returning
  // the parameter made from the earlier name.
  fileNames_[kCaretLocation] = name;
}

// The value type and loader operation here must match those in the `cursorAction` accessor, or a
// reload would read the file differently from the first load. The same holds for the other setters
// that reload.
void ScreenMetaDataImpl::setCursorActionFilename(std::string const& name) {
  setReloadingFilename<int>(kCursorAction, name, &ScreenMetaDataLoader::loadIntParameter);
}

// Although the values are text, this stream has a loader operation of its own; the slide streams
// share `loadSlideTextParameter`.
void ScreenMetaDataImpl::setCursorImagePathFilename(std::string const& name) {
  setReloadingFilename<std::string>(kCursorImagePath, name,
                                    &ScreenMetaDataLoader::loadCursorImagePathParameter);
}

void ScreenMetaDataImpl::setCursorLocationFilename(std::string const& name) {
  setReloadingFilename<Point>(kCursorLocation, name, &ScreenMetaDataLoader::loadPointParameter);
}

void ScreenMetaDataImpl::setRecordedCursorOpacityFilename(std::string const& name) {
  setReloadingFilename<double>(kRecordedCursorOpacity, name,
                               &ScreenMetaDataLoader::loadDoubleParameter);
}

void ScreenMetaDataImpl::setDirtyRectsFilename(std::string const& name) {
  setReloadingFilename<std::list<Rect<float>>>(kDirtyRects, name,
                                               &ScreenMetaDataLoader::loadRectListParameter);
}

void ScreenMetaDataImpl::setKeyboardActionFilename(std::string const& name) {
  fileNames_[kKeyboardAction] = name;
}

void ScreenMetaDataImpl::setRecordingRegionFilename(std::string const& name) {
  fileNames_[kRecordingRegion] = name;
}

void ScreenMetaDataImpl::setTopmostWindowCoordinatesFilename(std::string const& name) {
  setReloadingFilename<Rect<float>>(kTopmostWindowCoordinates, name,
                                    &ScreenMetaDataLoader::loadRectParameter);
}

void ScreenMetaDataImpl::setSlideTitlesFilename(std::string const& name) {
  fileNames_[kSlideTitles] = name;
}

void ScreenMetaDataImpl::setSlideTextsFilename(std::string const& name) {
  fileNames_[kSlideTexts] = name;
}

void ScreenMetaDataImpl::setSlideCommentsFilename(std::string const& name) {
  fileNames_[kSlideComments] = name;
}

std::string const& ScreenMetaDataImpl::caretLocationFilename() const {
  return fileNames_[kCaretLocation];
}

std::string const& ScreenMetaDataImpl::cursorActionFilename() const {
  return fileNames_[kCursorAction];
}

std::string const& ScreenMetaDataImpl::cursorImagePathFilename() const {
  return fileNames_[kCursorImagePath];
}

std::string const& ScreenMetaDataImpl::cursorLocationFilename() const {
  return fileNames_[kCursorLocation];
}

std::string const& ScreenMetaDataImpl::recordedCursorOpacityFilename() const {
  return fileNames_[kRecordedCursorOpacity];
}

std::string const& ScreenMetaDataImpl::dirtyRectsFilename() const {
  return fileNames_[kDirtyRects];
}

std::string const& ScreenMetaDataImpl::keyboardActionFilename() const {
  return fileNames_[kKeyboardAction];
}

std::string const& ScreenMetaDataImpl::recordingRegionFilename() const {
  return fileNames_[kRecordingRegion];
}

std::string const& ScreenMetaDataImpl::topmostWindowCoordinatesFilename() const {
  return fileNames_[kTopmostWindowCoordinates];
}

std::string const& ScreenMetaDataImpl::slideTitlesFilename() const {
  return fileNames_[kSlideTitles];
}

std::string const& ScreenMetaDataImpl::slideTextsFilename() const {
  return fileNames_[kSlideTexts];
}

std::string const& ScreenMetaDataImpl::slideCommentsFilename() const {
  return fileNames_[kSlideComments];
}

void ScreenMetaDataImpl::replaceInFilenames(std::string const& search,
                                            std::string const& replacement) {
  // An empty search text is found at every position, so the loop below would never end.
  if (search.empty()) {
    return;
  }
  for (std::string& name : fileNames_) {
    if (name.empty() || PathUtil::isBareName(name)) {
      continue;
    }
    // The search goes on behind the inserted text, which also guarantees an end when `replacement`
    // contains `search`. Replacing "a" by "aa" in "/a/b" matches at 1, gives "/aa/b" and continues
    // at 1 + 2 = 3, where nothing more is found. Continuing at 1 would match the inserted text
    // again and again.
    for (std::size_t at = name.find(search); at != std::string::npos;
         at = name.find(search, at + replacement.size())) {
      name.replace(at, search.size(), replacement);
    }
  }
}

// Looks at the stored names alone, so unlike the presence tests it needs neither a loader nor an
// owner.
bool ScreenMetaDataImpl::hasRequiredFilenames() const {
  for (Stream const stream :
       {kTopmostWindowCoordinates, kCursorLocation, kCursorAction, kCursorImagePath, kDirtyRects}) {
    if (fileNames_[stream].empty()) {
      return false;
    }
  }
  return true;
}

// The size is used when `recordingRegion` builds its default. Once that stream is cached, a new
// size no longer changes it.
void ScreenMetaDataImpl::setRecordingSize(int width, int height) {
  recordingWidth_ = width;
  recordingHeight_ = height;
}

// ---- Presence ---------------------------------------------------------------------------------

ScreenMetaDataLoader& ScreenMetaDataImpl::requiredLoader() {
  // Read from the slot once, so that one operation uses the same loader throughout even if another
  // is installed meanwhile. The reference carries no ownership: the host must keep the loader
  // alive while it is in use.
  ScreenMetaDataLoader* const loader = lazyLoader();
  if (loader == nullptr) {
    throw OrvantaException("attempting to lazy load screen meta data without a loader.");
  }
  return *loader;
}

// Turns a stored name into the path to open. With the container file "/rec/demo.mov", the name
// "old/cursor.dat" becomes "/rec/cursor.dat": the container is no directory, so its parent "/rec"
// is taken, and only the last element of the name is kept. If the container is itself a directory,
// the file is looked for directly inside it.
std::string ScreenMetaDataImpl::resolveFilename(std::string const& name) const {
  if (PathUtil::isAbsolutePath(name)) {
    return name;
  }
  std::shared_ptr<FileRepresentation const> const owner = owner_.lock();
  // Reached when the owner was never given or no longer exists. Absolute names have returned above
  // and need no owner.
  if (!owner) {
    throw DanglingWeakPtrException<FileRepresentation const>(owner_);
  }
  std::string folder = owner->containerFileName();
  std::error_code error;
  // The overload with an error code does not throw for a path that cannot be examined; it returns
  // false, so such a container is treated as a file and its parent folder is used.
  if (!std::filesystem::is_directory(std::filesystem::path(folder), error)) {
    folder = PathUtil::parentPath(folder);
  }
  return PathUtil::join(folder, PathUtil::lastElement(name));
}

// A relative name without a live owner makes this throw rather than return false, because
// `resolveFilename` is called here outside any handler.
bool ScreenMetaDataImpl::hasStream(Stream stream) const {
  ScreenMetaDataLoader& loader = requiredLoader();
  std::string const& name = fileNames_[stream];
  if (name.empty()) {
    return false;
  }
  return loader.fileExists(resolveFilename(name));
}

bool ScreenMetaDataImpl::hasCaretLocation() const {
  return hasStream(kCaretLocation);
}

bool ScreenMetaDataImpl::hasCursorAction() const {
  return hasStream(kCursorAction);
}

bool ScreenMetaDataImpl::hasCursorImagePath() const {
  return hasStream(kCursorImagePath);
}

bool ScreenMetaDataImpl::hasCursorLocation() const {
  return hasStream(kCursorLocation);
}

bool ScreenMetaDataImpl::hasRecordedCursorOpacity() const {
  return hasStream(kRecordedCursorOpacity);
}

bool ScreenMetaDataImpl::hasDirtyRects() const {
  return hasStream(kDirtyRects);
}

bool ScreenMetaDataImpl::hasKeyboardAction() const {
  return hasStream(kKeyboardAction);
}

bool ScreenMetaDataImpl::hasRecordingRegion() const {
  return hasStream(kRecordingRegion);
}

bool ScreenMetaDataImpl::hasTopmostWindowCoordinates() const {
  return hasStream(kTopmostWindowCoordinates);
}

bool ScreenMetaDataImpl::hasSlideTitles() const {
  return hasStream(kSlideTitles);
}

bool ScreenMetaDataImpl::hasSlideTexts() const {
  return hasStream(kSlideTexts);
}

bool ScreenMetaDataImpl::hasSlideComments() const {
  return hasStream(kSlideComments);
}

// ---- Loading ----------------------------------------------------------------------------------

template <typename T>
std::shared_ptr<Parameter<T>> ScreenMetaDataImpl::cached(Stream stream) const {
  // The cast is unchecked, so `T` must be the type the stream was stored with; another type is
  // undefined behaviour. Gives null for a stream not yet loaded. Takes no lock: the caller must
  // already hold the guard of the object that owns the cache.
  return std::static_pointer_cast<Parameter<T>>(cache_[stream]);
}

template <typename T>
std::shared_ptr<Parameter<T>> ScreenMetaDataImpl::emptyParameter(Stream stream) const {
  // Stands in for a stream that has no file or failed to load, under the same parameter name a
  // loaded one would get, so accessors need not return null.
  return std::make_shared<LeftParameter<T>>(projectMutex(), kStreamNames[stream], nullptr);
}

// Loads one stream and reports failure as null instead of an exception. A missing owner, a missing
// file, an exception from the loader and a null result all end in the handler, which logs the
// reason with the stream's name. Only exceptions derived from `std::exception` are turned into
// null; others pass through to the caller.
template <typename T>
std::shared_ptr<Parameter<T>> ScreenMetaDataImpl::tryLoad(ScreenMetaDataLoader& loader,
                                                          Stream stream,
                                                          std::string const& fileName,
                                                          LoadOperation<T> load) const {
  std::string const name = kStreamNames[stream];
  try {
    std::string const path = resolveFilename(fileName);
    if (!loader.fileExists(path)) {
      std::cout << "filename " << path << " doesn't exist" << std::endl;
      throw OrvantaException("ScreenMetaDataImpl: Trying to load an invalid file path");
    }
    std::shared_ptr<Parameter<T>> loaded = (loader.*load)(path, name, projectMutex(), editRate_);
    if (!loaded) {
      // Thrown to reach the handler below, so that a null result is logged like any other failure.
      throw OrvantaException("ScreenMetaDataImpl: the loader returned no parameter");
    }
    return loaded;
  } catch (std::exception const& failure) {
    std::cerr << failure.what() << ":" << name << std::endl;
    return nullptr;
  }
}

// Common path of the accessors without a default value. The loader is required before the cache is
// looked at, so even a stream that is already loaded cannot be read while no loader is installed.
template <typename T>
std::shared_ptr<Parameter<T>> ScreenMetaDataImpl::loadedStream(Stream stream,
                                                               std::string const& fileName,
                                                               LoadOperation<T> load) const {
  ScreenMetaDataLoader& loader = requiredLoader();
  ProjectReadLock lock(projectMutex());
  std::lock_guard const guard(guard_);
  // Tested under the guard: of two threads asking at once, the second waits and then finds the
  // parameter the first one stored.
  if (cache_[stream]) {
    return cached<T>(stream);
  }
  std::shared_ptr<Parameter<T>> parameter;
  if (!fileName.empty()) {
    parameter = tryLoad<T>(loader, stream, fileName, load);
  }
  // Covers both an empty name and a failed load.
  if (!parameter) {
    parameter = emptyParameter<T>(stream);
  }
  // The empty parameter is cached too, so a failed load is not tried again at each call. It stays
  // until a setter that reloads its stream replaces or refills it.
  cache_[stream] = parameter;
  return parameter;
}

// Stores the name and, if the stream is already loaded, brings its parameter up to date. The
// parameter object is kept when this succeeds, since callers may hold it from an earlier accessor
// call; putting a new one in the cache would leave them with the old data.
template <typename T>
void ScreenMetaDataImpl::setReloadingFilename(Stream stream, std::string const& name,
                                              LoadOperation<T> load) {
  fileNames_[stream] = name;
  {
    // The guard covers just this test. Returning here for a stream not yet loaded leaves the file
    // to the first accessor call and lets files be named before a loader is installed.
    std::lock_guard const guard(guard_);
    if (!cache_[stream]) {
      return;
    }
  }
  // Throws when no loader is installed; the new name is stored by then and the cached parameter is
  // unchanged.
  ScreenMetaDataLoader& loader = requiredLoader();
  ProjectReadLock lock(projectMutex());
  std::lock_guard const guard(guard_);
  std::shared_ptr<Parameter<T>> const target = cached<T>(stream);
  // The copy runs under the same handler as the load: a failure there replaces the stream.
  auto refill = [&]() -> std::shared_ptr<Parameter<T>> {
    // Loaded completely before `target` is touched, so a file that cannot be read leaves the key
    // frames of the old parameter intact for those who still hold it.
    std::shared_ptr<Parameter<T>> const loaded = tryLoad<T>(loader, stream, name, load);
    if (!loaded) {
      return nullptr;
    }
    try {
      std::shared_ptr<std::vector<RationalTime>> const stale = target->keyFrameTimes();
      // Old key frames must go first, because setting the new ones would not remove those at other
      // times. With old ones at 0 and 2 and new ones at 0 and 1, the one at 2 would otherwise
      // survive.
      for (RationalTime const time : *stale) {
        target->removeKeyFrame(time);
      }
      std::shared_ptr<std::vector<RationalTime>> const fresh = loaded->keyFrameTimes();
      for (RationalTime const time : *fresh) {
        // `as_const` selects the const overload, which gives read access to the key frame; its
        // value is then written into `target`.
        std::shared_ptr<KeyFrame<T> const> const keyFrame =
            std::as_const(*loaded).keyFrameAtTime(time);
        target->setKeyFrame(time, keyFrame->value(), RationalTime(0));
      }
    } catch (std::exception const& failure) {
      std::cerr << failure.what() << ":" << kStreamNames[stream] << std::endl;
      return nullptr;
    }
    return target;
  };
  // After a failure the cache gets a new empty parameter. Callers holding the previous one keep
  // it, and from here on it is no longer the stream's parameter.
  if (!refill()) {
    cache_[stream] = emptyParameter<T>(stream);
  }
}

std::shared_ptr<Parameter<Rect<float>>> ScreenMetaDataImpl::caretLocation() const {
  return loadedStream<Rect<float>>(kCaretLocation, fileNames_[kCaretLocation],
                                   &ScreenMetaDataLoader::loadRectParameter);
}

std::shared_ptr<Parameter<int>> ScreenMetaDataImpl::cursorAction() const {
  return loadedStream<int>(kCursorAction, fileNames_[kCursorAction],
                           &ScreenMetaDataLoader::loadIntParameter);
}

std::shared_ptr<Parameter<std::string>> ScreenMetaDataImpl::cursorImagePath() const {
  return loadedStream<std::string>(kCursorImagePath, fileNames_[kCursorImagePath],
                                   &ScreenMetaDataLoader::loadCursorImagePathParameter);
}

std::shared_ptr<Parameter<Point>> ScreenMetaDataImpl::cursorLocation() const {
  return loadedStream<Point>(kCursorLocation, fileNames_[kCursorLocation],
                             &ScreenMetaDataLoader::loadPointParameter);
}

std::shared_ptr<Parameter<double>> ScreenMetaDataImpl::recordedCursorOpacity() const {
  return loadedStream<double>(kRecordedCursorOpacity, fileNames_[kRecordedCursorOpacity],
                              &ScreenMetaDataLoader::loadDoubleParameter);
}

std::shared_ptr<Parameter<std::list<Rect<float>>>> ScreenMetaDataImpl::dirtyRects() const {
  return loadedStream<std::list<Rect<float>>>(kDirtyRects, fileNames_[kDirtyRects],
                                              &ScreenMetaDataLoader::loadRectListParameter);
}

std::shared_ptr<Parameter<KeystrokeData>> ScreenMetaDataImpl::keyboardAction() const {
  return loadedStream<KeystrokeData>(kKeyboardAction, fileNames_[kKeyboardAction],
                                     &ScreenMetaDataLoader::loadKeystrokeParameter);
}

std::shared_ptr<Parameter<Rect<float>>> ScreenMetaDataImpl::topmostWindowCoordinates() const {
  return loadedStream<Rect<float>>(kTopmostWindowCoordinates, fileNames_[kTopmostWindowCoordinates],
                                   &ScreenMetaDataLoader::loadRectParameter);
}

std::shared_ptr<Parameter<std::string>> ScreenMetaDataImpl::slideTitles() const {
  return loadedStream<std::string>(kSlideTitles, fileNames_[kSlideTitles],
                                   &ScreenMetaDataLoader::loadSlideTextParameter);
}

std::shared_ptr<Parameter<std::string>> ScreenMetaDataImpl::slideTexts() const {
  return loadedStream<std::string>(kSlideTexts, fileNames_[kSlideTexts],
                                   &ScreenMetaDataLoader::loadSlideTextParameter);
}

std::shared_ptr<Parameter<std::string>> ScreenMetaDataImpl::slideComments() const {
  return loadedStream<std::string>(kSlideComments, fileNames_[kSlideComments],
                                   &ScreenMetaDataLoader::loadSlideTextParameter);
}

// Follows `loadedStream` but adds a default before caching. The name is a constant, so there is no
// empty-name case: each first call tries the file.
std::shared_ptr<Parameter<int>> ScreenMetaDataImpl::recordingScaleFactor() const {
  ScreenMetaDataLoader& loader = requiredLoader();
  ProjectReadLock lock(projectMutex());
  std::lock_guard const guard(guard_);
  if (cache_[kRecordingScaleFactor]) {
    return cached<int>(kRecordingScaleFactor);
  }
  std::shared_ptr<Parameter<int>> parameter =
      tryLoad<int>(loader, kRecordingScaleFactor, kRecordingScaleFactorFile,
                   &ScreenMetaDataLoader::loadIntParameter);
  if (!parameter) {
    parameter = emptyParameter<int>(kRecordingScaleFactor);
  }
  // Given its default before anyone else can see it.
  if (parameter->numKeyFrames() == 0) {
    // Used when the file is missing, fails to load or holds no key frames: the parameter then has
    // the value 1 at time 0. A file with at least one key frame is left as loaded.
    parameter->setKeyFrame(RationalTime(0), 1, RationalTime(0));
  }
  cache_[kRecordingScaleFactor] = parameter;
  return parameter;
}

// Differs from the other streams in how it fails: the load does not go through `tryLoad`, so an
// exception from resolving the name or from the loader reaches the caller. Nothing is cached in
// that case, and the next call tries again.
std::shared_ptr<Parameter<Rect<float>>> ScreenMetaDataImpl::recordingRegion() const {
  ScreenMetaDataLoader& loader = requiredLoader();
  ProjectReadLock lock(projectMutex());
  std::lock_guard const guard(guard_);
  if (cache_[kRecordingRegion]) {
    return cached<Rect<float>>(kRecordingRegion);
  }
  std::string const& fileName = fileNames_[kRecordingRegion];
  if (!fileName.empty()) {
    std::string const path = resolveFilename(fileName);
    std::error_code error;
    // Asks the file system directly instead of the loader's `fileExists`. The error code keeps
    // this from throwing; a path that cannot be examined counts as missing and leads to the
    // default region.
    if (std::filesystem::exists(std::filesystem::path(path), error)) {
      std::shared_ptr<Parameter<Rect<float>>> loaded =
          loader.loadRectParameter(path, kStreamNames[kRecordingRegion], projectMutex(), editRate_);
      if (!loaded) {
        throw OrvantaException("ScreenMetaDataImpl: the loader returned no parameter");
      }
      cache_[kRecordingRegion] = loaded;
      return loaded;
    }
  }
  std::shared_ptr<Parameter<Rect<float>>> const region =
      emptyParameter<Rect<float>>(kRecordingRegion);
  // The default is one key frame at time 0 built from the recording size: after
  // `setRecordingSize(1920, 1080)` it holds `Rect<float>(0, 0, 1920, 1080)`. If no size was set by
  // then, the size in use is 0 by 0.
  region->setKeyFrame(RationalTime(0),
                      Rect<float>(0.0F, 0.0F, static_cast<float>(recordingWidth_),
                                  static_cast<float>(recordingHeight_)),
                      RationalTime(0));
  cache_[kRecordingRegion] = region;
  return region;
}

// ---- Parametric -------------------------------------------------------------------------------

std::unique_ptr<Parametric::ParameterVector> ScreenMetaDataImpl::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  // Takes the accessor as a callable so that it runs only for a present stream; passing its result
  // would load absent streams as well, as empty parameters.
  auto const add = [&](bool present, auto const& accessor) {
    if (present) {
      parameters->push_back(accessor());
    }
  };
  // The calls fix the order of the vector, which is the stream order with absent streams left out.
  // With only cursorAction and slideTitles present, they are at index 0 and 1. Each presence test
  // requires the loader, so the whole call throws without one. recordingScaleFactor has no
  // presence test and is not listed.
  add(hasCaretLocation(), [&] { return caretLocation(); });
  add(hasCursorAction(), [&] { return cursorAction(); });
  add(hasCursorImagePath(), [&] { return cursorImagePath(); });
  add(hasCursorLocation(), [&] { return cursorLocation(); });
  add(hasRecordedCursorOpacity(), [&] { return recordedCursorOpacity(); });
  add(hasDirtyRects(), [&] { return dirtyRects(); });
  add(hasKeyboardAction(), [&] { return keyboardAction(); });
  add(hasRecordingRegion(), [&] { return recordingRegion(); });
  add(hasTopmostWindowCoordinates(), [&] { return topmostWindowCoordinates(); });
  add(hasSlideTitles(), [&] { return slideTitles(); });
  add(hasSlideTexts(), [&] { return slideTexts(); });
  add(hasSlideComments(), [&] { return slideComments(); });
  return parameters;
}

int ScreenMetaDataImpl::numParameters() const {
  // Builds the whole vector to count it, so asking for the number loads the streams that are
  // present.
  return static_cast<int>(parameterVector()->size());
}

std::shared_ptr<Parametric const> ScreenMetaDataImpl::parent() const {
  // Locked on each call, and the returned shared pointer keeps the parent alive during the
  // conversion. The time conversions below go through here and so throw when the parent was never
  // set or is gone.
  std::shared_ptr<Parametric const> parent = parent_.lock();
  if (!parent) {
    throw OrvantaException("ScreenMetaDataImpl: parentParametric is NULL");
  }
  return parent;
}

RationalTime ScreenMetaDataImpl::toParameterTime(ParameterPointer const& parameter,
                                                 SafeRational time) const {
  return parent()->toParameterTime(parameter, time);
}

SafeRational ScreenMetaDataImpl::fromParameterTime(ParameterPointer const& parameter,
                                                   RationalTime time) const {
  return parent()->fromParameterTime(parameter, time);
}

SafeRational ScreenMetaDataImpl::fromGlobalToParametricTime(SafeRational time) const {
  return parent()->fromGlobalToParametricTime(time);
}

SafeRational ScreenMetaDataImpl::clippingFromGlobalToParametricTime(SafeRational time) const {
  // No range is applied here: the result equals that of `fromGlobalToParametricTime`.
  return fromGlobalToParametricTime(time);
}

SafeRational ScreenMetaDataImpl::rationalScalar() const {
  return SafeRational(1);
}

// ---- XML --------------------------------------------------------------------------------------

void ScreenMetaDataImpl::xmlName(XMLOptions& options) const {
  options.writeName("ScreenMetaData");
}

void ScreenMetaDataImpl::xmlAttributes(XMLOptions&) const {}

void ScreenMetaDataImpl::xmlBody(XMLOptions& options, int indentation) const {
  auto const line = [&](Stream stream) {
    XmlElement(options, indentation, "ParameterFile")
        .attribute("filename", options.modifyPath(fileNames_[stream]))
        .attribute("paramName", kStreamNames[stream]);
  };
  // These six are written even when their name is empty, so their elements are always present and
  // in this order.
  for (Stream const stream : {kTopmostWindowCoordinates, kCursorLocation, kCursorAction,
                              kCursorImagePath, kDirtyRects, kRecordingRegion}) {
    line(stream);
  }
  // These four are optional: a stream without a name leaves no element behind.
  for (Stream const stream : {kSlideTitles, kSlideTexts, kSlideComments, kKeyboardAction}) {
    if (!fileNames_[stream].empty()) {
      line(stream);
    }
  }
}

}  // namespace Orvanta
