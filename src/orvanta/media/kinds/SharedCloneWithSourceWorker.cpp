/*
 * Copies file media onto another source, with the destination of each copy settled at compile
 * time. Dispatch reaches the `visit` instantiated for the media's kind, and that kind's table row
 * picks the result pointer to fill. Every copying branch goes through one helper, so a copy is
 * completed before it is stored.
 */
#include "orvanta/media/kinds/SharedCloneWithSourceWorker.h"

#include <utility>

#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/UnifiedMedia.h"

namespace Orvanta {

namespace {

// `media`'s copy on `source`, owned and completed; empty when the media declines the source.
template <typename Kind>
std::shared_ptr<Kind> sharedCloneWithSource(Kind const& media,
                                            std::shared_ptr<Source const> const& source) {
  // The raw pointer is owned at once, because `setupSharedClone` takes the shared pointer and so
  // can run only after this.
  std::shared_ptr<Kind> clone(media.cloneWithSource(source));
  if (clone) {
    media.setupSharedClone(clone);
  }
  return clone;
}

}  // namespace

SharedCloneWithSourceWorker::SharedCloneWithSourceWorker(std::shared_ptr<Source const> source)
    : source_(std::move(source)) {}

std::shared_ptr<Media> SharedCloneWithSourceWorker::media() const {
  if (visualMedia_) {
    return visualMedia_;
  }
  return audioMedia_;
}

template <typename Kind>
void SharedCloneWithSourceWorker::visit([[maybe_unused]] std::shared_ptr<Kind const> media) {
  // Being a constant, the row lets `if constexpr` discard the other branches, so a kind that is
  // not copied needs no `cloneWithSource`.
  constexpr detail::SourceCopy copy = detail::mediaKindRow(detail::kMediaKindOf<Kind>).copyOnSource;
  if constexpr (copy == detail::SourceCopy::Visual) {
    visualMedia_ = sharedCloneWithSource(*media, source_);
  } else if constexpr (copy == detail::SourceCopy::Audio) {
    audioMedia_ = sharedCloneWithSource(*media, source_);
  } else if constexpr (copy == detail::SourceCopy::Both) {
    std::shared_ptr<Kind> const both = sharedCloneWithSource(*media, source_);
    // Both results point to one object, so a change made through either shows in the other.
    audioMedia_ = both;
    visualMedia_ = both;
  }
}

#define ORVANTA_COPY_KIND_ON_SOURCE(Kind) \
  template void SharedCloneWithSourceWorker::visit(std::shared_ptr<Kind const> media);
ORVANTA_MEDIA_KINDS(ORVANTA_COPY_KIND_ON_SOURCE)
#undef ORVANTA_COPY_KIND_ON_SOURCE

}  // namespace Orvanta
