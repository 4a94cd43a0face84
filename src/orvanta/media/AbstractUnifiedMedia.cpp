/*
 * Defines the defaulted constructors and destructor out of line, so that their code is generated
 * here.
 */
#include "orvanta/media/AbstractUnifiedMedia.h"

namespace Orvanta {

AbstractUnifiedMedia::AbstractUnifiedMedia() = default;

AbstractUnifiedMedia::AbstractUnifiedMedia(AbstractUnifiedMedia const& other) = default;

AbstractUnifiedMedia::~AbstractUnifiedMedia() = default;

}  // namespace Orvanta
