/*
 * Builds a clipping from a list of media whenever the base class's `execute` asks for one.
 */
#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"

#include <utility>

#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

CopySelectClippingCmd::CopySelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                                             std::vector<std::shared_ptr<Media const>> const& media,
                                             std::string const& name)
    : CopyClippingCmd(std::move(timeline), name), media_(media) {}

std::shared_ptr<Clipping> CopySelectClippingCmd::makeClipping(std::string const& name) const {
  // `media_` is the command's own copy of the list, so later changes to the caller's vector don't
  // alter what a redo copies.
  return Clipping::create(timeline(), media_, name);
}

}  // namespace Orvanta
