/*
 * Gives the editing interface its destructor, defined out of line.
 */
#include "orvanta/media/editors/MediaEditing.h"

namespace Orvanta {

MediaEditing::~MediaEditing() = default;

}  // namespace Orvanta
