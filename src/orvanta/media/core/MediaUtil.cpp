/*
 * Answers questions about a media through its public interface and computes edited track ranges.
 * The content query starts from empty flags and gathers them recursively through groups, using
 * each kind's table row. The three range previews share one path: the trim arithmetic returns an
 * optional range, and an empty one becomes an exception carrying the offset.
 */
#include "orvanta/media/core/MediaUtil.h"

#include "orvanta/effects/edges/EdgeModifiableUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/core/detail/TrimArithmetic.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

bool MediaUtil::canLink(std::shared_ptr<Media const> const& self,
                        std::shared_ptr<Media const> const& other) {
  // The null tests come first because the later ones dereference self. Only self's links are
  // searched, so a link held by other alone does not refuse the pair.
  return self != nullptr && other != nullptr && other != self && !self->isLinked(other) &&
         self->trackRange() == other->trackRange() && self->mediaRange() == other->mediaRange();
}

double MediaUtil::edgeModifiedValue(Media const& media,
                                    std::shared_ptr<ParameterInterface const> const& parameter,
                                    double value, SafeRational time) {
  return EdgeModifiableUtil::applyEdgeModifications(&media, Range<OrvTime>(0, media.duration()),
                                                    parameter, value, time);
}

namespace {

// Adds to `kinds` what `media` shows (see `MediaUtil::contentKinds`).
void addContentKinds(Media const& media, MediaUtil::ContentKinds& kinds) {
  detail::MediaKindRow const* const row = detail::mediaKindRowOf(media);
  if (row == nullptr) {
    return;
  }
  // Each flag is or-ed with its earlier value, so a later part of a group never clears what an
  // earlier one set.
  kinds.visual = kinds.visual || detail::contains(row->content, detail::Content::Visual);
  kinds.audio = kinds.audio || detail::contains(row->content, detail::Content::Audio);
  kinds.caption = kinds.caption || detail::contains(row->content, detail::Content::Caption);
  // A group shows what the media of its own mixer show, groups inside it included, read under
  // the project's read lock; a media that only names the kind holds nothing.
  if (detail::contains(row->content, detail::Content::MixerMedia) && media.holdsMedia()) {
    // anyMediaInside leaves locking to its caller. A group inside this one locks again while this
    // lock is held, so read locks must be able to nest on one thread.
    ProjectReadLock lock(media.projectMutex());
    media.anyMediaInside([&](Media const& part) {
      addContentKinds(part, kinds);
      // Goes on to the next part even when all flags are set.
      return false;
    });
  }
}

}  // namespace

MediaUtil::ContentKinds MediaUtil::contentKinds(std::shared_ptr<Media const> const& media) {
  ContentKinds kinds;
  if (media != nullptr) {
    addContentKinds(*media, kinds);
  }
  return kinds;
}

namespace {

// `range`, or the refusal of `offset` with `message` when the edit gives none.
Range<OrvTime> editedRange(std::optional<Range<OrvTime>> const& range, char const* message,
                           OrvTime offset) {
  if (!range) {
    throw ValueException<OrvTime>(message, offset);
  }
  return *range;
}

}  // namespace

Range<OrvTime> MediaUtil::movedRange(Range<OrvTime> const& range, OrvTime offset) {
  return editedRange(detail::movedTrackRange(range, offset), "invalid media move offset", offset);
}

Range<OrvTime> MediaUtil::trimmedStartRange(Range<OrvTime> const& range, OrvTime offset) {
  // The end stays put: (100, 50) trimmed by 10 becomes (110, 40), and by -10 becomes (90, 60).
  return editedRange(detail::trimmedStartTrackRange(range, offset),
                     "invalid media trim start offset", offset);
}

Range<OrvTime> MediaUtil::trimmedEndRange(Range<OrvTime> const& range, OrvTime offset) {
  // Here the start stays put: (100, 50) trimmed by 10 becomes (100, 40).
  return editedRange(detail::trimmedEndTrackRange(range, offset), "invalid media trim end offset",
                     offset);
}

}  // namespace Orvanta
