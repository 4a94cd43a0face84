#include "orvanta/project/RealGuard.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/Sourceable.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {
namespace {

// Throws the guard's refusal unless `media` shows a source of `sourceBin`.
void checkSource(SourceBin const* sourceBin, Media const& media) {
  auto const* const sourceable = dynamic_cast<Sourceable const*>(&media);
  if (sourceable == nullptr || sourceBin == nullptr ||
      !sourceBin->hasSource(sourceable->source())) {
    throw OrvantaException("attempting to add a media whose source doesn't belong to the project");
  }
}

// Throws the guard's refusal unless every file `media` shows, at any depth, is one of
// `sourceBin`'s.
void checkMedia(SourceBin const* sourceBin, Media const& media) {
  // The kind's row says how the guard sees it; a media of no kind shows no file.
  detail::MediaKindRow const* const row = detail::mediaKindRowOf(media);
  if (row == nullptr) {
    return;
  }
  switch (row->guard) {
    case detail::GuardCheck::Accept:
      return;
    case detail::GuardCheck::Source:
      // Held as a `Media`, a file media's source is read through its `Sourceable` side.
      checkSource(sourceBin, media);
      return;
    case detail::GuardCheck::MixerMedia:
      // Each media of the group's own mixer in the mixer's order, depth first.
      // Read in place, without a list: putting a removed group back needs no memory.
      if (auto const* const group = dynamic_cast<Group const*>(&media)) {
        std::shared_ptr<Mixer const> const inside = group->mixer();
        for (auto track = inside->trackBegin(), tracks = inside->trackEnd(); track != tracks;
             ++track) {
          Track const& reader = **track;
          for (auto part = reader.mediaBegin(), end = reader.mediaEnd(); part != end; ++part) {
            checkMedia(sourceBin, *part->second);
          }
        }
        return;
      }
      // A media that only names the kind has no mixer to look inside.
      throw OrvantaException("attempting to add a media the guard cannot look inside");
    case detail::GuardCheck::Halves:
      // The audio half, then the visual half.
      if (auto const* const unified = dynamic_cast<UnifiedMedia const*>(&media)) {
        unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                                     std::shared_ptr<VisualMedia const> const& visual) {
          checkMedia(sourceBin, *audio);
          checkMedia(sourceBin, *visual);
        });
        return;
      }
      // A media that only names the kind has no halves to look inside.
      throw OrvantaException("attempting to add a media the guard cannot look inside");
  }
}

}  // namespace

void RealGuard::check(std::shared_ptr<SourceBin const> sourceBin,
                      std::shared_ptr<Media const> media) const {
  checkMedia(sourceBin.get(), *media);
}

}  // namespace Orvanta
