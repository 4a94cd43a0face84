#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

// A pool of unsigned identifiers for the host (behind XMLIdentified::newXMLIdent and
// retireXMLIdent). Identifiers given back are handed out again before new ones, the most
// recently returned first. Nothing is checked: an identifier given back twice is handed out
// twice, and a value never handed out enters circulation. Safe to use from several threads.
class ORVANTA_EXPORT IdentManager : public OrvObject {
 public:
  // A fresh pool: the first identifier is 0.
  IdentManager() = default;

  // The process-wide pool, made on first use and never destroyed; not owned by the caller.
  static IdentManager* instance();

  // The most recently retired identifier, or else the next fresh one.
  std::uint32_t newIdent();

  // Gives an identifier back to the pool.
  void retireIdent(std::uint32_t ident);

 private:
  std::mutex mutex_;
  std::uint32_t nextFresh_ = 0;
  std::vector<std::uint32_t> retired_;
};

}  // namespace Orvanta
