/*
 * Forwards taking and retiring host identifiers to the single IdentManager instance, keeping no
 * state of its own.
 */
#include "orvanta/model/XMLIdentified.h"

#include "orvanta/foundation/IdentManager.h"

namespace Orvanta {

XMLIdentified::~XMLIdentified() = default;

unsigned int XMLIdentified::newXMLIdent() {
  return IdentManager::instance()->newIdent();
}

void XMLIdentified::retireXMLIdent(unsigned int ident) {
  IdentManager::instance()->retireIdent(ident);
}

}  // namespace Orvanta
