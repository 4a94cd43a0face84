/*
 * Trims a still's start and then moves the first keyframe of the listed parameters after it. The
 * trim has to run first, because the target is the parameter time of the media's new start.
 */
#include "orvanta/media/editors/StaticFirstKeyFrameSyncingEditor.h"

#include <limits>
#include <utility>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/parameters/ParameterInterface.h"

namespace Orvanta {

StaticFirstKeyFrameSyncingEditor::StaticFirstKeyFrameSyncingEditor(Media const* media,
                                                                   OrvTime* trimStartSum)
    : StaticEditor(media, trimStartSum) {}

StaticFirstKeyFrameSyncingEditor::~StaticFirstKeyFrameSyncingEditor() = default;

void StaticFirstKeyFrameSyncingEditor::setParameters(Parameters parameters) {
  parameters_ = std::move(parameters);
}

void StaticFirstKeyFrameSyncingEditor::trimStart(OrvTime offset, Range<OrvTime>* track,
                                                 Range<double>* mediaRange) {
  StaticEditor::trimStart(offset, track, mediaRange);
  for (std::shared_ptr<ParameterInterface> const& parameter : parameters_) {
    // The search starts from the smallest 64-bit time, so the next keyframe is the first one.
    RationalTime const first =
        parameter->nextKeyFrameTime(RationalTime(std::numeric_limits<long long>::min()));
    RationalTime const second = parameter->nextKeyFrameTime(first);
    RationalTime target = media().toParameterTime(parameter, SafeRational(0));
    // Caps the target one unit before the second keyframe, so that the two keep their order: with
    // the second at 50, a target of 60 becomes 49, while a target of 30 stays.
    RationalTime const lastBeforeSecond = second - RationalTime(1);
    if (lastBeforeSecond < target) {
      target = lastBeforeSecond;
    }
    if (target != first) {
      parameter->moveKeyFrame(first, target);
    }
  }
}

}  // namespace Orvanta
