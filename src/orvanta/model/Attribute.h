#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/model/AttributeInterface.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

// A named object property that is not keyframed (an ident, a width, a sample rate, a metadata
// entry): one value of type T, observable, bound to its project's lock for reading, able to
// copy itself, to tell its value as text and to write itself as an "Attribute" element:
//
//   <Attribute id="12" value="Track 1" />
//
// The value attribute holds the value's XML form (`XmlForm`: text escaped, numbers in the
// classic locale, value records in their text form); T must have one. An attribute holding a
// counted pointer to an element (the root of a tree of vector nodes) writes no value attribute
// but the element as its body (nothing when empty), and its text is "1" or "0". The
// attribute's own metadata is kept and copied, never written.
//
// Instances: std::string, bool, int, unsigned int, long long, float, double, `Color` and
// `Language`. The library's other layers instantiate further value types from the member
// definitions in "orvanta/model/detail/AttributeImpl.h".
template <typename T>
class ORVANTA_EXPORT Attribute : public MetaDataOwner, public AttributeInterface, public Subject {
 public:
  // Holds `value`, bound to `projectMutex`; no metadata, no observers. Refuses a value as
  // `setValue` does.
  Attribute(T const& value, std::weak_ptr<ThreadSafe const> projectMutex);
  // The same value and project lock, a copy of the metadata, no observers (by key or not).
  Attribute(Attribute const& other);
  Attribute& operator=(Attribute const&) = delete;
  ~Attribute() override;

  // A copy of the value, read under the project's read lock.
  T value() const;

  // Stores `value`, reports the change (also when the value did not change) and returns the
  // previous value. Takes no lock: run it under the project's write lock. An attribute's
  // report notifies at once (`Subject::reportChange()`, through an open notification delay),
  // also while an update collection is open: no shared pointer to itself could be handed to
  // the collection. A value that points at a model object that belongs to a project
  // (`ProjectHeld`: the tree of vector nodes, the screen-recording metadata) must belong to
  // the attribute's: another is refused, through the object, before anything changes.
  T setValue(T const& value);

  // Binds the attribute, with its metadata, to another project's lock, then reports as
  // `setValue` does. Takes no lock.
  void switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex);

  // A new, independent copy (see the copy constructor), made under the project's read lock.
  [[nodiscard]] Attribute* clone() const override;
  [[nodiscard]] AttributeInterface* cloneAttribute() const override;

  // The value as text (see `AttributeInterface::valueString`); reads without a lock.
  std::string valueString() const override;
  // Stores an attribute holding a copy of the value (read without a lock) in `object`'s
  // metadata, under `object`'s write lock.
  void addToMetaData(std::string const& key,
                     std::shared_ptr<SubProject> const& object) const override;

  // "Attribute"; the value attribute; no body. Read the value without a lock: the caller holds
  // one.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  T value_;
};

extern template class ORVANTA_EXPORT Attribute<std::string>;
extern template class ORVANTA_EXPORT Attribute<bool>;
extern template class ORVANTA_EXPORT Attribute<int>;
extern template class ORVANTA_EXPORT Attribute<unsigned int>;
extern template class ORVANTA_EXPORT Attribute<long long>;
extern template class ORVANTA_EXPORT Attribute<float>;
extern template class ORVANTA_EXPORT Attribute<double>;
extern template class ORVANTA_EXPORT Attribute<Color>;
extern template class ORVANTA_EXPORT Attribute<Language>;

}  // namespace Orvanta
