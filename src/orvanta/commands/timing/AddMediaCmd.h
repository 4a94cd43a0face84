#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class Media;
class Track;

// Places a media on a track at a start time, and takes it off again when undone: the command
// by which a host puts every new media on the timeline. Made by `create(track, media, time)`.
//
// `execute` remembers the media's track start, then asks the handler's `addMedia`, which
// checks that the media's files come from the project's sources, the track's admission of its
// kind and the collision rule (their refusals pass, before anything changes). `unexecute` asks
// the handler to take the media off its track and put its track start back to the remembered
// one. Redo repeats `execute`; a merge gives a `CommandPair`.
//
// A command made with an empty track or media refuses to run, before any change:
// `OrvantaException` "attempting to use a null track" / "attempting to use a null media".
//
// Written as `<AddMediaCmd id="1" track="…" media="…" time="-5" />`.
class ORVANTA_EXPORT AddMediaCmd : public CommandBase<AddMediaCmd> {
 public:
  static constexpr char kXmlName[] = "AddMediaCmd";

  AddMediaCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media, OrvTime time);

  std::shared_ptr<Media const> media() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Track const> track_;
  std::shared_ptr<Media const> media_;
  OrvTime time_;
  // The media's track start just before the latest `execute`; a copy has not run.
  detail::Recorded<OrvTime> previousStart_;
};

}  // namespace Orvanta
