/*
 * Builds the text by walking tracks and media in iterator order and calling itself on the mixer of
 * each group it meets, so groups nest to the depth of the timeline.
 */
#include "support/timeline/MixerLayout.h"

#include <memory>

#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::testing {

std::string layoutOf(Mixer const& mixer, MediaLabels const& labels) {
  std::string text;
  for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
    // The text is empty only before the first track, so only that one goes without a leading
    // blank.
    text += text.empty() ? "[" : " [";
    bool first = true;
    auto const medias = (*track)->allMedias();
    for (std::shared_ptr<Media const> const& media : *medias) {
      auto const label = labels.find(media.get());
      text += first ? "" : " ";
      text += label != labels.end() ? label->second : "?";
      text += " " + std::to_string(media->startTime()) + "-" + std::to_string(media->endTime());
      if (auto const* group = dynamic_cast<Group const*>(media.get())) {
        // The same labels serve at every depth, so media inside groups need entries too.
        text += " {" + layoutOf(*group->mixer(), labels) + "}";
      }
      first = false;
    }
    text += "]";
  }
  return text;
}

}  // namespace Orvanta::testing
