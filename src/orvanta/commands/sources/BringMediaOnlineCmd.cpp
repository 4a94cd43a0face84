#include "orvanta/commands/sources/BringMediaOnlineCmd.h"

#include <utility>

#include "orvanta/project/Project.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

BringMediaOnlineCmd::BringMediaOnlineCmd(std::weak_ptr<Project> project,
                                         std::shared_ptr<Source const> source)
    : project_(std::move(project)), source_(std::move(source)) {}

bool BringMediaOnlineCmd::execute(CommandHandler* /*handler*/) {
  std::shared_ptr<Project> const project = project_.lock();
  if (project == nullptr) {
    return false;
  }
  project->bringSourceOnline(source_);
  return true;
}

bool BringMediaOnlineCmd::unexecute(CommandHandler* /*handler*/) {
  std::shared_ptr<Project> const project = project_.lock();
  if (project == nullptr) {
    return false;
  }
  project->dropSourceOffline(source_);
  return true;
}

bool BringMediaOnlineCmd::reexecute(CommandHandler* handler) {
  return BringMediaOnlineCmd::execute(handler);
}

}  // namespace Orvanta
