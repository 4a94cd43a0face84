#pragma once

#include <cstddef>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/SimpleCommand.h"

namespace Orvanta {

class Source;

// Takes one source out of the project's source bin through the handler's `unloadSource`, which
// takes its first entry; undo puts the same source back at the place that entry had
// (`restoreSource`), so that the bin's order is as it was. Made by `create(source)`, which
// checks nothing: the handler refuses an empty source when the command runs, before any change
// (`OrvantaException` "attempting to use a null source").
//
// Unloading fails, before any change, with `ValueException<std::shared_ptr<Source const>>`
// "unable to remove a source that still has instances on the timeline." while media made from
// the source are on the timeline, and "unable to remove clip" when the bin lacks it.
//
// Written as
//
//   <UnloadSourceCmd id="1"  >
//    <Path>
//     C:\clips\a.avi
//    </Path>
//    <Source>00007F3A5C0012A0</Source>
//   </UnloadSourceCmd>
//
// with the source's file name escaped (an empty line for a blank clone).
//
// A copy is blank: no source; running it is refused as for an empty source.
class ORVANTA_EXPORT UnloadSourceCmd
    : public CommandBase<UnloadSourceCmd, SimpleCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "UnloadSourceCmd";

  explicit UnloadSourceCmd(std::shared_ptr<Source const> source);

  std::shared_ptr<Source const> const& source() const { return source_; }

  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  UnloadSourceCmd() = default;

  std::shared_ptr<Source const> source_;
  // Where the latest `execute` took the source from.
  std::size_t index_ = 0;
};

}  // namespace Orvanta
