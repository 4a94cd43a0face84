#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/detail/MadeOnce.h"

namespace Orvanta {

class XMLOptions;

}  // namespace Orvanta

namespace Orvanta::detail {

// An attribute of a media (its ident, an audio media's sample rate, bit depth or gain) that the
// media holds as a plain value until somebody asks for the attribute: then it is made once,
// holding that value, thread-safely (`MadeOnce`), and the same object is handed out every time
// after. Until then the media writes the attribute's XML as the made attribute would, with an
// identifier taken from the run in the same order, given to no object: nothing can refer to
// an attribute nobody holds.
//
// Making runs under the project's read or write lock, or under none where the media hands the
// attribute out without one: first requests on several threads at once still get one object.
// The copy runs in the media's copy constructor.
template <typename T>
class LazyAttribute {
 public:
  // An attribute holding `initial`, not made.
  explicit LazyAttribute(T initial);
  // A clone of `other`'s attribute when it is made (value and metadata, no observers), none
  // otherwise; the same value either way.
  LazyAttribute(LazyAttribute const& other);
  LazyAttribute& operator=(LazyAttribute const&) = delete;
  ~LazyAttribute();

  // The attribute, made holding the initial value and bound to `projectMutex` when there is
  // none yet.
  std::shared_ptr<Attribute<T>> const& made(
      std::weak_ptr<ThreadSafe const> const& projectMutex) const;

  // Writes the attribute as its `toXML` does, or the element the made attribute would write
  // while it is not made.
  void toXML(XMLOptions& options, int indentation, std::string_view extra) const;

 private:
  T initial_;
  MadeOnce<Attribute<T>> made_;
};

extern template class LazyAttribute<std::string>;
extern template class LazyAttribute<unsigned int>;
extern template class LazyAttribute<double>;

}  // namespace Orvanta::detail
