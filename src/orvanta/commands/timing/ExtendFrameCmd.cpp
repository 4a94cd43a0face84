#include "orvanta/commands/timing/ExtendFrameCmd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/detail/ScreenVideoOf.h"
#include "orvanta/commands/effects/AddEffectCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/library/EffectLibrary.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AbstractIMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/SourceForMediaDispatcher.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {
namespace {

constexpr char kNotAnEdge[] =
    "ExtendFrameCmd::parametricLocation must be at the beginning or the end of m_vmedia";

// The half-widths, in whole time units around the frame, of the windows of recorded events
// that a still keeps.
constexpr OrvTime kCursorActionWindow = 300;
constexpr OrvTime kKeystrokeWindow = 30;

// a + b on the track; refused when the sum is no 64-bit time.
OrvTime trackTimeSum(OrvTime a, OrvTime b) {
  std::optional<OrvTime> const sum = detail::checkedAdd(a, b);
  if (!sum) {
    throw ValueException<OrvTime>("the still's place on the track is out of range", b);
  }
  return *sum;
}

// The frame's time on the media's parameter axis, for a frame `offset` units after its start.
RationalTime frameTimeAt(VisualMedia const& media, OrvTime offset) {
  return media.toParameterTime(media.opacity(), SafeRational(offset));
}

// The offset of the grabbed frame from the media's start: 0 for the first frame, one unit
// before the end for the last. A location at neither edge is refused.
OrvTime edgeOffset(Range<OrvTime> const& trackRange, OrvTime location) {
  if (location == trackRange.start) {
    return 0;
  }
  if (location == trackRange.end()) {
    return trackRange.duration - 1;
  }
  throw OrvantaException(kNotAnEdge);
}

// ---- Freezing a screen recording's streams into the still

// The value `stream` of `video` shows at the parametric time `time`.
template <typename T>
T valueAt(ScreenVMFile const& video, std::shared_ptr<Parameter<T> const> const& stream,
          SafeRational time) {
  return stream->valueAtTime(video.toParameterTime(stream, time));
}

// One keyframe at time 0 of `still` holding what `stream` shows at `time`; nothing when the
// stream holds no data (an unnamed or missing stream file), whose value cannot be read.
template <typename T>
void freezeValue(ScreenVMFile const& video, std::shared_ptr<Parameter<T> const> const& stream,
                 SafeRational time, Parameter<T>& still) {
  if (stream->numKeyFrames() > 0) {
    still.setKeyFrame(RationalTime(0), valueAt(video, stream, time), RationalTime(0));
  }
}

// Copies onto `still` the keyframes of `stream` from the one in force `width` units before
// `time` to the last one at most `width` units after it, each moved so that `time` is the
// still's time 0.
template <typename T>
void copyNearbyKeyFrames(ScreenVMFile const& video, OrvTime time, OrvTime width,
                         std::shared_ptr<Parameter<T> const> const& stream, Parameter<T>& still) {
  RationalTime const lo = video.toParameterTime(stream, SafeRational(time - width));
  RationalTime const hi = video.toParameterTime(stream, SafeRational(time + width));
  RationalTime const base = video.toParameterTime(stream, SafeRational(time));
  RationalTime current = stream->previousKeyFrameTime(lo);
  if (!stream->hasKeyFrameAtTime(current)) {
    current = stream->firstKeyFrameTime();
  }
  while (stream->hasKeyFrameAtTime(current) && current <= hi) {
    RationalTime const shifted = current - base;
    T const value = stream->valueAtTime(current);
    if (still.hasKeyFrameAtTime(shifted)) {
      still.setKeyFrameValue(shifted, value);
    } else {
      still.setKeyFrame(shifted, value, RationalTime(0));
    }
    current = stream->nextKeyFrameTime(current);
  }
}

// The recorded streams of `video` at the sampling time `t` (and its whole units `tI`), frozen
// into `still`.
void freezeStreams(ScreenVMFile const& video, SafeRational t, OrvTime tI, ScreenIMFile& still) {
  SafeRational const whole(tI);
  freezeValue(video, video.caretLocation(), t, *still.caretLocation());
  copyNearbyKeyFrames(video, tI, kCursorActionWindow, video.cursorAction(), *still.cursorAction());
  auto const cursorLocation = video.cursorLocation();
  copyNearbyKeyFrames(video, tI, kCursorActionWindow, cursorLocation, *still.cursorLocation());
  if (still.cursorLocation()->numKeyFrames() == 0) {
    freezeValue(video, cursorLocation, whole, *still.cursorLocation());
  }
  copyNearbyKeyFrames(video, tI, kKeystrokeWindow, video.keyboardAction(), *still.keyboardAction());
  freezeValue(video, video.cursorImagePath(), whole, *still.cursorImagePath());
  freezeValue(video, video.recordedCursorOpacity(), whole, *still.recordedCursorOpacity());
  freezeValue(video, video.recordingScaleFactor(), t, *still.recordingScaleFactor());
  freezeValue(video, video.cursorOpacity(), t, *still.cursorOpacity());
  freezeValue(video, video.cursorScale(), t, *still.cursorScale());
  freezeValue(video, video.dirtyRects(), t, *still.dirtyRects());
  freezeValue(video, video.recordingRegion(), t, *still.recordingRegion());
  freezeValue(video, video.topmostWindowCoordinates(), t, *still.topmostWindowCoordinates());
}

// ---- The still

// A still of `media`'s frame at `frameTime`, `|duration|` long, on no track: a screen-recording
// still with the recording's streams frozen into it when a screen video lies behind the media,
// an image file media otherwise.
std::shared_ptr<AbstractIMFile> makeStill(VisualMedia const& media, RationalTime frameTime,
                                          OrvTime duration,
                                          std::shared_ptr<Source const> const& source,
                                          unsigned int trackNumber) {
  // The frame's media position, held to one unit before the end of the media range.
  double const frame = frameTime.asDouble();
  Range<double> const mediaRange = media.visualMediaRange();
  double const last = mediaRange.start + mediaRange.duration - 1.0;
  OrvTime const position = detail::saturatedTime(last > frame ? frame : last);
  std::optional<OrvTime> const length =
      duration < 0 ? detail::checkedSubtract(0, duration) : duration;
  if (!length) {
    throw ValueException<OrvTime>("the still's duration is out of range", duration);
  }

  SafeRational const t = media.fromParameterTime(media.opacity(), frameTime);
  OrvTime const tI = RationalUtil::toOrvTime(t);

  if (auto const video = detail::screenVideoOf(media)) {
    auto still = std::make_shared<ScreenIMFile>(position, *length, media.projectMutex(), source,
                                                trackNumber, 1.0);
    freezeStreams(*video, t, tI, *still);
    return still;
  }
  return std::make_shared<IMFile>(position, *length, media.projectMutex(), source, trackNumber);
}

// Each dimension of `still` gets, at its keyframe at time 0, the value of the same dimension
// of `media` at `frameTime`.
void copyVector(VectorParam const& media, VectorParam& still, RationalTime frameTime) {
  for (int i = 0; i < media.numDimensions(); ++i) {
    still.at(i)->setKeyFrameValue(RationalTime(0), media.at(i)->valueAtTime(frameTime));
  }
}

// The media's transform, crops and opacity at `frameTime`, as the still's values at its time 0.
void copyVisualProperties(RationalTime frameTime, VisualMedia const& media, AbstractIMFile& still) {
  copyVector(*media.translation(), *still.nonConstTranslation(), frameTime);
  copyVector(*media.rotation(), *still.nonConstRotation(), frameTime);
  copyVector(*media.shear(), *still.nonConstShear(), frameTime);
  copyVector(*media.scale(), *still.nonConstScale(), frameTime);
  copyVector(*media.anchor(), *still.nonConstAnchor(), frameTime);
  copyVector(*media.sourceCropParam(), *still.sourceCropParam(), frameTime);
  copyVector(*media.geometryCropParam(), *still.geometryCropParam(), frameTime);
  still.opacity()->setKeyFrameValue(RationalTime(0), media.opacity()->valueAtTime(frameTime));
}

// ---- The effect copies

// Takes every edge modification off `effect` and sets every edge length to 0.
void stripEdgeModifications(Effect& effect) {
  auto const groups = effect.edgeModGroupNames();
  for (std::string const& group : *groups) {
    for (EdgeModification const& modification : effect.leftEdgeModifications(group)) {
      effect.removeLeftEdgeModification(group, modification.parameter());
    }
    effect.setLeftEdgeModificationLength(group, SafeRational(0));
    for (EdgeModification const& modification : effect.rightEdgeModifications(group)) {
      effect.removeRightEdgeModification(group, modification.parameter());
    }
    effect.setRightEdgeModificationLength(group, SafeRational(0));
  }
}

// The double parameter at `index` of `effect`'s parameter list; empty for another value type.
// The list (and its read lock) ends here.
std::shared_ptr<Parameter<double> const> doubleParameterAt(Effect const& effect, int index) {
  auto const parameters = effect.parameterVector();
  return std::dynamic_pointer_cast<Parameter<double> const>(
      parameters->at(static_cast<std::size_t>(index)));
}

// Gives every double parameter of `copy` one keyframe at time 0 holding the value `effect`, the
// effect it was copied from, shows `offset` units after its media's start.
void freezeDoubleParameters(Effect& copy, Effect const& effect, OrvTime offset) {
  for (int i = 0; i < copy.numParameters(); ++i) {
    // The copy is this command's own until it is added: its parameters are edited in place.
    auto const parameter = std::const_pointer_cast<Parameter<double>>(doubleParameterAt(copy, i));
    if (parameter == nullptr) {
      continue;
    }
    double const value = effect.transformedDoubleParameterValueAtTime(doubleParameterAt(effect, i),
                                                                      SafeRational(offset));
    for (std::int32_t count = parameter->numKeyFrames(); count > 0; --count) {
      parameter->removeKeyFrame(parameter->firstKeyFrameTime());
    }
    parameter->setKeyFrame(RationalTime(0), value, RationalTime(0));
  }
}

}  // namespace

ExtendFrameCmd::ExtendFrameCmd(std::shared_ptr<VisualMedia const> media, OrvTime location,
                               OrvTime duration)
    : media_(std::move(media)), location_(location), duration_(duration) {}

ExtendFrameCmd::ExtendFrameCmd() = default;

void ExtendFrameCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  SourceForMediaDispatcher sourceFinder;
  media_->receiveDispatcher(&sourceFinder);
  std::shared_ptr<Source const> const source = sourceFinder.source();
  if (source == nullptr) {
    throw OrvantaException("attempting to extend the frame of a media that has no source");
  }
  std::shared_ptr<Track const> const track = media_->parentTrack().lock();
  if (track == nullptr) {
    throw OrvantaException("attempting to extend the frame of a media that is on no track");
  }

  Range<OrvTime> const trackRange = media_->trackRange();
  OrvTime const offset = edgeOffset(trackRange, location_);
  RationalTime const frameTime = frameTimeAt(*media_, offset);
  createdStill_ = makeStill(*media_, frameTime, duration_, source,
                            static_cast<unsigned int>(sourceFinder.trackNumber()));
  copyVisualProperties(frameTime, *media_, *createdStill_);
  copyEffects(offset, frameTime);
  placeStill(track, trackRange);
}

void ExtendFrameCmd::copyEffects(OrvTime offset, RationalTime frameTime) {
  for (int i = 0; i < media_->numEffects(); ++i) {
    std::shared_ptr<Effect const> const effect = media_->effectAtIndex(i);
    if (EffectLibrary::instance()->isAudioEffectName(effect->name())) {
      continue;
    }
    if (!effect->containsParameterTime(frameTime)) {
      continue;
    }
    std::shared_ptr<Effect> const copy(effect->clone());
    stripEdgeModifications(*copy);
    freezeDoubleParameters(*copy, *effect, offset);
    copy->setParameterRange(Effect::defaultParameterRange());
    MultiCommand::execute(
        AddEffectCmd::create(std::shared_ptr<Effectable const>(createdStill_), copy));
  }
}

void ExtendFrameCmd::placeStill(std::shared_ptr<Track const> const& track,
                                Range<OrvTime> const& trackRange) {
  OrvTime const start = trackRange.start;
  OrvTime const end = trackRange.end();
  if (duration_ >= 0) {
    if (location_ == start) {
      MultiCommand::execute(MoveCmd::create(track, media_, duration_));
      MultiCommand::execute(AddMediaCmd::create(track, createdStill_, start));
    } else {
      MultiCommand::execute(AddMediaCmd::create(track, createdStill_, end));
    }
  } else if (location_ == start) {
    MultiCommand::execute(
        AddMediaCmd::create(track, createdStill_, trackTimeSum(start, duration_)));
  } else {
    MultiCommand::execute(MoveCmd::create(track, media_, duration_));
    MultiCommand::execute(AddMediaCmd::create(track, createdStill_, trackTimeSum(end, duration_)));
  }
}

}  // namespace Orvanta
