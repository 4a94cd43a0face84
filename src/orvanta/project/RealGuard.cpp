#include "orvanta/project/RealGuard.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/Sourceable.h"
#include "orvanta/media/UnifiedMedia.h"
#include "orvanta/media/detail/MediaKindOf.h"
#include "orvanta/project/SourceBin.h"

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

}  // namespace

void RealGuard::check(std::shared_ptr<SourceBin const> sourceBin,
                      std::shared_ptr<Media const> media) const {
  // The kind's row says how the guard sees it; a media of no kind shows no file.
  detail::MediaKindRow const* const row = detail::mediaKindRowOf(*media);
  if (row == nullptr) {
    return;
  }
  switch (row->guard) {
    case detail::GuardCheck::Accept:
      return;
    case detail::GuardCheck::Source:
      // Held as a `Media`, a file media's source is read through its `Sourceable` side.
      checkSource(sourceBin.get(), *media);
      return;
    case detail::GuardCheck::Halves:
      dynamic_cast<UnifiedMedia const&>(*media).accessInternals(
          [&](std::shared_ptr<AudioMedia const> const& audio,
              std::shared_ptr<VisualMedia const> const& visual) {
            check(sourceBin, audio);
            check(sourceBin, visual);
          });
      return;
    case detail::GuardCheck::CannotLookInside:
      // Groups cannot be looked inside yet (their class is not part of the library): refused
      // rather than accepted unchecked.
      throw OrvantaException("attempting to add a media the guard cannot look inside");
  }
}

}  // namespace Orvanta
