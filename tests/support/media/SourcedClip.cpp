/*
 * Answers whether a clip shows a source purely by pointer identity; the stored address is compared
 * and not dereferenced here.
 */
#include "support/media/SourcedClip.h"

#include <utility>

namespace Orvanta::testing {

SourcedClip::SourcedClip(std::weak_ptr<ThreadSafe const> project, Source const* shown)
    : FakeClip(std::move(project), Range<OrvTime>(0, 10), 0, 100, Kind::TimeBased), shown_(shown) {}

bool SourcedClip::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  return source.get() == shown_;
}

}  // namespace Orvanta::testing
