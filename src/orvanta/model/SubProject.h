#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/detail/AttributeValue.h"
#include "orvanta/model/detail/SmallMutex.h"

namespace Orvanta {

class AttributeInterface;
class ExtraDataProvider;
class Observer;
class ReadWriteMutex;
class Subject;
class XMLableCloneable;
template <typename T>
class Attribute;

// The base of every model object. Beside its fixed state each object offers
//   - metadata: attributes under string keys, written as a "<MetaData>" block;
//   - extra data: keyed values held by host-supplied `ExtraDataProvider`s, written as an
//     "<ExtraData>" block, with observers per key;
//   - its project's lock: the object keeps a weak pointer to its project (`ProjectBound`,
//     `projectMutex`) and `mutex` resolves it.
// The metadata map and the provider list are stored by the concrete classes, which make them
// on demand (`generateMetaDataMap`, `generateExtraDataProvidersList`); the observers by key
// are made with the first one. Classes that need none of them pay the lock of one byte that
// guards the making of the metadata map, besides the pointers to their tables.
//
// Locking: reads take the project's read lock; adding and removing metadata take its write
// lock (so a thread holding only a read lock of that project gets an `OrvantaException`
// instead); the extra-data changes, the observers by key and both XML blocks take none (they
// run under a lock their caller holds). Every locking operation of an object whose project is
// gone, or was never set, throws `DanglingWeakPtrException<ThreadSafe const>`.
class ORVANTA_EXPORT SubProject : public OrvObject, public XMLable, public ProjectBound {
 public:
  // Keys in byte order (a shorter key before a longer one that begins with it).
  using MetaDataMap = std::map<std::string, std::shared_ptr<AttributeInterface>>;
  // In the order added.
  using ExtraDataProviderList = std::vector<std::shared_ptr<ExtraDataProvider>>;

  // Bound to no project; the class binds it (`bindProject`) before any read.
  SubProject();
  // Bound to `projectMutex`, the weak pointer to the project that `projectMutex()` answers.
  explicit SubProject(std::weak_ptr<ThreadSafe const> projectMutex);
  // Copies the project binding and nothing else: the copy has no observers by key; each class
  // copies its own metadata (`cloneMetaData`) and providers (`cloneExtraDataProviders`).
  SubProject(SubProject const& other);
  SubProject& operator=(SubProject const&) = delete;
  ~SubProject() override;

  // The project's lock, reached through `projectMutex`. Never null: throws
  // `DanglingWeakPtrException<ThreadSafe const>` when the project is gone or was never set.
  // The pointer stays valid only while the caller keeps the project alive; reads go through a
  // `ProjectReadLock` instead, which does.
  virtual ReadWriteMutex* mutex() const;

  // ---- Metadata

  // Stores a new `Attribute<std::string>` holding `value`, bound to this object's project,
  // under `key` (replacing any entry of that key) and returns it. Creates the map first when
  // needed. A null `value` is stored as the empty text. Takes the write lock; no notification.
  // Throws `OrvantaException` for a class that keeps no metadata.
  virtual std::shared_ptr<Attribute<std::string>> addMetaData(std::string const& key,
                                                              char const* value);
  // The same for a value of any attribute type (C strings and null go to the form above).
  template <detail::AttributeValue T>
  std::shared_ptr<Attribute<T>> addMetaData(std::string const& key, T const& value);

  // Erases the entry of `key`; throws `OrvantaException` "Attempt to remove meta data that does
  // not exist" when there is none, leaving the map as it was. Creates the map first when
  // needed. Takes the write lock; no notification. Whoever kept a pointer to the removed
  // attribute keeps it alive.
  virtual void removeMetaData(std::string const& key) const;

  // The metadata map, created (empty) when it did not exist yet, so that the object's document
  // has a "<MetaData>" block from then on. Taken under a read lock that is released on return:
  // the caller reads the map under a lock of its own. A class that keeps no metadata answers
  // an empty map.
  MetaDataMap const& metaData() const;

  // The text attribute under `key`; empty when the key is absent or holds another type.
  std::shared_ptr<Attribute<std::string>> metaDataAttribute(std::string const& key) const;
  // The value of `metaDataAttribute(key)`, or the empty text when that is empty.
  std::string metaDataValue(std::string const& key) const;

  // Writes the "<MetaData>" block at `indentation`: nothing while the object has no map;
  // otherwise one line per entry in key order,
  //   <entry key="title" val="A&amp;B"/>
  //   <entry key="k" val="1" type="bool"/>
  // with the key and the value text escaped, and a type of "bool" or "int" for those two
  // attribute types only.
  void metaDataXML(XMLOptions& options, int indentation) const;

  // ---- Extra data

  // Appends `provider` to the object's provider list, creating the list when needed. Throws
  // `OrvantaException` "Subproject doesn't have extra data provider list" for a class that has
  // none, and for an empty `provider`; nothing changes then.
  void addExtraDataProvider(std::shared_ptr<ExtraDataProvider> provider);

  // Hands the value to the first provider (in list order) that responds to `key` and returns
  // its answer; later providers are not asked. When it accepts, the observers of `key` are
  // notified. False when no provider responds. Throws as `addExtraDataProvider` for a class
  // without provider list.
  bool setExtraData(std::string const& key, std::shared_ptr<XMLableCloneable> value);

  // The value of `key` from the first provider that responds to it; empty when none does or
  // the object has no providers. Takes the read lock.
  std::shared_ptr<XMLableCloneable const> genericExtraDataValue(std::string const& key) const;
  // Whether any provider responds to `key`. Takes the read lock.
  bool respondsToExtraDataKey(std::string const& key) const;

  // Attaches `observer` (with the notification delay) to the changes of `key`, whether or not
  // a provider knows the key; only a successful `setExtraData` of the key notifies it.
  void attachToExtraDataByKey(std::string const& key, Observer* observer) const;
  // Detaches `observer` from `key`; nothing when it is not attached.
  void detachFromExtraDataByKey(std::string const& key, Observer* observer) const;

  // Writes the "<ExtraData>" block at `indentation`: nothing without a provider list;
  // otherwise, for each provider in order and each of its keys in order,
  //   <Entry key="k">
  //    (the value's element, one level deeper, when the provider has a value for k)
  //   </Entry>
  // with the key escaped. Each value written is kept alive until the run ends, so that a value
  // a provider makes when asked keeps its identifier to itself.
  void extraDataXML(XMLOptions& options, int indentation) const;

  // ---- Storage, supplied by the concrete classes

  // Creates the provider list of classes that have one; the base has none and does nothing.
  virtual void generateExtraDataProvidersList();
  // The provider list, or null before it was created (always, for the base).
  virtual ExtraDataProviderList* extraDataPtr() const;
  // Creates the class's empty metadata map. Called only while `metaDataPtr` is null, under
  // this object's metadata guard; it must not take the project lock. The base keeps no
  // metadata and does nothing (`MetaDataOwner` keeps a map).
  virtual void generateMetaDataMap() const;
  // The metadata map, or null while it has not been created (always, for the base).
  virtual MetaDataMap* metaDataPtr() const;

 protected:
  // A new map holding, under each key of `map`, a shared clone of its attribute (`clone`,
  // wrapped, then the original's `setupSharedClone`); null for a null `map`. Copy constructors
  // call it with `other.currentMetaData()`. Takes no lock of its own.
  static std::unique_ptr<MetaDataMap> cloneMetaData(MetaDataMap const* map);

  // A new list holding a shared clone of each provider, in order; null for a null `list`.
  static std::unique_ptr<ExtraDataProviderList> cloneExtraDataProviders(
      ExtraDataProviderList const* list);

  // The metadata map if it exists, read under the metadata guard so that it may race with
  // another reader creating the map.
  MetaDataMap const* currentMetaData() const;

  // Binds the object to `projectMutex` (`bindProject`) with each attribute of its metadata, and
  // theirs in turn: what moves to another project takes its metadata along. Tells no one, takes
  // no lock and allocates nothing; run it under the write lock, like every change.
  void bindProjectWithMetaData(std::weak_ptr<ThreadSafe const> const& projectMutex);

 private:
  // The map, created when absent; null for a class that keeps none. No project lock.
  MetaDataMap* metaDataAccessor() const;
  // Stores `attribute` under `key` with the write lock held.
  void storeMetaData(std::string const& key, std::shared_ptr<AttributeInterface> attribute);
  // The provider list for a change, created when absent.
  ExtraDataProviderList& extraDataAccessor();

  using ExtraDataSubjects = std::map<std::string, std::unique_ptr<Subject>>;

  // One subject per observed extra-data key; made with the first observer.
  mutable std::unique_ptr<ExtraDataSubjects> extraDataSubjects_;
  // Guards the lazy creation of the metadata map: readers under the project's read lock may
  // ask for it at the same time. Taken after the project lock, never before.
  mutable detail::SmallMutex metaDataGuard_;
};

template <detail::AttributeValue T>
std::shared_ptr<Attribute<T>> SubProject::addMetaData(std::string const& key, T const& value) {
  auto attribute = std::make_shared<Attribute<T>>(value, projectMutex());
  storeMetaData(key, attribute);
  return attribute;
}

}  // namespace Orvanta
