#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/editors/StaticEditor.h"

namespace Orvanta {

class ParameterInterface;

// A still's editor that keeps the first keyframe of some parameters at the media's start:
// after each start trim, the first keyframe of every listed parameter moves to the parameter
// time of the media's new start (the media's `toParameterTime(parameter, 0)`), but never to or
// past its second keyframe. Everything else is `StaticEditor`'s.
class ORVANTA_EXPORT StaticFirstKeyFrameSyncingEditor : public StaticEditor {
 public:
  using Parameters = std::vector<std::shared_ptr<ParameterInterface>>;

  // `trimStartSum` as for `StaticEditor`. The parameter list starts empty.
  StaticFirstKeyFrameSyncingEditor(Media const* media, OrvTime* trimStartSum);
  ~StaticFirstKeyFrameSyncingEditor() override;

  // Replaces the list of parameters whose first keyframe follows the media's start.
  void setParameters(Parameters parameters);
  Parameters const& parameters() const { return parameters_; }

  // The static trim, then, for each listed parameter in order, its first keyframe moves to
  // min(toParameterTime(parameter, 0), second keyframe time - 1) unless it is there already.
  // A refused move (a parameter without keyframes, say) throws `KeyFrameException` from the
  // parameter; the trim and the moves before it stay.
  void trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) override;

 private:
  Parameters parameters_;
};

}  // namespace Orvanta
