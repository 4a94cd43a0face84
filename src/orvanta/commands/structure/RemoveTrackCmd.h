#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/detail/Recorded.h"
#include "orvanta/timeline/RemoveTrackInfo.h"

namespace Orvanta {

class AbstractVisualTrack;
class AudioTrack;
class Track;

// Takes a track out of the mixer that holds it and records the mixer and the position it held;
// undo puts the very track back into that mixer at that position, with its media, effects and
// attributes, so that later commands that refer to them stay valid; redo takes it out again and
// records anew. Made by `create(track)`. The instances differ only in the kind of track they
// take: any track (T = `Track`: a visual, image, audio or generic track, of the timeline's
// mixers, a named mixer or a group's), a visual or image track (`AbstractVisualTrack`), an
// audio track (`AudioTrack`).
//
// A track goes back into the mixer it was taken from even when that mixer has left the
// timeline since (its removal undone later in the history brings both back), never into
// another mixer of its kind.
//
// Refusals, before any change: a command made with an empty track, and an undo before any
// `execute`, with `OrvantaException` "attempting to use a null track"; the handler's refusals
// pass ("trying to remove a track not on mixer" for a track that no mixer holds, "track doesn't
// belong to project", the mixer's refusals of the kind and position on undo). An undo into a
// mixer the timeline shows passes the add-media guard first (`OrvantaException`
// "attempting to add a media whose source doesn't belong to the project" for a file whose source
// has left the bin since); as the history runs its steps, a later unload is undone first, so only
// an undo run out of turn meets it.
//
// Written as `<RemoveTrackCmd id="1" track="…" removedTrack="…" removedTrackIndex="0" />`:
// the track given at creation, and the track and position the latest `execute` recorded.
template <typename T>
class ORVANTA_EXPORT RemoveTrackCmd : public CommandBase<RemoveTrackCmd<T>> {
 public:
  static constexpr char kXmlName[] = "RemoveTrackCmd";

  explicit RemoveTrackCmd(std::shared_ptr<T const> track);

  // What the latest `execute` took out: the mixer, the track and its position; empty (index 0)
  // before the first.
  RemoveTrackInfo const& removed() const { return *removed_; }

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<T const> track_;
  // A copy has the same name and track, and nothing recorded.
  detail::Recorded<RemoveTrackInfo> removed_;
};

extern template class ORVANTA_EXPORT RemoveTrackCmd<Track>;
extern template class ORVANTA_EXPORT RemoveTrackCmd<AbstractVisualTrack>;
extern template class ORVANTA_EXPORT RemoveTrackCmd<AudioTrack>;

}  // namespace Orvanta
