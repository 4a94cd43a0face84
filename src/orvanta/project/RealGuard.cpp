#include "orvanta/project/RealGuard.h"

#include <utility>

#include "orvanta/project/SourceBin.h"
#include "orvanta/project/detail/GuardDispatcher.h"

namespace Orvanta {

void RealGuard::check(std::shared_ptr<SourceBin const> sourceBin,
                      std::shared_ptr<Media const> media) const {
  detail::GuardDispatcher dispatcher(std::move(sourceBin));
  dispatcher.visit(media);
}

}  // namespace Orvanta
