#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/timeline/RemoveTrackInfo.h"

namespace Orvanta {

class AudioMixer;
class AudioTrack;
class Clipping;
class EdgeModCommandHandler;
class Effect;
class Effectable;
class ImageTrack;
class Media;
class MediaState;
class Mixer;
class ParameterInterface;
class Parametric;
class Source;
class Timeline;
class Track;
class VectorNode;
class VisualMixer;
class VisualTrack;
template <typename T>
class Attribute;

// The primitive model edits through which commands change a project, and nothing else: every
// `Command::execute`, `unexecute` and `reexecute` receives the handler and calls these. The
// project implements it. Each operation forwards to the model object that owns the data and
// returns what a command needs to undo the edit; whatever the model throws passes through.
//
// The operations are the rows of CommandHandlerPrimitives.def, which describes each; every
// handler declares them from that list. Beside them, one edit is the same for every handler
// and so no primitive: `setAttributeValue`. They take no lock of their own (a command runs under
// the project's write lock), except `timeline`, `visualMixer` and `audioMixer`, which take the
// project's read lock; the others are `ORVANTA_UNDER_WRITE_LOCK`, so that clang's thread-safety
// analysis refuses a call from outside a command (see `ProjectWriter`).
class ORVANTA_EXPORT CommandHandler {
 public:
  // The media and tracks that `removeMedia(track, media)` took off, in removal order.
  using RemovedMedia =
      std::vector<std::pair<std::shared_ptr<Media const>, std::shared_ptr<Track const>>>;
  // The effect `removeEffect` took off and the index it had.
  using RemovedEffect = std::pair<std::shared_ptr<Effect>, int>;

  virtual ~CommandHandler();

#define ORVANTA_HANDLER_PRIMITIVE(Result, name, Parameters, Arguments, Qualifiers) \
  virtual Result name Parameters Qualifiers ORVANTA_UNDER_WRITE_LOCK = 0;
#define ORVANTA_HANDLER_READ_LOCKED(Result, name, Parameters, Arguments, Qualifiers) \
  virtual Result name Parameters Qualifiers = 0;
#include "orvanta/history/CommandHandlerPrimitives.def"

  // Stores `value` in `attribute`, which then notifies its observers once, and returns the value
  // it held before. The same for every handler: the attribute is changed in place, whatever
  // project it belongs to (include the attribute's header to use it). Throws `OrvantaException`
  // "attempting to use a null attribute" for an empty attribute, and passes on the attribute's
  // refusal of a value of another project (`Attribute::setValue`), before any change.
  template <typename T>
  T setAttributeValue(std::shared_ptr<Attribute<T> const> const& attribute,
                      T const& value) ORVANTA_UNDER_WRITE_LOCK {
    if (attribute == nullptr) {
      throw OrvantaException("attempting to use a null attribute");
    }
    return std::const_pointer_cast<Attribute<T>>(attribute)->setValue(value);
  }

 protected:
  CommandHandler() = default;
  CommandHandler(CommandHandler const&) = default;
  CommandHandler& operator=(CommandHandler const&) = default;
};

}  // namespace Orvanta
