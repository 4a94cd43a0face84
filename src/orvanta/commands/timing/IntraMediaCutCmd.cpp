/*
 * Cuts a range out of one media by building the later piece as a clone, shortening the original
 * and then placing the clone. A check first finds the media and stores it in `media_`, which the
 * later steps read. Clones of it and of its linked medias are gathered with their target tracks in
 * a list whose first entry belongs to the cut media. Only then is the original trimmed, after
 * which the list is placed and linked. Apart from the start trim of the clones, the edits run as
 * sub-commands, so the composite can undo them.
 */
#include "orvanta/commands/timing/IntraMediaCutCmd.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "orvanta/commands/detail/MediaAtCut.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/effects/EdgeModCloneCmd.h"
#include "orvanta/commands/effects/MoveEdgeModCmd.h"
#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/LinkException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

// The end of `range`, wrapping as the cut's 64-bit sums do.
OrvTime cutRangeEnd(Range<OrvTime> const& range) {
  return detail::wrappingAdd(range.start, range.duration);
}

// The negated whole time units of `length`: the offset that clears them.
SafeRational clearingOffset(SafeRational const& length) {
  return SafeRational(detail::wrappingNegate(RationalUtil::toOrvTime(length)));
}

}  // namespace

IntraMediaCutCmd::IntraMediaCutCmd(std::shared_ptr<Track const> track, Range<OrvTime> const& range)
    : track_(std::move(track)), range_(range), createdMedias_(std::make_shared<MediaList>()) {}

void IntraMediaCutCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("track", pointerText(track_.get()));
  options.attribute("media", pointerText(media_.get()));
  options.attribute("start", range_.start);
  options.attribute("duration", range_.duration);
}

IntraMediaCutCmd::IntraMediaCutCmd(IntraMediaCutCmd const& other)
    : CommandBase(other),
      track_(other.track_),
      range_(other.range_),
      createdMedias_(std::make_shared<MediaList>()) {}

Range<OrvTime> IntraMediaCutCmd::effectRangeInMedia(Media const& media, Effect const& effect) {
  // Converted on the media's default axis (an empty reference parameter). Every media kind
  // converts its first parameter's times the same way, a transition has no parameter at all,
  // and listing the parameters would make an audio media's captions parameter, which the
  // project then writes and an undo does not take away.
  Range<OrvTime> range =
      RationalUtil::toOrvTimeRange(media.fromParameterTimeRange(effect.parameterRange()));
  // The length is chosen so that `cutRangeEnd` gives the largest time again, even where the
  // subtraction wraps: for a start of -5 the duration wraps to a negative number, and adding the
  // start wraps it back.
  if (range.duration < 0) {
    range.duration = detail::wrappingSubtract(std::numeric_limits<OrvTime>::max(), range.start);
  }
  return range;
}

void IntraMediaCutCmd::executeCommands(CommandHandler const* /*handler*/) {
  // A failed cut, whose steps the composite undoes, lists no piece of its own: a cut tried
  // again lists only the pieces it placed.
  std::size_t const listed = createdMedias_->size();
  try {
    cut();
  } catch (...) {
    // Pieces listed by earlier successful runs sit below `listed` and stay.
    createdMedias_->erase(createdMedias_->begin() + static_cast<std::ptrdiff_t>(listed),
                          createdMedias_->end());
    throw;
  }
}

void IntraMediaCutCmd::cut() {
  detail::requireTrack(track_.get());
  checkCutRange();
  Range<OrvTime> const trackRange = media_->trackRange();
  // For a media over 100 to 160 and a range over 120 to 130, `trimAmount` is 40, `cutOffset` is 30
  // and `cutEnd` is 130: the media keeps 100 to 120 and the clone goes to 130 to 160.
  OrvTime const trimAmount = detail::wrappingSubtract(cutRangeEnd(trackRange), range_.start);
  OrvTime const cutOffset = detail::wrappingSubtract(cutRangeEnd(range_), trackRange.start);
  OrvTime const cutEnd = cutRangeEnd(range_);

  std::vector<Placement> placements;
  // The clones are made while the media still has its full length, since the trim below takes away
  // the part they hold.
  std::shared_ptr<Media const> const first = makeCutClone(media_, cutOffset);
  placements.emplace_back(track_, first);
  cutLinkedMedias(cutOffset, placements);

  // The trim comes before the clones are added; otherwise a clone would overlap the media still
  // lying there. The edge clearing after it depends on the media's shortened duration.
  MultiCommand::execute(TrimEndCmd::create(track_, media_, trimAmount));
  clearStraddlingRightEdgeMods(media_);
  addCutClones(placements, cutEnd);
  // Entry 0 is `first` itself, so linking starts at 1.
  for (std::size_t i = 1; i < placements.size(); ++i) {
    MultiCommand::execute(LinkCmd::create(first, placements[i].second));
  }
}

void IntraMediaCutCmd::checkCutRange() {
  std::shared_ptr<Media const> const first = detail::mediaAtCut(*track_, range_.start).second;
  std::shared_ptr<Media const> const last = detail::mediaAtCut(*track_, cutRangeEnd(range_)).second;
  // A range ending exactly where the media ends is refused here, since the lookup then gives the
  // next media or none. Two empty lookups are equal and go on to the null check below.
  if (last != first) {
    throw ValueException<Range<OrvTime>>("range for intramedia cut spans multiple medias", range_);
  }
  // Stored before the boundary check, so a command refused there still writes this media in its
  // XML.
  media_ = first;
  if (media_ == nullptr) {
    throw ValueException<Range<OrvTime>>("intramedia cut range doesn't start in a media", range_);
  }
  if (range_.start == media_->trackRange().start) {
    throw ValueException<Range<OrvTime>>("trying to do an intramedia cut on clip boundries",
                                         range_);
  }
}

std::shared_ptr<Media const> IntraMediaCutCmd::makeCutClone(
    std::shared_ptr<Media const> const& media, OrvTime offset) {
  auto const cloning = EdgeModCloneCmd::create(media);
  MultiCommand::execute(cloning);
  std::shared_ptr<Media> const clone = cloning->mediaClone();
  detail::requireMedia(clone.get());
  // Listed at once; if a later step throws, `executeCommands` cuts the list back.
  createdMedias_->push_back(clone);
  // The start trim must come before the edge clearing, which takes time 0 as the clone's new
  // start.
  ParentlessMediaEditor(clone).trimStart(offset);
  clearStraddlingLeftEdgeMods(clone);
  return clone;
}

void IntraMediaCutCmd::cutLinkedMedias(OrvTime offset, std::vector<Placement>& placements) {
  // Taken first: the links are read while no sub-command runs.
  std::vector<std::weak_ptr<Media const>> links;
  {
    Media const& reader = *media_;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      links.emplace_back(*link);
    }
  }
  Range<OrvTime> const trackRange = media_->trackRange();
  for (std::weak_ptr<Media const> const& link : links) {
    std::shared_ptr<Media const> const linked = link.lock();
    if (linked == nullptr) {
      throw DanglingWeakPtrException<Media const>(link);
    }
    Range<OrvTime> const linkedRange = linked->trackRange();
    // One offset trims every clone and one time places them all, so a linked media must cover
    // exactly the same stretch of track time.
    if (linkedRange.start != trackRange.start || linkedRange.duration != trackRange.duration) {
      throw LinkException(linkedRange, trackRange);
    }
    std::weak_ptr<Track const> const parent = linked->parentTrack();
    std::shared_ptr<Track const> linkedTrack = parent.lock();
    if (linkedTrack == nullptr) {
      throw DanglingWeakPtrException<Track const>(parent);
    }
    placements.emplace_back(std::move(linkedTrack), makeCutClone(linked, offset));
  }
}

void IntraMediaCutCmd::clearStraddlingLeftEdgeMods(std::shared_ptr<Media const> const& clone) {
  // The count is read again on every pass.
  for (int i = 0; i < clone->numEffects(); ++i) {
    std::shared_ptr<Effect const> const effect = clone->effectAtIndex(i);
    Range<OrvTime> const range = effectRangeInMedia(*clone, *effect);
    // Both bounds are strict: an effect over -10 to 20 crosses the clone's start, while one over
    // -10 to 0 or 0 to 20 does not and keeps its left edge.
    if (range.start < 0 && cutRangeEnd(range) > 0) {
      std::shared_ptr<std::vector<std::string>> const groups = effect->edgeModGroupNames();
      for (std::string const& group : *groups) {
        MultiCommand::execute(MoveLeftEdgeModCmd::create(
            effect, group, clearingOffset(effect->leftEdgeModificationLength(group))));
      }
    }
  }
}

void IntraMediaCutCmd::clearStraddlingRightEdgeMods(std::shared_ptr<Media const> const& media) {
  for (int i = 0; i < media->numEffects(); ++i) {
    OrvTime const duration = media->trackRange().duration;
    std::shared_ptr<Effect const> const effect = media->effectAtIndex(i);
    Range<OrvTime> const range = effectRangeInMedia(*media, *effect);
    // With a trimmed duration of 20, an effect over 5 to 30 crosses the new end, and one over 5 to
    // 20 does not. An effect that runs on for ever ends at the largest time, so it counts as
    // crossing when it begins before the new end.
    if (range.start < duration && cutRangeEnd(range) > duration) {
      std::shared_ptr<std::vector<std::string>> const groups = effect->edgeModGroupNames();
      for (std::string const& group : *groups) {
        MultiCommand::execute(MoveRightEdgeModCmd::create(
            effect, group, clearingOffset(effect->rightEdgeModificationLength(group))));
      }
    }
  }
}

void IntraMediaCutCmd::addCutClones(std::vector<Placement> const& placements, OrvTime time) {
  for (Placement const& placement : placements) {
    MultiCommand::execute(AddMediaCmd::create(placement.first, placement.second, time));
  }
}

}  // namespace Orvanta
