#pragma once

#include <memory>

#include "orvanta/foundation/CaptionData.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/SmallMutex.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

class CaptionsParameterGenerator;
class Media;
class Scalable;

}  // namespace Orvanta

namespace Orvanta::detail {

// The empty generator every media starts with (an `EmptyCaptionsParameterGenerator`), made once
// and never destroyed: media may outlive the process's static objects. Defined beside that
// generator.
std::shared_ptr<CaptionsParameterGenerator> const& emptyCaptionsGenerator();

// The captions of a media that carries sound, written once for every such media (the audio
// media, groups): made by the media's generator (an `EmptyCaptionsParameterGenerator` at first)
// the first time they are asked for, and kept from then on. The captions consult the media's
// time scalar; the media lets go of them when it dies (`release`), so that they can outlive it
// in other hands.
//
// Captions are made at most once, also when several readers ask for them at once: the caller
// holds the project's lock (the read lock, for a read) before it asks, and the generator then
// runs under a guard of this object's own, never the other way round.
//
// The empty generator holds no state, so every media that still has it shares one, made once
// for the process and kept until it ends; a generator set by a host is the media's own.
class LazyCaptions {
 public:
  LazyCaptions();
  // Clones of `other`'s generator (the shared empty one stays shared) and of its captions when
  // they were made, the captions consulting `owner`.
  LazyCaptions(LazyCaptions const& other, Scalable const* owner);
  LazyCaptions(LazyCaptions const&) = delete;
  LazyCaptions& operator=(LazyCaptions const&) = delete;
  ~LazyCaptions();

  // The captions, made by the generator with `owner` and `projectMutex` when they do not exist
  // yet; nobody is notified. A generator that throws leaves the media without captions; without
  // a generator, `OrvantaException` "trying to make captions without a captions parameter
  // generator".
  std::shared_ptr<LeftParameter<CaptionData>> madeOnce(
      Media const* owner, std::weak_ptr<ThreadSafe const> const& projectMutex) const;
  // The captions as they are, empty when not made; never makes them.
  std::shared_ptr<LeftParameter<CaptionData>> current() const;
  // Replaces the generator; captions already made are kept.
  void setGenerator(std::shared_ptr<CaptionsParameterGenerator> generator) const;
  // The captions stop consulting their media: for the media's destructor. Takes no lock of the
  // project.
  void release() noexcept;

 private:
  mutable SmallMutex guard_;
  mutable std::shared_ptr<LeftParameter<CaptionData>> captions_;
  mutable std::shared_ptr<CaptionsParameterGenerator> generator_;
};

}  // namespace Orvanta::detail
