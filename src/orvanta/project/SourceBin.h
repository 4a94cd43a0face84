#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/IndexingIterator.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Source;
class SourceBinSentry;

// A project's list of imported files, one `Source` each, in the order they came. The bin loads
// files through the registered stats loaders and its host's sentries, finds the source of a
// file by name or by file identity, adds and removes sources for the load and unload
// commands, refuses to point a source at a file it already holds, notifies its observers when
// its list changes, and writes itself as XML:
//
//   <SourceBin id="1"  >
//    (each source's "Source" element, in list order)
//    <MetaData>...</MetaData>     (only with metadata)
//   </SourceBin>
//
// Locking: changes take no lock (they run under the project's write lock, or before the
// project is shared); the const iterators, `sourceForFile`, `heldSource`, `isFileLoaded` and
// `hasSource` read-lock the project through their iterators; the plain iterators and the XML body
// take none. A bin that notifies must be owned by a shared pointer.
class ORVANTA_EXPORT SourceBin : public MetaDataOwner,
                                 public Subject,
                                 public std::enable_shared_from_this<SourceBin> {
 public:
  using Sources = std::vector<std::shared_ptr<Source>>;
  using ConstSourceIterator = IndexingIterator<SourceBin const, std::shared_ptr<Source const>>;

  // No sources, no sentries, no metadata.
  SourceBin(std::weak_ptr<ThreadSafe> lock, std::weak_ptr<ProjectEditRate> editRate);
  SourceBin(SourceBin const&) = delete;
  SourceBin& operator=(SourceBin const&) = delete;
  ~SourceBin() override;

  // The source whose statistics name exactly `filename`, if the bin has one (nothing is asked
  // and nothing notified); otherwise a new source made at the project's edit rate, asked of
  // each sentry in turn, appended and notified. Throws, before any change:
  // `DanglingWeakPtrException<ProjectEditRate>` when the edit rate is gone; what
  // `Source::create` throws (the loaders' `IOException` among it); and, when a sentry
  // refuses, after the line "SourceBinSentry(<name>) rejected file:<file name>" on standard
  // output, `OrvantaException` "attempting to load a media not accepted by sentries.".
  std::shared_ptr<Source const> loadFile(std::string const& filename);
  // Appends `source` (even one already listed) and notifies.
  void addSource(std::shared_ptr<Source> source);
  // Puts `source` at `index` of the list (0 to the number of sources) and notifies: the undo of
  // a removal gives a source back the place it had. Throws `IndexException` past the end,
  // changing nothing.
  void insertSource(std::shared_ptr<Source> source, std::size_t index);
  // Removes the first entry holding `source` and notifies. Throws
  // `ValueException<std::shared_ptr<Source const>>` "unable to remove clip" when there is
  // none.
  void removeSource(std::shared_ptr<Source const> const& source);
  // The same for the last entry holding `source`, the one `addSource` appended: the undo of an
  // addition takes out what it added, also when the source is listed before it.
  void removeLastSource(std::shared_ptr<Source const> const& source);
  // Appends `sentry`; no notification.
  void addSentry(std::shared_ptr<SourceBinSentry> sentry);

  // The first source whose file is `filename`: its statistics name equal once both names lose
  // every "./" (so a/./b matches a/b), or else, when either file exists, the same file on
  // disk. Empty when none is. File-system errors other than a missing file pass.
  std::shared_ptr<Source const> sourceForFile(std::string const& filename) const;
  bool isFileLoaded(std::string const& filename) const;
  // The source that `loadFile(filename)` would hand back without loading: the first one whose
  // file name is exactly `filename`; empty when none.
  std::shared_ptr<Source const> heldSource(std::string const& filename) const;
  // Whether the bin lists this very source.
  bool hasSource(std::shared_ptr<Source const> const& source) const;
  // The index of the first entry holding this very source, the one `removeSource` takes out;
  // the number of sources when there is none. Read-locked.
  std::size_t sourceIndex(std::shared_ptr<Source const> const& source) const;

  // The sources in order, without a lock.
  Sources::iterator begin() { return sources_.begin(); }
  Sources::iterator end() { return sources_.end(); }
  // The sources in order, read-locking the project while an iterator or a copy lives.
  ConstSourceIterator begin() const;
  ConstSourceIterator end() const;

  // Points `source` at `filename` (`Source::changeFile`, `Source::renameFile`), unless the
  // bin already holds that file (`sourceForFile`, the source's own file included): then
  // throws `OrvantaException` "attempt to change sources filename with a source that is
  // already loaded in the sourcebin." and leaves the source alone. No notification of the
  // bin's own.
  virtual void changeSourcesFile(std::shared_ptr<Source> const& source,
                                 std::string const& filename);
  virtual void renameSourcesFile(std::shared_ptr<Source> const& source,
                                 std::string const& filename);

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  // The const iterators' accessor.
  static std::shared_ptr<Source const> sourceAt(SourceBin const& bin, long long position);
  // Throws when the bin holds `filename` already.
  void refuseLoadedFile(std::string const& filename) const;
  // Takes `entry` out of the list and notifies; "unable to remove clip" for the end.
  void removeEntry(Sources::iterator entry, std::shared_ptr<Source const> const& source);
  void reportChange() const { Subject::reportChange(weak_from_this()); }

  Sources sources_;
  std::weak_ptr<ProjectEditRate> editRate_;
  std::vector<std::shared_ptr<SourceBinSentry>> sentries_;
};

}  // namespace Orvanta
