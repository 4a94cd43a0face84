/*
 * Keeps the process-wide hooks of the screen metadata and makes new metadata objects. The loader
 * and the filename setter each sit in an atomic slot that outlives the metadata objects; the
 * loader starts as null, the setter as the built-in one. `create` builds the implementation object
 * and lets the setter installed at that moment name its files, so a host's setter must be in place
 * before the objects it should name.
 */
#include "orvanta/media/screen/ScreenMetaData.h"

#include <atomic>
#include <memory>

#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/screen/MacScreenMetaDataFilenameSetter.h"
#include "orvanta/media/screen/ScreenMetaDataImpl.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/detail/AttributeImpl.h"

namespace Orvanta {
namespace {

// The built-in setter, installed at start and kept until unload.
ScreenMetaDataFilenameSetter* builtInFilenameSetter() {
  static auto* const setter = new MacScreenMetaDataFilenameSetter();
  return setter;
}

std::atomic<ScreenMetaDataLoader*>& loaderSlot() {
  static std::atomic<ScreenMetaDataLoader*> loader{nullptr};
  return loader;
}

// Starts filled, and `setFilenameSetter` never stores null, so callers use the pointer unchecked.
std::atomic<ScreenMetaDataFilenameSetter*>& filenameSetterSlot() {
  static std::atomic<ScreenMetaDataFilenameSetter*> setter{builtInFilenameSetter()};
  return setter;
}

}  // namespace

// The screen-metadata attribute of the visual media kinds (`VisualMedia::ScreenMetaDataAttribute`),
// made here where the metadata is known: it asks the metadata whether it may hold it.
template class Attribute<std::shared_ptr<ScreenMetaData const>>;

ScreenMetaData::~ScreenMetaData() = default;

// `ScreenMetaData` does not derive from `ProjectBound`, so only the dynamic type can tell whether
// there is a binding to check.
void ScreenMetaData::requireHeldBy(ProjectBound const& holder) const {
  if (auto const* const bound = dynamic_cast<ProjectBound const*>(this)) {
    bound->requireBoundAs(holder, "screen metadata");
  }
}

void ScreenMetaData::setLazyLoader(ScreenMetaDataLoader* loader) {
  loaderSlot().store(loader);
}

void ScreenMetaData::setFilenameSetter(ScreenMetaDataFilenameSetter* setter) {
  filenameSetterSlot().store(setter != nullptr ? setter : builtInFilenameSetter());
}

ScreenMetaDataLoader* ScreenMetaData::lazyLoader() {
  return loaderSlot().load();
}

ScreenMetaDataFilenameSetter* ScreenMetaData::filenameSetter() {
  return filenameSetterSlot().load();
}

ScreenMetaData* ScreenMetaData::create(std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::weak_ptr<FileRepresentation const> owner,
                                       std::weak_ptr<ProjectEditRate const> editRate,
                                       std::weak_ptr<Parametric const> parent) {
  // Held by a `unique_ptr` while the setter runs, so an exception there frees the object;
  // `release` then passes ownership to the caller.
  std::unique_ptr<ScreenMetaDataImpl> metaData(new ScreenMetaDataImpl(
      std::move(projectMutex), std::move(owner), std::move(editRate), std::move(parent)));
  filenameSetter()->setDefaultFilenames(*metaData);
  return metaData.release();
}

ScreenMetaData* ScreenMetaData::create(std::weak_ptr<ThreadSafe const> projectMutex,
                                       std::weak_ptr<ProjectEditRate const> editRate,
                                       std::weak_ptr<Parametric const> parent) {
  // With this empty owner, relative names cannot be resolved until `setOwners` is called.
  return create(std::move(projectMutex), std::weak_ptr<FileRepresentation const>(),
                std::move(editRate), std::move(parent));
}

}  // namespace Orvanta
