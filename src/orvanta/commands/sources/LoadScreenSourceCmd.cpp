/*
 * Loads a file through a kept `LoadSourceCmd`, then sets one shared metadata object on the
 * source's video files as separate attribute edits. The files are collected and checked as a whole
 * before the first edit, so an unsuitable media stops the run while only the load has to be taken
 * back.
 */
#include "orvanta/commands/sources/LoadScreenSourceCmd.h"

#include <utility>
#include <vector>

#include "orvanta/commands/nodes/SetAttributeValueCmd.h"
#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/media/kinds/VMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/project/Source.h"

namespace Orvanta {
namespace {

// The video files of `source` that take a recording's metadata, in the source's order; throws
// for any other visual media. The iterators (and their read locks) end before anything runs.
std::vector<std::shared_ptr<VMFile const>> recordedVideoFiles(Source const& source) {
  std::vector<std::shared_ptr<VMFile const>> files;
  for (auto it = source.mediaBegin<VisualMedia const>(),
            last = source.mediaEnd<VisualMedia const>();
       it != last; ++it) {
    std::shared_ptr<VisualMedia const> const media = *it;
    if (media == nullptr) {
      continue;
    }
    detail::MediaKindRow const* const row = detail::mediaKindRowOf(*media);
    auto file = std::dynamic_pointer_cast<VMFile const>(media);
    // A kind without a table row, a row not marked for screen recordings and a media that is not a
    // `VMFile` each refuse the whole source, whereas a null entry is merely skipped.
    if (row == nullptr || !row->screenRecording || file == nullptr) {
      throw OrvantaException("trying to LoadScreenSource with an invalid file");
    }
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace

LoadScreenSourceCmd::LoadScreenSourceCmd(std::string const& path,
                                         std::shared_ptr<ScreenMetaData> metaData)
    : LoadScreenSourceCmd(LoadSourceCmd::create(path), std::move(metaData)) {}

LoadScreenSourceCmd::LoadScreenSourceCmd(std::shared_ptr<LoadSourceCmd> load,
                                         std::shared_ptr<ScreenMetaData> metaData)
    : load_(std::move(load)), metaData_(std::move(metaData)) {}

std::shared_ptr<Source const> LoadScreenSourceCmd::source() const {
  return load_->source();
}

std::string LoadScreenSourceCmd::description() const {
  return "LoadScreenSourceCmd";
}

void LoadScreenSourceCmd::executeCommands(CommandHandler const* /*handler*/) {
  if (metaData_ == nullptr) {
    throw OrvantaException("attempting to use a null screen metadata");
  }
  // The load has to run first, since a load by path knows no source until it has executed.
  MultiCommand::execute(load_);
  std::shared_ptr<Source const> const loaded = load_->source();
  std::shared_ptr<ScreenMetaData const> const value = metaData_;
  // The list is built once, before the loop body runs; a source without visual media gives an
  // empty one, and the command then only loads.
  for (auto const& file : recordedVideoFiles(*loaded)) {
    // Created before the owners are set, so a failure here leaves the metadata's owners as they
    // were for this file.
    auto attach = SetAttributeValueCmd<std::shared_ptr<ScreenMetaData const>>::create(
        file->screenMetaData(), value);
    // For files A and B the owners are set to A, then B, each time just ahead of that file's own
    // edit.
    metaData_->setOwners(std::weak_ptr<FileRepresentation const>(file),
                         std::weak_ptr<Parametric const>(file));
    MultiCommand::execute(std::move(attach));
  }
}

}  // namespace Orvanta
