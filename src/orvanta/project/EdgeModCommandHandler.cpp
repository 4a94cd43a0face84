#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

EdgeModCommandHandler::~EdgeModCommandHandler() = default;

}  // namespace Orvanta
