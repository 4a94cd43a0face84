/*
 * Answers screen stream loads from an in-memory table of paths. The typed load methods all forward
 * to one template, which logs the request, looks up the maker stored for the path and runs it to
 * build a fresh parameter of the asked value type. One mutex guards the table and both logs, so
 * files can be added or removed while other threads load. The scoped class at the end hands a
 * loader to `ScreenMetaData` and clears it afterwards.
 */
#include "support/media/FakeScreenMetaDataLoader.h"

#include <stdexcept>

#include "orvanta/media/screen/ScreenMetaData.h"

namespace Orvanta::testing {

void FakeScreenMetaDataLoader::addUnreadableFile(std::string const& path) {
  std::lock_guard const guard(mutex_);
  // The maker keeps its own copy of the path because it runs long after this call. Nothing is
  // thrown until a load runs it, and until then `fileExists` answers true for the path.
  files_[path] = [path](std::string const&, ProjectMutex) -> std::shared_ptr<ParameterInterface> {
    throw std::runtime_error("unreadable " + path);
  };
}

void FakeScreenMetaDataLoader::removeFile(std::string const& path) {
  std::lock_guard const guard(mutex_);
  files_.erase(path);
}

std::vector<std::string> FakeScreenMetaDataLoader::loads() const {
  std::lock_guard const guard(mutex_);
  return loads_;
}

std::vector<std::string> FakeScreenMetaDataLoader::existenceQueries() const {
  std::lock_guard const guard(mutex_);
  return existenceQueries_;
}

template <typename T>
std::shared_ptr<Parameter<T>> FakeScreenMetaDataLoader::load(std::string const& path,
                                                             std::string const& name,
                                                             ProjectMutex const& projectMutex) {
  Maker maker;
  {
    std::lock_guard const guard(mutex_);
    // Logged before the lookup, so loads that fail are recorded too: asking for "caret" in a
    // missing "/a.dat" still adds "caret /a.dat".
    loads_.push_back(name + " " + path);
    auto const file = files_.find(path);
    if (file == files_.end()) {
      throw std::runtime_error("no file " + path);
    }
    // The maker is copied so that it can run after the lock is released; a concurrent `removeFile`
    // then can't destroy it in the middle of a call.
    maker = file->second;
  }
  // The cast yields null when the file was added with another value type, for example an `int`
  // file loaded as `Point`. An unreadable file throws from the maker itself, before the cast.
  auto parameter = std::dynamic_pointer_cast<Parameter<T>>(maker(name, projectMutex));
  if (!parameter) {
    throw std::runtime_error("another kind of stream in " + path);
  }
  return parameter;
}

std::shared_ptr<Parameter<Rect<float>>> FakeScreenMetaDataLoader::loadRectParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<Rect<float>>(path, name, projectMutex);
}

std::shared_ptr<Parameter<Point>> FakeScreenMetaDataLoader::loadPointParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<Point>(path, name, projectMutex);
}

std::shared_ptr<Parameter<KeystrokeData>> FakeScreenMetaDataLoader::loadKeystrokeParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<KeystrokeData>(path, name, projectMutex);
}

std::shared_ptr<Parameter<int>> FakeScreenMetaDataLoader::loadIntParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<int>(path, name, projectMutex);
}

std::shared_ptr<Parameter<std::list<Rect<float>>>> FakeScreenMetaDataLoader::loadRectListParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<std::list<Rect<float>>>(path, name, projectMutex);
}

std::shared_ptr<Parameter<std::string>> FakeScreenMetaDataLoader::loadSlideTextParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<std::string>(path, name, projectMutex);
}

std::shared_ptr<Parameter<std::string>> FakeScreenMetaDataLoader::loadCursorImagePathParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<std::string>(path, name, projectMutex);
}

std::shared_ptr<Parameter<double>> FakeScreenMetaDataLoader::loadDoubleParameter(
    std::string const& path, std::string const& name, ProjectMutex projectMutex, EditRate) {
  return load<double>(path, name, projectMutex);
}

bool FakeScreenMetaDataLoader::fileExists(std::string const& path) {
  std::lock_guard const guard(mutex_);
  existenceQueries_.push_back(path);
  return files_.contains(path);
}

ScopedScreenMetaDataLoader::ScopedScreenMetaDataLoader(ScreenMetaDataLoader* loader) {
  ScreenMetaData::setLazyLoader(loader);
}

ScopedScreenMetaDataLoader::~ScopedScreenMetaDataLoader() {
  // Sets null instead of an earlier loader, so an inner scope that ends leaves the outer one
  // without its loader.
  ScreenMetaData::setLazyLoader(nullptr);
}

}  // namespace Orvanta::testing
