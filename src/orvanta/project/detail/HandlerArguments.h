#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/refcount_ptr.h"

namespace Orvanta {

class Media;
class Mixer;
class ReadWriteMutex;
class Track;

}  // namespace Orvanta

// How the project's handler takes the objects a command hands it: the project owns the whole
// model, so what arrives as const may be changed, but only once it is known to be set and to
// belong to the project.
namespace Orvanta::detail {

template <typename T>
std::shared_ptr<std::remove_const_t<T>> mutableOf(std::shared_ptr<T> const& object) {
  return std::const_pointer_cast<std::remove_const_t<T>>(object);
}

// `object` made mutable; throws `OrvantaException` "attempting to use a null <what>" when it
// is empty.
template <typename T>
std::shared_ptr<std::remove_const_t<T>> required(std::shared_ptr<T> const& object,
                                                 char const* what) {
  if (object == nullptr) {
    throw OrvantaException(std::string("attempting to use a null ") + what);
  }
  return mutableOf(object);
}

// Whether `object` is a model object bound to another project's lock than `mutex`, or to a
// project that is gone. An empty `object`, or one that is no model object, is not. Allocates
// nothing.
template <typename T>
bool boundElsewhere(T const* object, ReadWriteMutex const* mutex) {
  auto const* const bound = dynamic_cast<SubProject const*>(object);
  return bound != nullptr && !bound->boundTo(mutex);
}

// Throws `OrvantaException` "<what> doesn't belong to project" when `object` is bound elsewhere
// (`boundElsewhere`).
template <typename T>
void requireBound(T const* object, char const* what, ReadWriteMutex const* mutex) {
  if (boundElsewhere(object, mutex)) {
    ProjectBound::refuseForeign(what);
  }
}

// Throws `OrvantaException` "media doesn't belong to project" when `media`, or anything it holds
// at any depth, is bound elsewhere: the media on the tracks of a group's own mixer, that mixer
// and its tracks, and a unified media's halves. Allocates nothing but the message, so that
// putting back a media a command took off needs no memory.
void requireMediaBound(Media const& media, ReadWriteMutex const* mutex);
// Throws `OrvantaException` "track doesn't belong to project" when `track` is bound elsewhere,
// then checks each media on it as `requireMediaBound` does. Allocates nothing but the message.
void requireTrackBound(Track const& track, ReadWriteMutex const* mutex);
// Throws `OrvantaException` "mixer doesn't belong to project" when `mixer` is bound elsewhere,
// then checks each of its tracks as `requireTrackBound` does. Allocates nothing but the message.
void requireMixerBound(Mixer const& mixer, ReadWriteMutex const* mutex);

// `object` made mutable, once it is known to be set and, when it is a model object, bound to
// the project whose lock is `mutex` (`required`, then `requireBound`).
template <typename T>
std::shared_ptr<std::remove_const_t<T>> owned(std::shared_ptr<T> const& object, char const* what,
                                              ReadWriteMutex const* mutex) {
  std::shared_ptr<std::remove_const_t<T>> result = required(object, what);
  requireBound(result.get(), what, mutex);
  return result;
}

// The same for an intrusively counted object (a vector node), bound to a project as every
// `ProjectBound` is: `object` made mutable, once it is known to be set ("attempting to use a
// null <what>") and bound to the project whose lock is `mutex` ("<what> doesn't belong to
// project").
template <typename T>
refcount_ptr<std::remove_const_t<T>> owned(refcount_ptr<T> const& object, char const* what,
                                           ReadWriteMutex const* mutex) {
  if (object == nullptr) {
    throw OrvantaException(std::string("attempting to use a null ") + what);
  }
  ProjectBound const& bound = *object;
  bound.requireBoundTo(mutex, what);
  return refcount_ptr<std::remove_const_t<T>>(const_cast<std::remove_const_t<T>*>(object.get()));
}

}  // namespace Orvanta::detail
