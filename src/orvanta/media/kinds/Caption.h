#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/MediaImpl.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/components/MediaMarkers.h"
#include "orvanta/media/core/CaptionableMedia.h"
#include "orvanta/media/editors/MediaEditorPair.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

// A caption clip: a media that stands on a track for a length of time and carries one caption
// text with its position, as the step parameter "captionData" (one keyframe at time 0 when
// made). Beside it the clip has the two text parameters "toc" and "quiz" and an ident, and
// everything else (timing, links, effects, edge modifications, snapshots, the XML body) is the
// shared media implementation's. None of its parameters consults a time scalar.
//
// It is edited as a time-based media (the temporal editors): a trim moves one end of the track
// range with the same end of the media range, and is refused when the media range would leave
// the media bounds. Those bounds are fixed when the caption is made:
//   - `allowTrimOut` false: 0 and the length it was made with, so it can be shortened and
//     lengthened again up to that length, never beyond;
//   - `allowTrimOut` true: the smallest and the largest 64-bit time, so no bound ever stops a
//     trim and both trim limits report none.
// The caption comes from no source. Of the track kinds only a generic track takes it.
//
// Written as
//   <Caption id="1" start="0" duration="50" scalar="1/1" mediaStart="0/1" mediaDuration="50/1"
//    maxMediaDuration="50"  allowTrimOut="0"  >
//    <Parameters>
//     (captionData, toc and quiz, always, each with its name as extra text)
//    </Parameters>
//    <Attributes>
//    </Attributes>
//   </Caption>
// (the first two lines are one in the document); `maxMediaDuration` is the latest media end in
// the stream's own number format. Effects, metadata, links and edge modifications follow the
// shared media rules.
//
// Locking as for every media (`MediaImpl`); besides, the const `captions`, `hasCaptions`, the
// const `toc` and `quiz`, the parameter time conversions and `clone` take the project's read
// lock, and `parameterVector` keeps it while the vector lives. The non-const parameters, the
// ident and the flag are handed out without one.
class ORVANTA_EXPORT Caption : public MediaImpl,
                               public CaptionableMedia,
                               public MediaMarkers<MediaMarkerReads::kTocAndQuiz>,
                               public MediaKindBase<Caption>,
                               public TemporalEditors {
 public:
  // A caption of `text` at `position` on the track range (0, `length`) showing the media range
  // (0, `length`) at scalar 1, with the bounds `allowTrimOut` chooses, bound to
  // `projectMutex`. No change is reported. A negative length is refused with
  // `ValueException<OrvTime>` "invalid media duration".
  static std::shared_ptr<Caption> create(std::string const& text, CaptionData::Position position,
                                         OrvTime length,
                                         std::weak_ptr<ThreadSafe const> const& projectMutex,
                                         bool allowTrimOut);

  ~Caption() override;

  // A copy made under the project's read lock: the same timing, bounds and flag, clones of the
  // effects, of the edge modifications (bound to the copy's parameters), of the ident and of the
  // three parameters with their keyframes; no links, no track, no observers. Owned by the
  // caller, to be completed with `setupSharedClone`.
  [[nodiscard]] Caption* clone() const override;

  // Whether trims may take the media range anywhere (see above). Not locked.
  bool allowTrimOut() const { return allowTrimOut_; }

  // ---- Captions: the "captionData" parameter

  // Read-locked.
  std::shared_ptr<LeftParameter<CaptionData> const> captions() const override;
  std::shared_ptr<LeftParameter<CaptionData>> captions() override;
  // Whether "captionData" has a keyframe. Read-locked.
  bool hasCaptions() const override;

  // ---- Parameters

  // 2, although `parameterVector` lists three: what the caption has always answered.
  int numParameters() const override;
  // "captionData", "toc" and "quiz", in that order.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // 4: an attributes block is written, with nothing in it.
  int numAttributes() const override;

  // ---- XML

  // "Caption".
  void xmlName(XMLOptions& options) const override;
  // The media attributes, then maxMediaDuration and allowTrimOut as shown above.
  void xmlAttributes(XMLOptions& options) const override;
  // "captionData", "toc" and "quiz", each with its name as extra text, keyframes or none.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 private:
  Caption(std::string const& text, CaptionData::Position position, OrvTime length,
          std::weak_ptr<ThreadSafe const> const& projectMutex, bool allowTrimOut);
  Caption(Caption const& other);

  std::shared_ptr<LeftParameter<CaptionData>> captionData_;
  bool allowTrimOut_;
};

}  // namespace Orvanta
