/*
 * Copies the mapped tracks of a source's timeline into the project, then ties the copies together
 * in a star of links around one anchor. The track maps run first because the linking reads the
 * lists of copies that the two sub-commands have just made. A run that makes fewer than two copies
 * creates no link.
 */
#include "orvanta/commands/sources/AddSourceCmd.h"

#include <string>
#include <utility>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {
namespace {

// Runs while the arguments of the delegating constructor are evaluated, so a null source is
// refused before it is dereferenced and before the base is built.
std::shared_ptr<Timeline const> timelineOfPlacedSource(
    std::shared_ptr<Source const> const& source) {
  if (source == nullptr) {
    throw OrvantaException("attempting to use a null source");
  }
  return source->timeline();
}

}  // namespace

AddSourceCmd::AddSourceCmd(std::shared_ptr<Source const> const& source, OrvTime time,
                           Range<OrvTime> /*range*/)
    : AddSourceCmd(timelineOfPlacedSource(source), time) {}

AddSourceCmd::AddSourceCmd(std::shared_ptr<Timeline const> clipTimeline, OrvTime time)
    : CommandBase(std::move(clipTimeline), time) {}

void AddSourceCmd::executeCommands(CommandHandler const* /*handler*/) {
  runTrackMaps();
  std::shared_ptr<Media const> anchor;
  // With copies V1, V2 and A1, the first call keeps V1 as the anchor and the next two link V1 to
  // V2 and V1 to A1.
  auto const linkToAnchor = [&](std::shared_ptr<Media const> media) ORVANTA_UNDER_WRITE_LOCK {
    if (anchor == nullptr) {
      anchor = std::move(media);
    } else {
      MultiCommand::execute(LinkCmd::create(anchor, std::move(media)));
    }
  };
  for (auto const& media : visualTracksCmd()->createdMedia()) {
    linkToAnchor(media);
  }
  // An audio copy becomes the anchor only when no visual copy was made.
  for (auto const& media : audioTracksCmd()->createdMedia()) {
    linkToAnchor(media);
  }
}

AddSourceCmd::AddSourceCmd(AddSourceCmd const& other)
    : AddSourceCmd(other.clipTimeline(), other.time()) {}

void AddSourceCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("time", time());
  options.attribute("timeline", pointerText(clipTimeline().get()));
}

void AddSourceCmd::xmlBody(XMLOptions& options, int indentation) const {
  visualTracksCmd()->toXML(options, indentation, std::string());
  audioTracksCmd()->toXML(options, indentation, std::string());
}

}  // namespace Orvanta
