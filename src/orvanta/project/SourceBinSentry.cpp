/*
 * Defines the sentry's virtual destructor, its only member with a body.
 */
#include "orvanta/project/SourceBinSentry.h"

namespace Orvanta {

SourceBinSentry::~SourceBinSentry() = default;

}  // namespace Orvanta
