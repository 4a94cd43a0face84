#pragma once

#include <memory>
#include <string>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/clipboard/detail/CopyClippingCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class Timeline;
class Track;

// Copies a time range of chosen tracks of a timeline into a new `Clipping` and puts it on the
// project's clipboard (the handler's `addClipping`); undo takes it off again. The clipping
// holds copies of the media of those tracks (and of the tracks linked to them) within the
// range, cut to it and moved so that the earliest copy starts at 0. Made by
// `create(timeline, range, name)`; the tracks are added with `addTrack` before the command
// runs, a track added twice being copied once.
//
// Redo copies again: a new clipping of the timeline's content at that moment, which the
// command holds from then on in place of the old one. A range that holds no media still gives
// a clipping (without media).
//
// Throws `OrvantaException` "can't perform a copy range clipping without tracks" before any
// change when no track was added; the clipping's refusals pass.
//
// Written as `<CopyRangeClippingCmd id="1"  />`. A clone holds the same tracks, range,
// timeline and name, and shares the current clipping.
class ORVANTA_EXPORT CopyRangeClippingCmd : public detail::CopyClippingCmd<CopyRangeClippingCmd> {
 public:
  static constexpr char kXmlName[] = "CopyRangeClippingCmd";

  CopyRangeClippingCmd(std::shared_ptr<Timeline const> timeline, Range<OrvTime> range,
                       std::string const& name);

  // Adds `track` to the tracks to copy.
  void addTrack(std::shared_ptr<Track const> track);

  Range<OrvTime> range() const { return range_; }
  Clipping::TrackSet const& tracks() const { return tracks_; }

 protected:
  std::shared_ptr<Clipping> makeClipping(std::string const& name) const override;

 private:
  Clipping::TrackSet tracks_;
  Range<OrvTime> range_;
};

}  // namespace Orvanta
