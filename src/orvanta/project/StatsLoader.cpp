/*
 * Defines the loader's virtual destructor, its only member with a body.
 */
#include "orvanta/project/StatsLoader.h"

namespace Orvanta {

StatsLoader::~StatsLoader() = default;

}  // namespace Orvanta
