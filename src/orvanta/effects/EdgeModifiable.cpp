#include "orvanta/effects/EdgeModifiable.h"

namespace Orvanta {

EdgeModifiable::~EdgeModifiable() = default;

void EdgeModifiable::restoreRightEdgeModification(std::string const& group,
                                                  EdgeModification&& modification) {
  addRightEdgeModification(group, modification);
}

}  // namespace Orvanta
