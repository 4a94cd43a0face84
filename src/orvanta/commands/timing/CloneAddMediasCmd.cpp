/*
 * Keeps a table of media per destination track and turns it into clone and add steps. Mapping only
 * fills the table and compares track ranges; the work happens on execution, in one pass that finds
 * a common earliest start and a second that copies, edits, records and places each media. The
 * clone map outlives the run, and the lookups read it and the table without changing either.
 */
#include "orvanta/commands/timing/CloneAddMediasCmd.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "orvanta/commands/CloneCmd.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

// `time` + (`start` - `earliest`); refused when it is no 64-bit time.
OrvTime placement(OrvTime time, OrvTime start, OrvTime earliest) {
  // Each half is checked by itself, so a difference that does not fit is refused even if adding
  // the time would bring it back in range. With time 100, start 70 and earliest 50 the offset is
  // 20 and the result 120.
  std::optional<OrvTime> const offset = detail::checkedSubtract(start, earliest);
  std::optional<OrvTime> const placed = offset ? detail::checkedAdd(time, *offset) : std::nullopt;
  if (!placed) {
    throw ValueException<OrvTime>("clone placement is out of range", start);
  }
  return *placed;
}

}  // namespace

CloneAddMediasCmd::CloneEditor::~CloneEditor() = default;

CloneAddMediasCmd::CloneAddMediasCmd(OrvTime time) : time_(time) {}

void CloneAddMediasCmd::addMapping(std::shared_ptr<Track const> track,
                                   std::shared_ptr<Media const> media) {
  detail::requireTrack(track.get());
  detail::requireMedia(media.get());
  auto const entry = mappings_.find(track);
  if (entry != mappings_.end()) {
    Range<OrvTime> const range = media->trackRange();
    for (std::shared_ptr<Media const> const& mapped : entry->second) {
      Range<OrvTime> const other = mapped->trackRange();
      // Ranges are compared as they lie at mapping time; a media moved afterwards is not checked
      // again here.
      if (range.intersection(other).duration > 0) {
        throw CollisionException(media, mapped, other.start);
      }
    }
  }
  mappings_[std::move(track)].insert(std::move(media));
}

CloneAddMediasCmd::CloneAddMediasCmd(CloneAddMediasCmd const& other)
    : CommandBase(other),
      mappings_(other.mappings_),
      cloneMap_(other.cloneMap_),
      time_(other.time_) {
  startOwnHistory();
}

void CloneAddMediasCmd::addCloneEditor(std::shared_ptr<CloneEditor> editor) {
  if (editor == nullptr) {
    throw OrvantaException("attempting to use a null clone editor");
  }
  cloneEditors_.push_back(std::move(editor));
}

std::shared_ptr<Track const> CloneAddMediasCmd::mappedTrack(
    std::shared_ptr<Media const> const& media) const {
  auto const entry = std::find_if(
      mappings_.begin(), mappings_.end(),
      [&media](Mappings::value_type const& each) { return each.second.contains(media); });
  return entry == mappings_.end() ? nullptr : entry->first;
}

std::shared_ptr<CloneAddMediasCmd::MediaList> CloneAddMediasCmd::clones() const {
  auto clones = std::make_shared<MediaList>();
  clones->reserve(cloneMap_.size());
  // The map has one entry per distinct media, so a media mapped to two tracks yields one copy here
  // although two were placed.
  for (auto const& entry : cloneMap_) {
    clones->push_back(entry.second);
  }
  return clones;
}

void CloneAddMediasCmd::executeCommands(CommandHandler const* /*handler*/) {
  cloneAndAdd();
}

void CloneAddMediasCmd::cloneAndAdd() {
  // One base serves all tracks, which keeps the offsets between tracks as well as within them. It
  // stays unset only when no media is mapped.
  std::optional<OrvTime> earliest;
  for (auto const& [track, medias] : mappings_) {
    for (std::shared_ptr<Media const> const& media : medias) {
      OrvTime const start = media->trackRange().start;
      if (!earliest || start < *earliest) {
        earliest = start;
      }
    }
  }
  for (auto const& [track, medias] : mappings_) {
    for (std::shared_ptr<Media const> const& media : medias) {
      // Reading the base is valid because this loop body runs only if the scan above met a media.
      // A placement out of range throws before this media is cloned.
      OrvTime const placed = placement(time_, media->trackRange().start, *earliest);
      auto const cloning = CloneCmd<Media>::create(media);
      MultiCommand::execute(cloning);
      std::shared_ptr<Media> const copy = cloning->clonedObject();
      for (std::shared_ptr<CloneEditor> const& editor : cloneEditors_) {
        editor->editClone(copy);
      }
      // Entered after the editors and before the add: a throwing editor leaves no new entry, a
      // refused add does.
      cloneMap_[media] = copy;
      MultiCommand::execute(AddMediaCmd::create(track, copy, placed));
    }
  }
}

}  // namespace Orvanta
