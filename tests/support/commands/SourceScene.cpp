/*
 * Scripts a file's statistics under the very path its real file has in the temporary folder, so
 * that the path `addFile` returns can be given to `load`.
 */
#include "support/commands/SourceScene.h"

#include <utility>

namespace Orvanta::testing {

std::string SourceScene::addFile(std::string const& name, ScriptedStatsLoader::File file) {
  std::string const path = folder.touch(name);
  loader.setFile(path, std::move(file));
  return path;
}

std::shared_ptr<Source> SourceScene::load(std::string const& filename) {
  return Source::create(editRate, project, filename);
}

}  // namespace Orvanta::testing
