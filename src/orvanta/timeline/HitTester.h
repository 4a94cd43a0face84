#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/timeline/HitTestResult.h"

namespace Orvanta {

class Mixer;
class Timeline;
class VisualMedia;

// Which visual media is drawn at a point of the frame at a time, as the host asks when the
// user clicks in the preview.
//
// A ray is cast from the camera's eye through the point: the point is carried back through
// the timeline's camera and projection (`GraphicsUtil::unProject`, at depths 0 and 1) over a
// viewport of the frame's width w and height h centred on the origin, (−w/2, −h/2, w, h), each
// truncated toward zero. The tracks of one mixer are then tried from its last track to its
// first; a track is tried when a media starts at the time or runs over it (on a cut, the media
// starting there), and the first track whose media the ray hits decides. A media is placed in
// space by its track's transform (for a visual or image track) and its own, and hit when the
// ray meets its geometry crop rectangle, to within 0.0001 of the media's own units. Audio media and
// captions on a track are passed over. A group is not hit itself: its own mixer is searched the
// same way at the group's inner time (its time on the track plus its trim-start amount), with
// the group's transform placed under its track's, and the groups around the media hit are named
// innermost first. Where an image transition is shown, the media just
// before it on its track is tested, then the media just after it, each with the track's time
// and placement; the transition itself is never the answer. The transforms of the mixer and of
// the timeline itself take no part beyond the camera.
//
// Locking: the whole test runs under the read lock of the timeline's project, so a command
// cannot change the composition half-way through it.
class ORVANTA_EXPORT HitTester {
 public:
  HitTester() = delete;

  // The media hit at `location` (a point of the frame, in frame units from the frame's centre;
  // its z is not used) at `time`, searching `mixer`. With no `mixer` given, the mixer named
  // first by `mixerNames()` is searched (the greatest name), else the visual mixer.
  //
  // Throws `OrvantaException` "Could not perform hitTest, timeline is null" for an empty
  // timeline and "Could not perform hitTest, mixer not found" when no mixer is given and the
  // timeline has none to search; `DanglingWeakPtrException<ThreadSafe const>` when the
  // timeline's project is gone. Exceptions of the accessors it calls pass through; no partial
  // result is returned.
  static HitTestResult hitTestAtLocation(std::shared_ptr<Timeline const> const& timeline,
                                         Point const& location, OrvTime time,
                                         std::shared_ptr<Mixer const> const& mixer);

  // The media of `hitTestAtLocation`, and nothing else.
  static std::shared_ptr<VisualMedia const> mediaAtLocation(
      std::shared_ptr<Timeline const> const& timeline, Point const& location, OrvTime time,
      std::shared_ptr<Mixer const> const& mixer);
};

}  // namespace Orvanta
