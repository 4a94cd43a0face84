/*
 * Hands out identifiers from a stack of retired ones, then from a counter, with one mutex guarding
 * both.
 */
#include "orvanta/foundation/IdentManager.h"

namespace Orvanta {

IdentManager* IdentManager::instance() {
  // Deliberately never destroyed.
  static IdentManager* const pool = new IdentManager;
  return pool;
}

std::uint32_t IdentManager::newIdent() {
  std::lock_guard lock(mutex_);
  // After 0 and 1 are issued and 0 retired, the next calls give 0, then 2.
  if (!retired_.empty()) {
    std::uint32_t const ident = retired_.back();
    retired_.pop_back();
    return ident;
  }
  return nextFresh_++;
}

void IdentManager::retireIdent(std::uint32_t ident) {
  std::lock_guard lock(mutex_);
  retired_.push_back(ident);
}

}  // namespace Orvanta
