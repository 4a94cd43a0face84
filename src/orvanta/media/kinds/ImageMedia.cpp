/*
 * Keeps the timing of a still that starts as one unit and is stretched to its duration by
 * trimming. The edits come from `StaticEditors`, which is given a pointer to this object's
 * `trimStartSum_`. State snapshots and parameter-time conversions read that same sum, under the
 * project's read lock.
 */
#include "orvanta/media/kinds/ImageMedia.h"

#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/core/StaticMediaState.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

ImageMedia::ImageMedia(OrvTime mediaStart, OrvTime duration, double minMediaStart,
                       double maxMediaEnd, std::weak_ptr<ThreadSafe const> const& projectMutex)
    : VisualMediaImpl(Range<OrvTime>(mediaStart, 1), minMediaStart, maxMediaEnd, projectMutex),
      StaticEditors(this, &trimStartSum_) {
  detail::requireMediaDuration(duration);
  // From the track range (0, 1) of a one-unit media range to (0, duration).
  auto const quiet = disableNotifies();
  // A negative trim lengthens: a duration of 100 gives trimEnd(-99), which moves the track end
  // from 1 to 100.
  trimEnd(detail::wrappingSubtract(1, duration));
}

// `StaticEditors` gets the address of the copy's own sum, not the original's, so that trimming one
// does not shift the other's parameter times.
ImageMedia::ImageMedia(ImageMedia const& other)
    : Media(other),
      VisualMediaImpl(other),
      StaticEditors(this, &trimStartSum_),
      trimStartSum_(other.trimStartSum_) {}

ImageMedia::~ImageMedia() = default;

std::shared_ptr<MediaState> ImageMedia::state() const {
  return std::make_shared<StaticMediaState>(this, trimStartSum());
}

// Describes an untrimmed one-unit still at scalar 1, whatever this media's present timing.
std::shared_ptr<MediaState> ImageMedia::defaultState() const {
  auto state = std::make_shared<StaticMediaState>(this, RationalTime(0));
  state->setTrackRange(Range<OrvTime>(0, 1));
  state->setMediaRange(Range<SafeRational>(SafeRational(0), SafeRational(1)));
  state->setScalar(SafeRational(1));
  return state;
}

// The scalar divides the time but not the trim sum: with a sum of 10, a scalar of 2 and a time of
// 6 the result is 13, and `fromParameterTime` undoes it as (13 - 10) * 2 = 6.
RationalTime ImageMedia::toParameterTime(ParameterPointer const& /*parameter*/,
                                         SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return trimStartSum_ + RationalTime(time / rationalScalar());
}

SafeRational ImageMedia::fromParameterTime(ParameterPointer const& /*parameter*/,
                                           RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  return (time - trimStartSum_).asRational() * rationalScalar();
}

void ImageMedia::xmlName(XMLOptions& options) const {
  options.writeName("ImageMedia");
}

RationalTime ImageMedia::trimStartSum() const {
  ProjectReadLock lock(projectMutex());
  return trimStartSum_;
}

}  // namespace Orvanta
