/*
 * Runs one load per path and collects the failures.
 */
#include "orvanta/commands/sources/LoadSourcesCmd.h"

#include <exception>
#include <new>

#include "orvanta/commands/sources/LoadSourceCmd.h"

namespace Orvanta {

LoadSourcesCmd::LoadSourcesCmd(std::vector<std::string> const& paths) : paths_(paths) {}

void LoadSourcesCmd::executeCommands(CommandHandler const* /*handler*/) {
  // Works on a copy that is swapped in at the end, so running out of memory midway leaves
  // `failedPaths_` unchanged.
  std::vector<std::string> failed = failedPaths_;
  failed.reserve(failed.size() + paths_.size());
  for (auto const& path : paths_) {
    auto load = LoadSourceCmd::create(path);
    try {
      MultiCommand::execute(load);
    } catch (std::bad_alloc const&) {
      // Must be caught ahead of `std::exception`, its base, to avoid being listed as a failed
      // path.
      throw;
    } catch (std::exception const&) {
      failed.push_back(path);
    }
  }
  failedPaths_.swap(failed);
}

}  // namespace Orvanta
