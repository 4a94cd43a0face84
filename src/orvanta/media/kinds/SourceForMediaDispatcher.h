#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/MediaVisitor.h"

namespace Orvanta {

class AudioMedia;
class Source;
class VisualMedia;

// Tells which source, and which track of it, a media draws on; for a group it hands back the
// group, so that the caller can look inside. Make one per media, hand it to the media's
// `receiveDispatcher`, then read `source()`, and `group()` when that is empty.
//
// What a kind does is its row of the media kinds table (`detail::MediaKindRow::source`):
// a video or audio file sets the source (empty when the media has none, replacing an earlier
// value) and its track number; a still image sets the source and track 0, whatever track it
// uses; a unified media answers as its visual half does; a group sets `group`; text boxes,
// transitions, captions and callouts leave everything as it was. Takes no lock.
class ORVANTA_EXPORT SourceForMediaDispatcher
    : public MediaVisitor<SourceForMediaDispatcher, ConstMediaDispatcher> {
 public:
  // No source, no group, track 0.
  SourceForMediaDispatcher() = default;

  std::shared_ptr<Source const> source() const { return source_; }
  std::shared_ptr<Group const> group() const { return group_; }
  int trackNumber() const { return trackNumber_; }

  // Dispatches `visual` to this dispatcher; `audio` is not looked at.
  void unifiedMediaSource(std::shared_ptr<AudioMedia const> const& audio,
                          std::shared_ptr<VisualMedia const> const& visual);

 private:
  friend MediaVisitor;

  // What the operation of `Kind` does with `media`: what the kind's row says it finds
  // (`detail::MediaKindRow::source`).
  template <typename Kind>
  void visit(std::shared_ptr<Kind const> media);

  std::shared_ptr<Source const> source_;
  std::shared_ptr<Group const> group_;
  int trackNumber_ = 0;
};

}  // namespace Orvanta
