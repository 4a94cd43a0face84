#pragma once

#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

// Loads a list of media files as one composite: on its first `execute` it runs one
// `LoadSourceCmd` per path, in the order given, through its own history. A path whose load
// throws (any standard exception) is appended to the failed paths and the next path is tried;
// the composite still succeeds, also when every path failed or the list is empty. Undo unloads
// what was loaded, newest first; redo loads the same sources again. Failed paths are not tried
// again. Made by `create(paths)`.
//
// Written as `<LoadSourcesCmd id="1"  />`: the sub-commands are not written.
class ORVANTA_EXPORT LoadSourcesCmd
    : public CommandBase<LoadSourcesCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "LoadSourcesCmd";

  explicit LoadSourcesCmd(std::vector<std::string> const& paths);

  // The paths whose load failed, in the order of the failures.
  std::vector<std::string> failedPaths() const { return failedPaths_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::vector<std::string> paths_;
  std::vector<std::string> failedPaths_;
};

}  // namespace Orvanta
