#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

ThreadSafe::~ThreadSafe() = default;

}  // namespace Orvanta
