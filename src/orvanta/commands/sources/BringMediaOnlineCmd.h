#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Project;
class Source;

// Brings a source of a project's source bin back online as an undoable step: `execute` (and so
// redo) asks the project's `bringSourceOnline`, which reads the source's file again; undo asks
// its `dropSourceOffline`. Made by `create(project, source)`; the project is held weakly, so a
// command in a history never keeps its project alive, and the handler the history passes is
// not used.
//
// When the project is gone, `execute`, `unexecute` and `reexecute` do nothing and answer false
// (a history does not record such an `execute`; an undo moves the command to the redo list all
// the same). Refusals pass, before any change: an empty source (`OrvantaException` "attempting
// to use a null source"), a file the source cannot take (`OrvantaException` "unable to bring
// source online.", the source staying offline).
//
// Written as `<BringMediaOnlineCmd id="1"  />`: neither the project nor the source.
//
// A copy is blank: no project, no source; it does nothing and answers false.
class ORVANTA_EXPORT BringMediaOnlineCmd
    : public CommandBase<BringMediaOnlineCmd, Command, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "BringMediaOnlineCmd";

  BringMediaOnlineCmd(std::weak_ptr<Project> project, std::shared_ptr<Source const> source);

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  BringMediaOnlineCmd() = default;

  // Calls `step` of the project with the source and answers true; answers false, doing nothing,
  // when the project is gone.
  using SourceStep = void (Project::*)(std::shared_ptr<Source const>);
  bool onProject(SourceStep step) const;

  std::weak_ptr<Project> project_;
  std::shared_ptr<Source const> source_;
};

}  // namespace Orvanta
