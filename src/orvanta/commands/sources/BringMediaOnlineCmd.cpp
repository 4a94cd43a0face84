/*
 * Sends execute and undo as two opposite member calls through one helper, which first checks that
 * the project still exists.
 */
#include "orvanta/commands/sources/BringMediaOnlineCmd.h"

#include <utility>

#include "orvanta/project/Project.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

BringMediaOnlineCmd::BringMediaOnlineCmd(std::weak_ptr<Project> project,
                                         std::shared_ptr<Source const> source)
    : project_(std::move(project)), source_(std::move(source)) {}

bool BringMediaOnlineCmd::execute(CommandHandler* /*handler*/) {
  return onProject(&Project::bringSourceOnline);
}

bool BringMediaOnlineCmd::unexecute(CommandHandler* /*handler*/) {
  return onProject(&Project::dropSourceOffline);
}

// The qualified call skips virtual dispatch, so redo runs this very step even if a derived class
// overrides `execute`.
bool BringMediaOnlineCmd::reexecute(CommandHandler* handler) {
  return BringMediaOnlineCmd::execute(handler);
}

bool BringMediaOnlineCmd::onProject(SourceStep step) const {
  // The locked pointer keeps the project alive until the step returns.
  std::shared_ptr<Project> const project = project_.lock();
  if (project == nullptr) {
    return false;
  }
  (project.get()->*step)(source_);
  return true;
}

}  // namespace Orvanta
