/*
 * Defines the constructors and destructor of a base whose virtual bases the concrete clip must
 * initialise itself.
 */
#include "orvanta/media/core/AbstractUnifiedMedia.h"

namespace Orvanta {

AbstractUnifiedMedia::AbstractUnifiedMedia() = default;

AbstractUnifiedMedia::AbstractUnifiedMedia(AbstractUnifiedMedia const& other)
    : Media(other), AudioMedia(other), VisualMedia(other) {}

AbstractUnifiedMedia::~AbstractUnifiedMedia() = default;

}  // namespace Orvanta
