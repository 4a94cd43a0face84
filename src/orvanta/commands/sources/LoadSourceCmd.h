#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Source;

// Loads one media file into the project's source bin through the handler's `loadSource`, and
// takes it out again on undo. Made by `create(path)`, or by `create(source)` to put back a
// source that is already made.
//
// Created from a path, the command loads by path on its first successful `execute` and then
// remembers the source the handler hands back; redo and later executes load that very source,
// never the path again. A load that throws leaves the command as it was, so a later `execute`
// tries the path again.
//
// A path the bin already holds under exactly that file name gives back the held source and adds
// nothing: the command then remembers that source but leaves the bin alone on undo and redo, so
// undoing it never removes a source it did not add (nor is blocked by that source's media on the
// timeline). A command created from a source always appends it, even when the bin holds it;
// undo takes out the entry it appended (`withdrawSource`), so an earlier entry of the same
// source keeps its place, and the source stays in the bin: that undo is not blocked by the
// source's media on the timeline.
//
// Failures pass through from the handler: loading by path (no stats loader for the file, a
// sentry's refusal), unloading (`ValueException<std::shared_ptr<Source const>>` when the
// source's media are still on the timeline and the entry is its only one, or the bin lacks it).
//
// Written as
//
//   <LoadSourceCmd id="1"  >
//    <Path>
//     C:\clips\a &amp; b.avi
//    </Path>
//    <Source>00007F3A5C0012A0</Source>
//   </LoadSourceCmd>
//
// the path escaped (empty when created from a source), the source as its pointer text.
//
// A copy is blank: an empty path and no source.
class ORVANTA_EXPORT LoadSourceCmd
    : public CommandBase<LoadSourceCmd, Command, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "LoadSourceCmd";

  explicit LoadSourceCmd(std::string const& path);
  explicit LoadSourceCmd(std::shared_ptr<Source const> source);

  // The remembered source: the one given at creation, or the one the first load by path handed
  // back; empty while not yet known.
  std::shared_ptr<Source const> const& source() const { return source_; }

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  friend Copier;
  LoadSourceCmd() = default;

  std::string path_;
  std::shared_ptr<Source const> source_;
  // Whether `execute` put the source into the bin (and so undo takes it out).
  bool added_ = true;
};

}  // namespace Orvanta
