#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

class Media;
class Track;

// Takes a media off the timeline together with every media linked to it, and puts them all
// back when undone: the removal step of the composites that group, ungroup and remove ranges
// or selections. The handler's `removeMedia(track, media)` decides what goes with the media and
// reports it, each linked media first (in link order) and the media last, each with the track
// it came from; the command keeps that report and puts the media back in the same order, each
// on its track at the start its track range still holds (`restoreMedia`: no source guard, as the
// media was the project's already, even when its source left the bin while it lay on a track off
// the timeline). Redo (a second `execute`) replaces the report. A merge gives a `CommandPair`.
//
// `create` checks nothing. Running refuses, before any change, an empty media with
// `OrvantaException` "attempting to use a null media"; the handler refuses an empty track
// ("attempting to remove a media with a null track") and a media or linked media on no track
// ("attempting to remove with null parent"). Undo passes the handler's refusals of a put-back
// (a collision with a media that took the place) once the media put back before it are taken
// off again: a refused undo changes nothing (when taking them off fails too,
// `OrvantaFatalException` "Error occurred restoring command state after exception thrown during
// project execution" is thrown instead).
//
// Made by `create(track, mediaToRemove)`. Written as
// `<RemoveMediaCmd id="1" track="…" mediaToRemove="…" />` with the track given at creation.
template <typename T>
class ORVANTA_EXPORT RemoveMediaCmd : public CommandBase<RemoveMediaCmd<T>> {
 public:
  using RemovedMedia = CommandHandler::RemovedMedia;

  static constexpr char kXmlName[] = "RemoveMediaCmd";

  RemoveMediaCmd(std::shared_ptr<Track const> track, std::shared_ptr<T const> mediaToRemove);

  // What the latest `execute` removed, in removal order; empty before the first.
  RemovedMedia const& removedMedia() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  friend typename RemoveMediaCmd::Copier;
  // The name of a whole copy alone: unlike a whole copy, no track, no media and an empty
  // removal, so that the copy is no working command.
  RemoveMediaCmd(RemoveMediaCmd const& other);

  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Track const> track_;
  std::shared_ptr<T const> mediaToRemove_;
  std::shared_ptr<RemovedMedia> removedMedia_;
};

extern template class ORVANTA_EXPORT RemoveMediaCmd<Media>;

}  // namespace Orvanta
