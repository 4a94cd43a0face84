#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class LoadSourceCmd;
class ScreenMetaData;
class Source;

// Loads a screen recording into the project's source bin and attaches the recording's metadata
// (prepared by the host) to every video media of the loaded source, as one composite: a
// `LoadSourceCmd` made with the command, then one `SetAttributeValueCmd` per video media
// setting its screen-metadata attribute, all through the composite's own history. Undo gives
// each media its former metadata back and unloads the source; redo repeats the same steps.
//
// The metadata object is shared by every video media; before each attachment it is told that
// media as its owner (`ScreenMetaData::setOwners`), so it ends with the last one's. That is no
// edit of the project: undo leaves it.
//
// Made by `create(path, metaData)`, which checks nothing. Running it with empty metadata is
// refused before the load, with `OrvantaException` "attempting to use a null screen metadata". A
// source with a visual media that is not a video file
// (a still, say) fails with `OrvantaException` "trying to LoadScreenSource with an invalid
// file", and the project is left as it was (the owners already set excepted).
//
// Written as `<LoadScreenSourceCmd id="1"  />`. A clone shares the load command and the
// metadata, with a history of its own.
class ORVANTA_EXPORT LoadScreenSourceCmd
    : public CommandBase<LoadScreenSourceCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "LoadScreenSourceCmd";

  LoadScreenSourceCmd(std::string const& path, std::shared_ptr<ScreenMetaData> metaData);

  // The loaded source; empty before the command first ran.
  std::shared_ptr<Source const> source() const;

  // "LoadScreenSourceCmd".
  std::string description() const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  LoadScreenSourceCmd(std::shared_ptr<LoadSourceCmd> load,
                      std::shared_ptr<ScreenMetaData> metaData);

  std::shared_ptr<LoadSourceCmd> load_;
  std::shared_ptr<ScreenMetaData> metaData_;
};

}  // namespace Orvanta
