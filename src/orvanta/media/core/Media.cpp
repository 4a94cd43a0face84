/*
 * Supplies the answers a media gives unless its kind overrides them, and the helpers that walk
 * nested media. The place getters and the parent-time conversion read the stored range, while the
 * previews and the parameter span ask the virtual trackRange(), so a kind overriding that changes
 * them too. Downward walks recurse through anyMediaInside; upward walks follow the enclosing media
 * or the time converter's parent.
 */
#include "orvanta/media/core/Media.h"

#include <algorithm>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/core/detail/MediaNesting.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

Media::Media() = default;

Media::Media(Media const& other)
    : SubTimeline(other),
      DecoratedCloneable<Media>(other),
      std::enable_shared_from_this<Media>(other),
      EffectTimeConverter(other),
      trackRange_(other.trackRange_) {}

Media::~Media() = default;

bool Media::anyMediaInside(FunctionRef<bool(Media const&)> /*visit*/) const {
  return false;
}

Range<OrvTime> Media::trackRangeWithTrackStart(OrvTime start) const {
  return Range<OrvTime>(start, trackRange().duration);
}

Range<OrvTime> Media::trackRangeWithState(std::shared_ptr<MediaState const> const& state) const {
  return state == nullptr ? trackRange() : state->trackRange();
}

VisualMedia* Media::asVisualMedia() noexcept {
  return nullptr;
}

AudioMedia* Media::asAudioMedia() noexcept {
  return nullptr;
}

std::optional<detail::MediaKind> Media::mediaKind() const {
  return std::nullopt;
}

void Media::setStoredTrackRange(Range<OrvTime> const& range) noexcept {
  trackRange_ = range;
}

bool Media::isInstanceOf(std::shared_ptr<Source const> const& /*source*/) const {
  return false;
}

OrvTime Media::startTime() const {
  return storedTrackRange().start;
}

OrvTime Media::endTime() const {
  return storedTrackRange().end();
}

OrvTime Media::duration() const {
  return storedTrackRange().duration;
}

SafeRational Media::parentTimeToThisTime(SafeRational t) const {
  // storedTrackRange() takes no lock of its own, so this one keeps an edit from changing the range
  // while its start is read.
  ProjectReadLock lock(projectMutex());
  return t - SafeRational(storedTrackRange().start);
}

SafeRational Media::clippingParentTimeToThisTime(SafeRational t) const {
  SafeRational const time = parentTimeToThisTime(t);
  // With a track range of start 100 and duration 50, t = 80 gives -20 and is held to 0, and t =
  // 170 gives 70 and is held to 50.
  if (time <= SafeRational(0)) {
    return SafeRational(0);
  }
  SafeRational const length(duration());
  return time >= length ? length : time;
}

std::optional<Range<OrvTime>> Media::effectParameterSpan(
    std::shared_ptr<ParameterInterface const> const& parameter, std::optional<RationalTime> start,
    std::optional<RationalTime> end) const {
  OrvTime const first = start ? RationalUtil::toOrvTime(fromParameterTime(parameter, *start)) : 0;
  OrvTime const last =
      end ? RationalUtil::toOrvTime(fromParameterTime(parameter, *end)) : trackRange().duration;
  // Range takes a duration, not an end. For a track duration of 300, a start that converts to 40
  // and no end give (40, 260).
  return Range<OrvTime>(first, last - first);
}

template class ValueException<std::shared_ptr<Media const>>;
template class ValueException<std::shared_ptr<Media>>;

}  // namespace Orvanta

namespace Orvanta::detail {

std::optional<MediaKind> mediaKindOf(Media const& media) {
  return media.mediaKind();
}

MediaKindRow const* mediaKindRowOf(Media const& media) {
  std::optional<MediaKind> const kind = mediaKindOf(media);
  return kind ? &mediaKindRow(*kind) : nullptr;
}

bool liesOnTrack(Media const& media) {
  // A half may have no track of its own, so the walk goes on to the media enclosing it, and one
  // placed ancestor is enough.
  for (Media const* part = &media; part != nullptr; part = part->enclosingMedia()) {
    if (!part->parentTrack().expired()) {
      return true;
    }
  }
  return false;
}

bool anyWithin(Media const& media, FunctionRef<bool(Media const&)> test) {
  // Depth first, the media itself before its contents; the first true ends every level of the
  // walk.
  return test(media) ||
         media.anyMediaInside([&](Media const& part) { return anyWithin(part, test); });
}

int nestingWithin(Media const& media) {
  if (!media.holdsMedia()) {
    return 0;
  }
  int deepest = 0;
  media.anyMediaInside([&deepest](Media const& part) {
    deepest = std::max(deepest, nestingWithin(part));
    // False keeps the walk going, so that every part is measured. A group holding only an empty
    // group gives 2: the inner one counts 1, the outer adds 1.
    return false;
  });
  return deepest + 1;
}

int nestingAbove(EffectTimeConverter const& converter) {
  int levels = 0;
  // Starts at the parent, so the converter itself is not counted; parents that hold no media are
  // passed through without adding a level.
  for (EffectTimeConverter const* parent = converter.storedTimeConverterParent(); parent != nullptr;
       parent = parent->storedTimeConverterParent()) {
    if (parent->holdsMedia()) {
      ++levels;
    }
  }
  return levels;
}

}  // namespace Orvanta::detail
