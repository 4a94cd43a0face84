#include "orvanta/commands/StretchTrimEndCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/commands/StretchCmd.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/Media.h"

namespace Orvanta {

StretchTrimEndCmd::StretchTrimEndCmd(std::shared_ptr<Media const> media, OrvTime offset)
    : media_(std::move(media)), offset_(offset) {}

std::shared_ptr<StretchTrimEndCmd> StretchTrimEndCmd::create(std::shared_ptr<Media const> media,
                                                             OrvTime offset) {
  return std::shared_ptr<StretchTrimEndCmd>(new StretchTrimEndCmd(std::move(media), offset));
}

StretchTrimEndCmd::~StretchTrimEndCmd() = default;

std::string StretchTrimEndCmd::description() const {
  return {};
}

void StretchTrimEndCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireMedia(media_.get());
  OrvTime const duration = media_->trackRange().duration;
  SafeRational const scalar = media_->rationalScalar() *
                              SafeRational(detail::wrappingSubtract(duration, offset_)) /
                              SafeRational(duration);
  execute(StretchCmd::create(media_, scalar));
}

StretchTrimEndCmd* StretchTrimEndCmd::clone() const {
  return new StretchTrimEndCmd(media_, offset_);
}

void StretchTrimEndCmd::xmlName(XMLOptions& options) const {
  options.write("StretchTrimEndCmd");
}

void StretchTrimEndCmd::xmlAttributes(XMLOptions& /*options*/) const {}

void StretchTrimEndCmd::xmlBody(XMLOptions& /*options*/, int /*indentation*/) const {}

}  // namespace Orvanta
