/*
 * Holds nothing but the interface's destructor, defaulted out of line.
 */
#include "orvanta/media/FileRepresentation.h"

namespace Orvanta {

FileRepresentation::~FileRepresentation() = default;

}  // namespace Orvanta
