#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class AbstractIMFile;
class Track;
class VisualMedia;

// Lengthens a visual media on its track by a still of its first or last frame, as one
// composite. `location` names the edge: the media's track start (the first frame) or its track
// end (the last frame). The still is `|duration|` long and lies after the location for a
// duration of 0 or more, before it for a negative one; the media moves by `duration` where the
// still would otherwise overlap it (first frame with a positive duration, last frame with a
// negative one), so the still always touches the media at the chosen edge.
//
// The still is an image file media of the frame (a screen-recording still when the media is a
// screen recording, or a unified media whose picture is one), made directly, not by a
// sub-command: it shows the frame's media position (at most one unit before the end of the
// media range), and has the media's transform, crops and opacity at the frame. The media's
// visual effects whose parameter range holds the frame are copied onto it, each through an
// `AddEffectCmd`: without edge modifications, every double parameter frozen to one keyframe
// at time 0 holding the value the media shows at the frame, and the default parameter range.
// A screen recording's streams at the frame are frozen into the still: each stream that has
// data gives a keyframe at time 0; the cursor actions within 300 units of the frame and the
// keystrokes within 30 units, with the one in force when that window starts, keep their
// keyframes at their offsets from the frame. Then the move (when needed) and an `AddMediaCmd`
// place the still. Undo takes the still off and moves the media back; redo puts back the same
// still.
//
// Refusals, all with nothing changed: an empty media (`OrvantaException` "attempting to use a
// null media"), a media that draws on no source, such as a text box, a callout, a transition
// or a group ("attempting to extend the frame of a media that has no source"), a media on no
// track ("attempting to extend the frame of a media that is on no track"), and a location that
// is neither edge ("ExtendFrameCmd::parametricLocation must be at the beginning or the end of
// m_vmedia"), before the still is made. A duration whose length or place is no 64-bit time is
// refused with `ValueException<OrvTime>` ("the still's duration is out of range", "the still's
// place on the track is out of range"). A collision of the moved media or of the still passes
// as the track throws it.
//
// Made by `create(media, location, duration)`; nothing is checked then. Written as
// `<ExtendFrame id="1"  />`. A clone is a blank command: no media, location and duration 0, a
// history of its own, no still.
class ORVANTA_EXPORT ExtendFrameCmd
    : public CommandBase<ExtendFrameCmd, MultiCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "ExtendFrame";

  ExtendFrameCmd(std::shared_ptr<VisualMedia const> media, OrvTime location, OrvTime duration);

  // The still the latest execute made; empty before the command first ran. Takes no lock.
  std::shared_ptr<AbstractIMFile> createdImageMedia() const { return createdStill_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  ExtendFrameCmd();

  // Adds a copy of each of the media's visual effects active at the frame (`offset` units
  // after the media's start, `frameTime` on its parameter axis) to the still.
  void copyEffects(OrvTime offset, RationalTime frameTime) ORVANTA_UNDER_WRITE_LOCK;
  // Moves the media on `track`, its track, where it lies at `trackRange`, when needed and adds
  // the still next to it at the edge `location_` names.
  void placeStill(std::shared_ptr<Track const> const& track,
                  Range<OrvTime> const& trackRange) ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<AbstractIMFile> createdStill_;
  std::shared_ptr<VisualMedia const> media_;
  OrvTime location_ = 0;
  OrvTime duration_ = 0;
};

}  // namespace Orvanta
