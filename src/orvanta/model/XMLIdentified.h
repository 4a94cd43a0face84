#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class XMLOptions;

// An object's identity in a written document. A virtual base of XMLable and of Parametric, so
// an object that is both has one identity. An implementation object inside a model object may
// override xmlIdent to answer its owner's identifier, so both share one id in a document.
class ORVANTA_EXPORT XMLIdentified {
 public:
  virtual ~XMLIdentified();

  // The object's identifier in the run that `options` carries.
  virtual unsigned int xmlIdent(XMLOptions& options) const = 0;

  // Identifiers for the host from the process-wide IdentManager; unrelated to the identifiers
  // a writing run assigns.
  static unsigned int newXMLIdent();
  static void retireXMLIdent(unsigned int ident);
};

}  // namespace Orvanta
