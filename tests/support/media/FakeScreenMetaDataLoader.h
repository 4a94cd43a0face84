#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/media/screen/ScreenMetaDataLoader.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta::testing {

// A stand-in for the host's stream loader: a table of "files" by path, each a list of
// keyframes (integer time, value) of one value type, or unreadable. Loading a file makes a new
// step parameter with those keyframes, named and bound as asked; loading a missing or
// unreadable file, or one of another value type, throws `std::runtime_error`. Every call is
// recorded, so a test can tell what was loaded and how often. Safe to call from many threads.
//
//   FakeScreenMetaDataLoader loader;
//   loader.addFile<Point>("/rec/cursorlocation.dat", {{0, Point(1, 2, 0)}});
//   ScopedScreenMetaDataLoader installed(&loader);
class FakeScreenMetaDataLoader : public ScreenMetaDataLoader {
 public:
  template <typename T>
  void addFile(std::string const& path, std::vector<std::pair<long long, T>> keyFrames) {
    std::lock_guard const guard(mutex_);
    files_[path] = [keyFrames](std::string const& name, ProjectMutex projectMutex) {
      auto parameter = std::make_shared<LeftParameter<T>>(projectMutex, name, nullptr);
      for (auto const& [time, value] : keyFrames) {
        parameter->setKeyFrame(RationalTime(time), value, RationalTime(0));
      }
      return std::shared_ptr<ParameterInterface>(parameter);
    };
  }
  // A file that exists but whose load throws `std::runtime_error` "unreadable <path>".
  void addUnreadableFile(std::string const& path);
  void removeFile(std::string const& path);

  // "<name> <path>" for every load, in order.
  std::vector<std::string> loads() const;
  // The paths asked about by `fileExists`, in order.
  std::vector<std::string> existenceQueries() const;

  std::shared_ptr<Parameter<Rect<float>>> loadRectParameter(std::string const& path,
                                                            std::string const& name,
                                                            ProjectMutex projectMutex,
                                                            EditRate editRate) override;
  std::shared_ptr<Parameter<Point>> loadPointParameter(std::string const& path,
                                                       std::string const& name,
                                                       ProjectMutex projectMutex,
                                                       EditRate editRate) override;
  std::shared_ptr<Parameter<KeystrokeData>> loadKeystrokeParameter(std::string const& path,
                                                                   std::string const& name,
                                                                   ProjectMutex projectMutex,
                                                                   EditRate editRate) override;
  std::shared_ptr<Parameter<int>> loadIntParameter(std::string const& path, std::string const& name,
                                                   ProjectMutex projectMutex,
                                                   EditRate editRate) override;
  std::shared_ptr<Parameter<std::list<Rect<float>>>> loadRectListParameter(
      std::string const& path, std::string const& name, ProjectMutex projectMutex,
      EditRate editRate) override;
  std::shared_ptr<Parameter<std::string>> loadSlideTextParameter(std::string const& path,
                                                                 std::string const& name,
                                                                 ProjectMutex projectMutex,
                                                                 EditRate editRate) override;
  std::shared_ptr<Parameter<std::string>> loadCursorImagePathParameter(std::string const& path,
                                                                       std::string const& name,
                                                                       ProjectMutex projectMutex,
                                                                       EditRate editRate) override;
  std::shared_ptr<Parameter<double>> loadDoubleParameter(std::string const& path,
                                                         std::string const& name,
                                                         ProjectMutex projectMutex,
                                                         EditRate editRate) override;
  bool fileExists(std::string const& path) override;

 private:
  using Maker =
      std::function<std::shared_ptr<ParameterInterface>(std::string const&, ProjectMutex)>;

  template <typename T>
  std::shared_ptr<Parameter<T>> load(std::string const& path, std::string const& name,
                                     ProjectMutex const& projectMutex);

  mutable std::mutex mutex_;
  std::map<std::string, Maker> files_;
  std::vector<std::string> loads_;
  std::vector<std::string> existenceQueries_;
};

// Installs a loader for its lifetime and uninstalls it afterwards.
class ScopedScreenMetaDataLoader {
 public:
  explicit ScopedScreenMetaDataLoader(ScreenMetaDataLoader* loader);
  ~ScopedScreenMetaDataLoader();
  ScopedScreenMetaDataLoader(ScopedScreenMetaDataLoader const&) = delete;
  ScopedScreenMetaDataLoader& operator=(ScopedScreenMetaDataLoader const&) = delete;
};

}  // namespace Orvanta::testing
