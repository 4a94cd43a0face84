/*
 * Keeps the bin's list of sources and answers lookups on it. Two kinds of matching run side by
 * side: `loadFile` and `heldSource` compare file names as exact strings, while `sourceForFile`,
 * and through it `isFileLoaded` and the check before a source changes file, also accepts a
 * different spelling of the same file. Each change to the list checks its input first, alters
 * `sources_` next and notifies last, so observers see the finished list and a refused call leaves
 * it as it was.
 */
#include "orvanta/project/SourceBin.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <system_error>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBinSentry.h"
#include "orvanta/project/detail/FileStatus.h"

namespace Orvanta {

namespace {

// The name with every "./" taken out, leftmost first: a/./b gives a/b, and ../b gives .b.
std::string normalised(std::string name) {
  // Each search restarts at the front because an erasure can join characters into a new "./":
  // ..//b becomes ./b, then b. Every pass shortens the name by two, so the loop ends.
  for (auto at = name.find("./"); at != std::string::npos; at = name.find("./")) {
    name.erase(at, 2);
  }
  return name;
}

// Whether `a` and `b` name the same file, when at least one of them exists. A missing one is
// not the other; any other error of the file system passes.
bool sameFile(std::filesystem::path const& a, std::filesystem::path const& b) {
  // With neither file on disk there is no identity to compare, so the answer comes before
  // `equivalent` can report an error.
  if (!detail::fileExists(a) && !detail::fileExists(b)) {
    return false;
  }
  std::error_code error;
  bool const same = std::filesystem::equivalent(a, b, error);
  // One of the two may still be missing here, which counts as a plain "no" instead of a failure.
  if (error == std::errc::no_such_file_or_directory) {
    return false;
  }
  if (error) {
    throw std::filesystem::filesystem_error("equivalent", a, b, error);
  }
  return same;
}

}  // namespace

// Both pointers are held weakly, so the bin does not keep the edit rate alive; `loadFile` has to
// lock it at each load.
SourceBin::SourceBin(std::weak_ptr<ThreadSafe> lock, std::weak_ptr<ProjectEditRate> editRate)
    : MetaDataOwner(std::move(lock)), editRate_(std::move(editRate)) {}

SourceBin::~SourceBin() = default;

std::shared_ptr<Source const> SourceBin::loadFile(std::string const& filename) {
  // Exact comparison: with a/b listed, a/./b does not match here and goes on to be loaded as a
  // source of its own.
  for (auto const& source : sources_) {
    if (source->mediaFileStats()->filename() == filename) {
      return source;
    }
  }
  std::shared_ptr<ProjectEditRate> const editRate = editRate_.lock();
  if (!editRate) {
    throw DanglingWeakPtrException<ProjectEditRate>(editRate_);
  }
  std::shared_ptr<Source> source = Source::create(editRate, projectMutex(), filename);
  MediaFileStats const* stats = source->mediaFileStats();
  // The sentries judge the statistics, so the source must be created first; it joins the list only
  // after the last sentry accepts, and a refusal discards it.
  for (auto const& sentry : sentries_) {
    if (!sentry->accept(stats)) {
      std::cout << "SourceBinSentry(" << sentry->name() << ") rejected file:" << stats->filename()
                << std::endl;
      throw OrvantaException("attempting to load a media not accepted by sentries.");
    }
  }
  sources_.push_back(source);
  reportChange();
  return source;
}

void SourceBin::addSource(std::shared_ptr<Source> source) {
  sources_.push_back(std::move(source));
  reportChange();
}

void SourceBin::insertSource(std::shared_ptr<Source> source, std::size_t index) {
  // An index equal to the size is valid and appends. The exception takes an int, so a larger index
  // is capped for the report: 5000000000 is shown as 2147483647 where int has 32 bits.
  if (index > sources_.size()) {
    throw IndexException(
        static_cast<int>(std::min<std::size_t>(index, std::numeric_limits<int>::max())));
  }
  sources_.insert(sources_.begin() + static_cast<std::ptrdiff_t>(index), std::move(source));
  reportChange();
}

void SourceBin::removeSource(std::shared_ptr<Source const> const& source) {
  removeEntry(std::find(sources_.begin(), sources_.end(), source), source);
}

// A reverse iterator's `base()` lies one past its element, hence the `std::prev`: in [A, B, A],
// searching for A gives a base at 3 and erases entry 2. The not-found case is mapped to `end()`
// first, since stepping back from its base, `begin()`, would be undefined.
void SourceBin::removeLastSource(std::shared_ptr<Source const> const& source) {
  auto const last = std::find(sources_.rbegin(), sources_.rend(), source);
  removeEntry(last == sources_.rend() ? sources_.end() : std::prev(last.base()), source);
}

void SourceBin::removeEntry(Sources::iterator entry, std::shared_ptr<Source const> const& source) {
  if (entry == sources_.end()) {
    throw ValueException<std::shared_ptr<Source const>>("unable to remove clip", source);
  }
  sources_.erase(entry);
  reportChange();
}

// A sentry affects later loads that create a source; entries already listed, and those put in by
// `addSource` or `insertSource`, are not put to it.
void SourceBin::addSentry(std::shared_ptr<SourceBinSentry> sentry) {
  sentries_.push_back(std::move(sentry));
}

std::shared_ptr<Source const> SourceBin::sourceForFile(std::string const& filename) const {
  std::string const wanted = normalised(filename);
  for (auto it = begin(), last = end(); it != last; ++it) {
    std::shared_ptr<Source const> const source = *it;
    std::string const held = normalised(source->mediaFileStats()->filename());
    // The string comparison comes first, so the disk is consulted only for names that differ.
    if (held == wanted || sameFile(held, wanted)) {
      return source;
    }
  }
  return nullptr;
}

std::shared_ptr<Source const> SourceBin::heldSource(std::string const& filename) const {
  // In a const method `begin()` and `end()` pick the const overloads, the ones that lock.
  for (auto it = begin(), last = end(); it != last; ++it) {
    std::shared_ptr<Source const> const source = *it;
    if (source->mediaFileStats()->filename() == filename) {
      return source;
    }
  }
  return nullptr;
}

bool SourceBin::isFileLoaded(std::string const& filename) const {
  return sourceForFile(filename) != nullptr;
}

bool SourceBin::hasSource(std::shared_ptr<Source const> const& source) const {
  for (auto it = begin(), last = end(); it != last; ++it) {
    if (*it == source) {
      return true;
    }
  }
  return false;
}

// The search walks the vector directly, not through the const iterators, so it needs its own lock.
// A miss leaves `find` at the end, and the subtraction then yields the size.
std::size_t SourceBin::sourceIndex(std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  return static_cast<std::size_t>(std::find(sources_.begin(), sources_.end(), source) -
                                  sources_.begin());
}

SourceBin::ConstSourceIterator SourceBin::begin() const {
  ProjectReadLock lock(projectMutex());
  return {*this, 0, projectMutex(), &SourceBin::sourceAt};
}

// The end position is the size at the time of the call and does not follow later changes to the
// list.
SourceBin::ConstSourceIterator SourceBin::end() const {
  ProjectReadLock lock(projectMutex());
  return {*this, static_cast<long long>(sources_.size()), projectMutex(), &SourceBin::sourceAt};
}

std::shared_ptr<Source const> SourceBin::sourceAt(SourceBin const& bin, long long position) {
  // `at` checks the range, and a negative position turns into a huge unsigned one, so both throw
  // `std::out_of_range`.
  return bin.sources_.at(static_cast<std::size_t>(position));
}

void SourceBin::refuseLoadedFile(std::string const& filename) const {
  if (sourceForFile(filename)) {
    throw OrvantaException(
        "attempt to change sources filename with a source that is already loaded in the "
        "sourcebin.");
  }
}

void SourceBin::changeSourcesFile(std::shared_ptr<Source> const& source,
                                  std::string const& filename) {
  // The check must precede the change, so that a refusal leaves the source untouched.
  refuseLoadedFile(filename);
  source->changeFile(filename);
}

void SourceBin::renameSourcesFile(std::shared_ptr<Source> const& source,
                                  std::string const& filename) {
  refuseLoadedFile(filename);
  source->renameFile(filename);
}

void SourceBin::xmlName(XMLOptions& options) const {
  options.writeName("SourceBin");
}

void SourceBin::xmlAttributes(XMLOptions& /*options*/) const {}

void SourceBin::xmlBody(XMLOptions& options, int indentation) const {
  // Sources are written one level deeper than the bin, while the metadata call receives the bin's
  // own indentation.
  for (auto const& source : sources_) {
    source->toXML(options, indentation + 1, "");
  }
  metaDataXML(options, indentation);
}

}  // namespace Orvanta
