/*
 * Keeps shared pointers to clippings in a vector, so an entry keeps its clipping alive until it is
 * removed. Adding, removing and counting go through the project mutex inherited from SubProject,
 * and the XML methods write a name but no content.
 */
#include "orvanta/clipboard/ClipBoard.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

ClipBoard::ClipBoard(std::weak_ptr<ThreadSafe const> lock) : SubProject(std::move(lock)) {}

std::shared_ptr<ClipBoard> ClipBoard::create(std::weak_ptr<ThreadSafe const> lock) {
  return std::make_shared<ClipBoard>(std::move(lock));
}

ClipBoard::~ClipBoard() = default;

void ClipBoard::addClipping(std::shared_ptr<Clipping> clipping) {
  ProjectReadLock lock(projectMutex());
  clippings_.push_back(std::move(clipping));
}

void ClipBoard::removeClipping(std::shared_ptr<Clipping> const& clipping) {
  ProjectReadLock lock(projectMutex());
  // Shared pointers compare by address, so a clipping with equal content stays: removing a from a,
  // b, a leaves b.
  std::erase(clippings_, clipping);
}

unsigned ClipBoard::size() const {
  ProjectReadLock lock(projectMutex());
  return static_cast<unsigned>(clippings_.size());
}

void ClipBoard::xmlName(XMLOptions& options) const {
  options.writeName("ClipBoard");
}

void ClipBoard::xmlAttributes(XMLOptions& /*options*/) const {}

void ClipBoard::xmlBody(XMLOptions& /*options*/, int /*indentation*/) const {}

}  // namespace Orvanta
