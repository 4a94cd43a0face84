#pragma once

#include <memory>

#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Media;
template <typename T>
class LeftParameter;

// How a media that carries sound makes its captions parameter: a small strategy object that
// the media holds and asks once, the first time its captions are wanted. The host may give a
// media a generator of its own; a media starts with an `EmptyCaptionsParameterGenerator`. A
// copy of a media holds a clone of the generator, so two media never share one by copying.
class ORVANTA_EXPORT CaptionsParameterGenerator {
 public:
  virtual ~CaptionsParameterGenerator();

  // A new generator of the same kind, owned by the caller.
  [[nodiscard]] virtual CaptionsParameterGenerator* clone() const = 0;

  // A new captions parameter for `media` (may be null), bound to `projectMutex`, owned by a
  // shared pointer that is also its reference to itself. A media calls it while it holds its
  // own guard of the captions (and the project's read lock when the request is a read), so a
  // generator must not ask the same media for its captions again.
  virtual std::shared_ptr<LeftParameter<CaptionData>> generate(
      Media const* media, std::weak_ptr<ThreadSafe const> projectMutex) const = 0;

 protected:
  CaptionsParameterGenerator() = default;
  CaptionsParameterGenerator(CaptionsParameterGenerator const&) = default;
  CaptionsParameterGenerator& operator=(CaptionsParameterGenerator const&) = default;
};

}  // namespace Orvanta
