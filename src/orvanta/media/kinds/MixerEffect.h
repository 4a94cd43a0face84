#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/components/MediaImpl.h"
#include "orvanta/media/components/MediaMarkers.h"
#include "orvanta/media/editors/MediaEditorPair.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

// A media without content: it occupies a span of track time and carries, like every media,
// effects and edge modifications over that span. The host makes it with a duration; it comes
// from no source, edits like a still (the static editors: moves and trims change the track
// range only, the media range stays (0, 1)) and keeps the sum of its start trims in source
// time, `trimStartSum`. It has the two text parameters "toc" and "quiz". No media visitor
// knows its kind: `receiveDispatcher` calls nothing, so only a track that takes every kind (a
// generic track) can hold it.
//
// Written as
//   <MixerEffect id="1" start="0" duration="50" scalar="1/1" mediaStart="0/1"
//    mediaDuration="1/1" trimStartSum="0">
//    <Parameters>
//    </Parameters>
//    <Attributes>
//    </Attributes>
//   </MixerEffect>
// (one line in the document), the parameters block holding "toc" and "quiz" each only while it
// has keyframes, and the effects, metadata, links and edge modifications after the shared
// media rules. `trimStartSum` is the sum as a double in the stream's default format.
//
// Locking as for every media (`MediaImpl`); besides, the const `toc` and `quiz`
// (`MediaMarkers`), the parameter time conversions and `clone` take the project's read lock,
// and `parameterVector` keeps it while the vector lives.
class ORVANTA_EXPORT MixerEffect : public MediaImpl,
                                   public MediaMarkers<MediaMarkerReads::kTocAndQuiz>,
                                   public StaticEditors {
 public:
  // A media at track range (0, `duration`), media range (0, 1), scalar 1 and sum 0, made
  // without sending a notification. A duration of 0 is accepted, a negative one refused with
  // `ValueException<OrvTime>` "invalid media duration".
  MixerEffect(OrvTime duration, std::weak_ptr<ThreadSafe const> projectMutex);
  ~MixerEffect() override;

  // The sum of the start trims, each divided by the scalar at the time; moves, end trims and
  // stretches leave it alone, restoring a state of this media brings it back.
  RationalTime const& trimStartSum() const { return trimStartSum_; }

  // A copy made under the project's read lock: the same timing and sum, clones of the effects,
  // of the edge modifications (bound to the copy's parameters), of the ident and of "toc" and
  // "quiz" with their keyframes; no links, no track, no observers.
  [[nodiscard]] MixerEffect* clone() const override;

  // A snapshot that carries the trim-start sum, so that restoring it brings the sum back.
  std::shared_ptr<MediaState> state() const override;

  // Both do nothing: no visitor has an operation for this kind.
  void receiveDispatcher(MediaDispatcher* dispatcher) override;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;

  // 2: "toc" and "quiz", in that order in `parameterVector`.
  int numParameters() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;

  void xmlName(XMLOptions& options) const override;
  // The media attributes, then trimStartSum.
  void xmlAttributes(XMLOptions& options) const override;
  // "toc", then "quiz", each only while it has keyframes.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 private:
  MixerEffect(MixerEffect const& other);

  RationalTime trimStartSum_;
};

}  // namespace Orvanta
