/*
 * Defines the destructor of `FileRepresentation` out of line, with default behaviour.
 */
#include "orvanta/media/core/FileRepresentation.h"

namespace Orvanta {

FileRepresentation::~FileRepresentation() = default;

}  // namespace Orvanta
