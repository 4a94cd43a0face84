/*
 * Makes room on the tracks of both mixers, then lets the track maps place the clipping's copies.
 * The order matters: a copy that meets media still on its destination track would fail the
 * command.
 */
#include "orvanta/commands/clipboard/InsertClippingCmd.h"

#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {
namespace {

// The tracks of `mixer` in its order (none without a mixer), taken before anything moves.
template <typename MixerKind>
std::vector<std::shared_ptr<Track const>> tracksToMakeRoomIn(
    std::shared_ptr<MixerKind const> const& mixer) {
  std::vector<std::shared_ptr<Track const>> tracks;
  if (mixer != nullptr) {
    int const count = mixer->numTracks();
    tracks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      tracks.push_back(mixer->trackAtIndex(static_cast<unsigned int>(i)));
    }
  }
  return tracks;
}

}  // namespace

void InsertClippingCmd::executeCommands(CommandHandler const* handler) {
  // Comes before the first ripple move, so a clipping of another project is refused with no track
  // changed.
  handler->checkClipping(clipping());
  OrvTime const length = clipping()->timeline()->duration();
  auto tracks = tracksToMakeRoomIn(handler->visualMixer());
  auto const audio = tracksToMakeRoomIn(handler->audioMixer());
  tracks.insert(tracks.end(), audio.begin(), audio.end());
  for (auto const& track : tracks) {
    // With a time of 10 and a length of 4, a media spanning 8 to 13 is split at 10 and its later
    // part moves to 14 to 17, leaving 10 to 14 free.
    auto room = SplittingRippleMoveCmd::create(time(), length);
    room->addTrack(track);
    MultiCommand::execute(std::move(room));
  }
  runTrackMaps();
}

// Goes through the ordinary constructor with just the clipping and the time, so no sub-commands or
// maps are carried over.
InsertClippingCmd::InsertClippingCmd(InsertClippingCmd const& other)
    : ClippingPlacementCmd(other.clipping(), other.time()) {}

}  // namespace Orvanta
