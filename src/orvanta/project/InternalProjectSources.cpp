// The project's sources and clippings: the source operations of `Project` and the handler
// primitives that load and unload sources and keep clippings.

#include "orvanta/project/InternalProject.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "orvanta/clipboard/ClipBoard.h"
#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/project/detail/HandlerArguments.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

using detail::owned;
using detail::requireBound;
using detail::required;

// Turns an absent bin into an exception, so callers can use the reference without a test. The
// method is constant but the bin it returns is not, since constness stops at the pointer member.
// Callers that ask for the bin first report a missing bin before any fault in their other
// arguments.
SourceBin& InternalProject::requireSourceBin() const {
  if (sourceBin_ == nullptr) {
    throw OrvantaException("the project has no source bin");
  }
  return *sourceBin_;
}

// Does for the clipboard what `requireSourceBin` does for the bin; adding and removing clippings
// depend on it.
ClipBoard& InternalProject::requireClipBoard() const {
  if (clipBoard_ == nullptr) {
    throw OrvantaException("the project has no clipboard");
  }
  return *clipBoard_;
}

// ---- Of the project

void InternalProject::changeSourcesFile(std::shared_ptr<Source const> source,
                                        std::string const& path) {
  SourceBin& bin = requireSourceBin();
  bin.changeSourcesFile(owned(source, "source", mutex()), path);
}

void InternalProject::renameSourcesFile(std::shared_ptr<Source const> source,
                                        std::string const& path) {
  SourceBin& bin = requireSourceBin();
  bin.renameSourcesFile(owned(source, "source", mutex()), path);
}

void InternalProject::addSourceBinSentry(std::shared_ptr<SourceBinSentry> sentry) {
  SourceBin& bin = requireSourceBin();
  bin.addSentry(required(sentry, "sentry"));
}

// Works on the source itself and asks for no bin, so it also runs in a project without one.
void InternalProject::dropSourceOffline(std::shared_ptr<Source const> source) {
  owned(source, "source", mutex())->dropOffline();
}

void InternalProject::bringSourceOnline(std::shared_ptr<Source const> source) {
  owned(source, "source", mutex())->bringOnline();
}

// ---- Handler primitives

void InternalProject::loadSource(std::shared_ptr<Source const> source) {
  SourceBin& bin = requireSourceBin();
  bin.addSource(owned(source, "source", mutex()));
}

// There is no source object to check yet, only a path. The bin does the loading and the caller
// gets the source it answers with.
std::shared_ptr<Source const> InternalProject::loadSource(std::string const& path) {
  return requireSourceBin().loadFile(path);
}

// `refuseUnloading` checks both the source and the timeline before the bin is touched, so a
// refusal leaves the bin unchanged.
void InternalProject::unloadSource(std::shared_ptr<Source const> source) {
  SourceBin& bin = requireSourceBin();
  refuseUnloading(source);
  bin.removeSource(source);
}

// Read this before unloading when the source is to go back to the same place: `restoreSource`
// takes the position as its `index`.
std::size_t InternalProject::sourceIndex(std::shared_ptr<Source const> source) const {
  SourceBin const& bin = requireSourceBin();
  owned(source, "source", mutex());
  return bin.sourceIndex(source);
}

void InternalProject::restoreSource(std::shared_ptr<Source const> source, std::size_t index) {
  SourceBin& bin = requireSourceBin();
  bin.insertSource(owned(source, "source", mutex()), index);
}

// The bin can hold one source several times. With entries A, B, A the count for A is 2, so the
// timeline is not asked and one entry goes. With A, B the count is 1, and the same refusal applies
// as in `unloadSource`.
void InternalProject::withdrawSource(std::shared_ptr<Source const> source) {
  SourceBin& bin = requireSourceBin();
  // A second entry can go whatever the timeline shows: the source stays in the bin through the
  // first, so its placed media keep their source.
  if (std::count(bin.begin(), bin.end(), owned(source, "source", mutex())) < 2) {
    refuseUnloading(source);
  }
  bin.removeLastSource(source);
}

// Checks the source, then throws if the timeline still has instances of it; returning normally
// means the removal may go on. The exception carries the source, so a handler can tell which one
// was refused. `timeline_` must be set, as it is used without a test.
void InternalProject::refuseUnloading(std::shared_ptr<Source const> const& source) const {
  owned(source, "source", mutex());
  if (std::as_const(*timeline_).hasInstanceOf(source)) {
    throw ValueException<std::shared_ptr<Source const>>(
        "unable to remove a source that still has instances on the timeline.", source);
  }
}

std::shared_ptr<Source const> InternalProject::heldSource(std::string const& path) const {
  return requireSourceBin().heldSource(path);
}

void InternalProject::addClipping(std::shared_ptr<Clipping> clipping) {
  ClipBoard& board = requireClipBoard();
  board.addClipping(owned(clipping, "clipping", mutex()));
}

// Needs no clipboard. It checks two things: the clipping itself, then the timeline it carries,
// which must be bound to this project's mutex as well. The order matters because the second check
// reads through the clipping.
void InternalProject::checkClipping(std::shared_ptr<Clipping const> clipping) const {
  owned(clipping, "clipping", mutex());
  requireBound(clipping->timeline().get(), "clipping", mutex());
}

void InternalProject::removeClipping(std::shared_ptr<Clipping> clipping) {
  ClipBoard& board = requireClipBoard();
  board.removeClipping(owned(clipping, "clipping", mutex()));
}

}  // namespace Orvanta
