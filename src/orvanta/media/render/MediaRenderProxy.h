#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;
template <typename T>
class Parameter;

// What the host's renderer holds in place of a media: a small read-only object that stands for
// one media and answers the renderer's questions by asking the media at the moment they are
// asked. Nothing is cached, so edits made after the proxy was made are seen at the next
// question. A proxy shares the ownership of its media, which therefore outlives its removal
// from a track for as long as the proxy lives.
//
// Two families derive from it: `VisualMediaRenderProxy` for the picture of a media and
// `AudioMediaRenderProxy` for its sound, each made by its own `create`.
//
// Locking: every answer but `media()` holds the read lock of the media's project for its whole
// duration (and throws `DanglingWeakPtrException<ThreadSafe const>` once the project is gone),
// so a renderer may ask from its own thread while commands run: each answer is read whole
// between two commands, but two answers read one after the other may straddle a command (a
// renderer that needs several of one moment holds a `ProjectReadLock` around them, and the
// answers it asks inside it read under that lock, at the cost of a few reads). `media()` takes
// no lock: a proxy's media never changes.
class ORVANTA_EXPORT MediaRenderProxy {
 public:
  MediaRenderProxy(MediaRenderProxy const&) = delete;
  MediaRenderProxy& operator=(MediaRenderProxy const&) = delete;
  virtual ~MediaRenderProxy();

  // The media the proxy stands for: the very media given to `create`.
  virtual std::shared_ptr<Media const> media() const = 0;

  // The range of its source the renderer is to play: the media's `mediaRange`; for a unified
  // media, the `mediaRange` of the half the proxy's family stands for (the visual half for a
  // visual proxy, the audio half for an audio one).
  Range<double> mediaRange() const;

  // The value of `parameter` at the media's parametric time `time` after the media's
  // parametric transform (its edge modifications): the media's
  // `transformedDoubleParameterValueAtTime`, which holds the lock for its whole answer.
  double transformedDoubleParameterValueAtTime(
      std::shared_ptr<Parameter<double> const> const& parameter, SafeRational time) const;

 protected:
  MediaRenderProxy() = default;

  // Of the media ranges of a unified media's `audio` half and `visual` half, the one that the
  // family plays.
  virtual Range<double> familyMediaRange(Range<double> const& audio,
                                         Range<double> const& visual) const = 0;
};

}  // namespace Orvanta
