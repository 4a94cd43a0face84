/*
 * Implements the keyed metadata, the host-supplied extra data and the project locking of model
 * objects. Storage sits behind virtual hooks: the accessors ask for the current map or list, call
 * the generate hook when it is null, then ask again, and a second null means the class keeps none.
 * Lookups by key and the XML writers skip that creation. Metadata calls take the project lock
 * first and metaDataGuard_ inside it. Extra-data changes go to the first provider that responds,
 * and its acceptance is what triggers the observers of the key.
 */
#include "orvanta/model/SubProject.h"

#include <mutex>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/AttributeInterface.h"
#include "orvanta/model/ExtraDataProvider.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLableCloneable.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/detail/LiveProjectLock.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

namespace {

using WriteLock = ReadWriteMutex::ScopedWriteLock;

// The type text of a metadata entry: only text-free types the reader must tell apart.
char const* metaDataTypeText(AttributeInterface const& attribute) {
  if (dynamic_cast<Attribute<bool> const*>(&attribute) != nullptr) {
    return "bool";
  }
  if (dynamic_cast<Attribute<int> const*>(&attribute) != nullptr) {
    return "int";
  }
  // Null makes metaDataXML leave the type attribute out, as for a text entry.
  return nullptr;
}

// The first provider of the list that responds to `key`, or null when none does (or there is
// no list).
ExtraDataProvider* providerFor(SubProject::ExtraDataProviderList const* list,
                               std::string const& key) {
  if (list != nullptr) {
    for (std::shared_ptr<ExtraDataProvider> const& provider : *list) {
      if (provider->respondsToKey(key)) {
        // The list still owns the provider, so the raw pointer is good only while the list keeps
        // that entry.
        return provider.get();
      }
    }
  }
  return nullptr;
}

}  // namespace

SubProject::SubProject() = default;

SubProject::SubProject(std::weak_ptr<ThreadSafe const> projectMutex)
    : ProjectBound(std::move(projectMutex)) {}

// The metadata and providers live in the derived part, which is not constructed yet, so its own
// copy constructor must clone them.
SubProject::SubProject(SubProject const& other)
    : OrvObject(other), XMLable(other), ProjectBound(other) {}

SubProject::~SubProject() = default;

ReadWriteMutex* SubProject::mutex() const {
  return detail::LiveProjectLock::of(projectMutex()).mutex;
}

// ---- Metadata

std::shared_ptr<Attribute<std::string>> SubProject::addMetaData(std::string const& key,
                                                                char const* value) {
  // The null check comes first because building a std::string from a null pointer is undefined.
  return addMetaData<std::string>(key, value != nullptr ? std::string(value) : std::string());
}

void SubProject::storeMetaData(std::string const& key,
                               std::shared_ptr<AttributeInterface> attribute) {
  // Declared before the write lock so that it is destroyed after it: the lock is released while
  // `project` still exists.
  detail::LiveProjectLock const project = detail::LiveProjectLock::of(projectMutex());
  WriteLock lock(*project.mutex);
  MetaDataMap* const map = metaDataAccessor();
  if (map == nullptr) {
    throw OrvantaException("Subproject doesn't have meta data");
  }
  (*map)[key] = std::move(attribute);
}

void SubProject::removeMetaData(std::string const& key) const {
  detail::LiveProjectLock const project = detail::LiveProjectLock::of(projectMutex());
  WriteLock lock(*project.mutex);
  MetaDataMap* const map = metaDataAccessor();
  // A class without metadata and an absent key end in the same exception. Since the accessor has
  // already run, a failed removal can still leave a new empty map behind, which metaDataXML then
  // writes as a block.
  if (map == nullptr || map->erase(key) == 0) {
    throw OrvantaException("Attempt to remove meta data that does not exist");
  }
}

SubProject::MetaDataMap const& SubProject::metaData() const {
  // A static, so the reference returned for a class without metadata stays valid after the call.
  static MetaDataMap const kNone;
  ProjectReadLock lock(projectMutex());
  MetaDataMap const* const map = metaDataAccessor();
  return map != nullptr ? *map : kNone;
}

std::shared_ptr<Attribute<std::string>> SubProject::metaDataAttribute(
    std::string const& key) const {
  ProjectReadLock lock(projectMutex());
  // Uses currentMetaData, not the accessor, so that looking up a key never creates a map and
  // thereby changes the written document.
  MetaDataMap const* const map = currentMetaData();
  if (map == nullptr) {
    return nullptr;
  }
  auto const entry = map->find(key);
  if (entry == map->end()) {
    return nullptr;
  }
  // An entry of another type, say Attribute<int>, fails the cast and gives null. On success the
  // caller shares ownership, so the attribute outlives a later removal.
  return std::dynamic_pointer_cast<Attribute<std::string>>(entry->second);
}

std::string SubProject::metaDataValue(std::string const& key) const {
  // Held until the text has been copied out. metaDataAttribute takes its own read lock inside this
  // one, so the code relies on one thread being able to nest read locks.
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<Attribute<std::string>> const attribute = metaDataAttribute(key);
  return attribute != nullptr ? attribute->value() : std::string();
}

void SubProject::metaDataXML(XMLOptions& options, int indentation) const {
  MetaDataMap const* const map = currentMetaData();
  if (map == nullptr) {
    return;
  }
  XmlElement metaData(options, indentation, "MetaData");
  int const inner = metaData.body();
  for (auto const& [key, attribute] : *map) {
    XmlElement entry(options, inner, "entry");
    entry.attribute("key", key).attribute("val", attribute->valueString());
    if (char const* const type = metaDataTypeText(*attribute)) {
      entry.attribute("type", type);
    }
  }
}

std::unique_ptr<SubProject::MetaDataMap> SubProject::cloneMetaData(MetaDataMap const* map) {
  if (map == nullptr) {
    return nullptr;
  }
  auto copy = std::make_unique<MetaDataMap>();
  for (auto const& [key, attribute] : *map) {
    // The source is walked in ascending key order, so each key belongs at the end and the hint
    // spares a search. Cloning keeps the two objects from sharing attributes.
    copy->emplace_hint(copy->end(), key, sharedClone(*attribute));
  }
  return copy;
}

SubProject::MetaDataMap const* SubProject::currentMetaData() const {
  // Covers only the fetch of the pointer; the entries behind it are protected by the project lock
  // the caller holds.
  std::lock_guard guard(metaDataGuard_);
  return metaDataPtr();
}

void SubProject::bindProjectWithMetaData(std::weak_ptr<ThreadSafe const> const& projectMutex) {
  bindProject(projectMutex);
  if (MetaDataMap const* const map = currentMetaData()) {
    // Every entry is an `Attribute`, a model object with metadata of its own.
    for (auto const& entry : *map) {
      // Recurses through nested metadata: if entry "a" carries an entry "b" of its own, "a" is
      // rebound first, then "b". The reference cast throws std::bad_cast for an attribute that is
      // not a SubProject.
      dynamic_cast<SubProject&>(*entry.second).bindProjectWithMetaData(projectMutex);
    }
  }
}

SubProject::MetaDataMap* SubProject::metaDataAccessor() const {
  // Check and creation share one guard, so two readers cannot both generate the map. metaDataPtr
  // is called directly because currentMetaData would lock the same guard again.
  std::lock_guard guard(metaDataGuard_);
  if (metaDataPtr() == nullptr) {
    generateMetaDataMap();
  }
  return metaDataPtr();
}

// ---- Extra data

void SubProject::addExtraDataProvider(std::shared_ptr<ExtraDataProvider> provider) {
  ExtraDataProviderList& list = extraDataAccessor();
  // Null is refused here because providerFor and extraDataXML dereference the list's entries
  // without checking them.
  if (provider == nullptr) {
    throw OrvantaException("attempting to add a null extra data provider");
  }
  list.push_back(std::move(provider));
}

bool SubProject::setExtraData(std::string const& key, std::shared_ptr<XMLableCloneable> value) {
  ExtraDataProvider* const provider = providerFor(&extraDataAccessor(), key);
  // A refusing provider ends the attempt: with providers A and B both responding to "k", a false
  // from A returns false without trying B and without notifying.
  if (provider == nullptr || !provider->setValueForKey(key, std::move(value))) {
    return false;
  }
  if (extraDataSubjects_ != nullptr) {
    if (auto const subject = extraDataSubjects_->find(key); subject != extraDataSubjects_->end()) {
      subject->second->reportChange();
    }
  }
  return true;
}

std::shared_ptr<XMLableCloneable const> SubProject::genericExtraDataValue(
    std::string const& key) const {
  ProjectReadLock lock(projectMutex());
  // Reads extraDataPtr directly, so asking for a value creates no list; providerFor accepts the
  // null.
  ExtraDataProvider const* const provider = providerFor(extraDataPtr(), key);
  return provider != nullptr ? provider->valueForKey(key) : nullptr;
}

bool SubProject::respondsToExtraDataKey(std::string const& key) const {
  ProjectReadLock lock(projectMutex());
  return providerFor(extraDataPtr(), key) != nullptr;
}

void SubProject::attachToExtraDataByKey(std::string const& key, Observer* observer) const {
  if (extraDataSubjects_ == nullptr) {
    extraDataSubjects_ = std::make_unique<ExtraDataSubjects>();
  }
  // The index operator inserts an empty slot for a new key, which must be filled at once because
  // setExtraData and the detach call dereference it unchecked.
  std::unique_ptr<Subject>& subject = (*extraDataSubjects_)[key];
  if (subject == nullptr) {
    subject = std::make_unique<Subject>();
  }
  subject->attach(observer);
}

void SubProject::detachFromExtraDataByKey(std::string const& key, Observer* observer) const {
  if (extraDataSubjects_ == nullptr) {
    return;
  }
  if (auto const subject = extraDataSubjects_->find(key); subject != extraDataSubjects_->end()) {
    // The subject stays in the map even after its last observer leaves, and a later attach to the
    // key reuses it.
    subject->second->detach(observer);
  }
}

void SubProject::extraDataXML(XMLOptions& options, int indentation) const {
  ExtraDataProviderList const* const list = extraDataPtr();
  if (list == nullptr) {
    return;
  }
  XmlElement extraData(options, indentation, "ExtraData");
  int const inner = extraData.body();
  for (std::shared_ptr<ExtraDataProvider> const& provider : *list) {
    for (std::string const& key : provider->keys()) {
      XmlElement entry(options, inner, "Entry");
      entry.attribute("key", key);
      int const valueIndentation = entry.body();
      // A key without a value still gets its Entry element, just with nothing inside.
      if (std::shared_ptr<XMLableCloneable const> value = provider->valueForKey(key)) {
        value->toXML(options, valueIndentation, std::string());
        // The provider may have made the value for this call alone.
        options.keepUntilEnd(std::move(value));
      }
    }
  }
}

std::unique_ptr<SubProject::ExtraDataProviderList> SubProject::cloneExtraDataProviders(
    ExtraDataProviderList const* list) {
  if (list == nullptr) {
    return nullptr;
  }
  auto copy = std::make_unique<ExtraDataProviderList>();
  copy->reserve(list->size());
  for (std::shared_ptr<ExtraDataProvider> const& provider : *list) {
    copy->push_back(sharedClone(*provider));
  }
  return copy;
}

// Paired with metaDataPtr: a class that keeps metadata must override both, or metaDataAccessor
// still sees null and storing fails.
void SubProject::generateMetaDataMap() const {}

SubProject::MetaDataMap* SubProject::metaDataPtr() const {
  return nullptr;
}

void SubProject::generateExtraDataProvidersList() {}

SubProject::ExtraDataProviderList* SubProject::extraDataPtr() const {
  return nullptr;
}

SubProject::ExtraDataProviderList& SubProject::extraDataAccessor() {
  // Unlike the metadata map, no guard covers this creation, so callers must already exclude other
  // threads.
  if (extraDataPtr() == nullptr) {
    generateExtraDataProvidersList();
  }
  ExtraDataProviderList* const list = extraDataPtr();
  if (list == nullptr) {
    throw OrvantaException("Subproject doesn't have extra data provider list");
  }
  return *list;
}

}  // namespace Orvanta
