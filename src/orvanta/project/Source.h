#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/project/MediaFileStats.h"

namespace Orvanta {

class AudioMedia;
class Media;
class ProjectReadLock;
class ScreenMetaData;
class Timeline;
class VMFile;
class VisualMedia;

// Whether a source's file can be used, as the host sees it.
enum class OfflineStatus : int {
  Online = 0,
  OfflineFileMissing = 1,
  OfflineFileAvailable = 3,
};

// One media file imported into a project. It owns the file's `MediaFileStats`, answers for
// the file's time range and each track's time range at the project's edit rate, knows whether
// the file is online, and owns a private timeline on which it places one ready-made media per
// usable track, each alone on a track of its own at time 0: a video file media (a
// screen-recording video when the track lists metadata files) or a still image on a visual
// track, an audio file media on an audio track. Media that the host puts on the project's
// timeline are built over a source and one of its track numbers.
//
// XML:
//
//   <Source id="1" src="clip.avi" lastMod="20240115T093005" rect="(0,0,1280,720)" >
//     <SourceTrack range="(0,300)" type="0" editRate="30/1" trackRect="(0,0,1280,720)"
//      sampleRate="0/1" bitDepth="0" numChannels="0" filename="" metaData="a.dat;b.dat;" />
//    <MetaData>...</MetaData>     (only with metadata)
//   </Source>
//
// (each "SourceTrack" on one line, one level deeper than the metadata block; a track's file
// name and metadata names reduced to their last elements.) `src` goes through the options'
// path modifier; `lastMod` is read from the file system when written, "not-a-date-time" for
// a missing file; a track's range, rate and rectangles are its own, not converted.
//
// Locking: `mediaFileStats`, `timeline() const` and the media iterators take the project's
// read lock; the other accessors take none (the values they read are fixed once `create`
// returns, or belong to the command that changes them). Changes (`dropOffline`,
// `changeFile`, `renameFile`, `bringOnline`) take no lock: they run under the project's write
// lock.
class ORVANTA_EXPORT Source : public MetaDataOwner,
                              public Subject,
                              public std::enable_shared_from_this<Source> {
 public:
  // Walks the media of a source's timeline by track position, holding the project's read
  // lock for as long as it or a copy lives. Positions count the audio mixer's tracks first,
  // then the visual mixer's (`Iterator<Media const>`), or one mixer's tracks alone
  // (`Iterator<VisualMedia const>`, `Iterator<AudioMedia const>`). The iterator reads the
  // timeline at each dereference.
  class ORVANTA_EXPORT MediaIterator {
   public:
    // At `position` over `source`, read-locking its project. Throws
    // `DanglingWeakPtrException<ThreadSafe const>` when the project is gone.
    MediaIterator(Source const* source, int position);
    MediaIterator(MediaIterator const& other) = default;
    MediaIterator& operator=(MediaIterator const& other) = default;
    virtual ~MediaIterator();

    // The same source and the same position.
    bool operator==(MediaIterator const& other) const;
    MediaIterator& operator++();
    MediaIterator& operator--();
    int trackIndex() const { return index_; }

   protected:
    Source const* source() const { return source_; }

   private:
    Source const* source_;
    int index_;
    std::shared_ptr<ProjectReadLock const> lock_;
  };

  // `MediaIterator` for the media seen as `T`: `Media const`, `VisualMedia const` or
  // `AudioMedia const`.
  template <typename T>
  class ORVANTA_EXPORT Iterator : public MediaIterator {
   public:
    using MediaIterator::MediaIterator;
    Iterator& operator++() {
      MediaIterator::operator++();
      return *this;
    }
    Iterator& operator--() {
      MediaIterator::operator--();
      return *this;
    }
    // The first media of the track at the position, as a new shared pointer; empty when that
    // track holds none, and for a visual (audio) iterator when the timeline has no visual
    // (audio) mixer or the media is not of that kind. Throws `IndexException` carrying the
    // position when it is negative or past the tracks of the mixer it falls into (for all
    // media, the position less the audio track count once past the audio tracks).
    std::shared_ptr<T> operator*() const;
    std::shared_ptr<T> operator->() const { return **this; }
  };

  // Video media by owner, with the screen metadata set up for each.
  using ScreenMetaDataMap = std::map<std::shared_ptr<VMFile>, std::shared_ptr<ScreenMetaData>,
                                     std::owner_less<std::shared_ptr<VMFile>>>;

  // ---- Creation. Both return a source that is fully set up, or throw (the loaders'
  //      `IOException`; `IndexException` 0 for statistics without tracks; `OrvantaException`
  //      "source has timerange of zero" when the tracks' ranges do not overlap, or for a
  //      track rate of zero or a range that does not fit at the project's rate; the media
  //      constructors' refusals).
  // The source of `filename`, with statistics from the registered loaders; online.
  static std::shared_ptr<Source> create(std::shared_ptr<ProjectEditRate const> const& editRate,
                                        std::weak_ptr<ThreadSafe const> projectMutex,
                                        std::string const& filename);
  // The source of statistics already known (as a project reader has them). Online only when
  // the file exists and statistics loaded afresh from it are compatible with `stats`.
  static std::shared_ptr<Source> create(std::shared_ptr<ProjectEditRate const> const& editRate,
                                        std::weak_ptr<ThreadSafe const> projectMutex,
                                        std::shared_ptr<MediaFileStats> stats);

  Source(Source const&) = delete;
  Source& operator=(Source const&) = delete;
  ~Source() override;

  // ---- State
  bool isOnline() const { return online_; }
  // Online when online; otherwise whether the file exists at the time of the call.
  OfflineStatus offlineStatus() const;
  // The file's time range at the project's edit rate: the intersection of its tracks' ranges,
  // or (0, 1) for a still image.
  Range<long long> const& timeRange() const { return range_; }
  // The track's range at the project's edit rate. Throws `OrvantaException` "invalid track
  // index" for a track the file does not have.
  Range<long long> timeRangeForTrack(unsigned track) const;
  // The track's picture rectangle. Throws the statistics' `IndexException`.
  Rect<float> trackRect(unsigned track) const;
  // The statistics, owned by the source; read-locked.
  MediaFileStats const* mediaFileStats() const;
  std::shared_ptr<Timeline> timeline() { return timeline_; }
  // Read-locked.
  std::shared_ptr<Timeline const> timeline() const;
  // The media made for the track; empty for a track without media or a number beyond the
  // file's tracks.
  std::shared_ptr<Media const> mediaForTrackNumber(unsigned track) const;
  // The screen metadata set up for one of the source's video media; empty for any other.
  std::shared_ptr<ScreenMetaData const> screenMetaDataForMedia(
      std::shared_ptr<Media const> const& media) const;

  // ---- Media iteration (see `MediaIterator`)
  template <typename T>
  Iterator<T> mediaBegin() const {
    return Iterator<T>(this, 0);
  }
  // At the timeline's track count for all media, else at the visual (audio) mixer's track
  // count, 0 without that mixer.
  template <typename T>
  Iterator<T> mediaEnd() const {
    return Iterator<T>(this, mediaEndPosition(kindOf<T>()));
  }

  // ---- Changes
  // Marks the source offline and notifies; its media and timeline stay.
  void dropOffline();
  // Points the source at `filename`, a file whose statistics are compatible with the current
  // ones: the new statistics replace the old, the screen metadata of each video media on the
  // source's visual tracks follows the file's new name (one line per media on standard
  // output: "***** handleVMFile: oldname = <old>, new name = <new>"; every stream but the
  // caret location is redirected and reloaded), the source becomes online and notifies.
  // Throws the loaders' `IOException`, or `OrvantaException` "attempting to replace source's
  // file with an incompatable file" before any change.
  void changeFile(std::string const& filename);
  // The same for a file that got a new name on disk: all twelve stream names are rewritten
  // in place without reloading and nothing is written. Throws the loaders' `IOException`, or
  // `OrvantaException` "stats loader somehow not compatible during rename".
  void renameFile(std::string const& filename);
  // `changeFile` with the source's own file name; any `OrvantaException` becomes
  // `OrvantaException` "unable to bring source online.".
  void bringOnline();

  // ---- Helpers
  // `range`, counted at `from`, counted at `to`: start and duration each multiplied by
  // from.den * to.num and divided by to.den * from.num, truncated toward zero, exactly.
  // Throws `OrvantaException` "unable to convert a range from an edit rate of zero" when
  // `from` is 0, and "range too large for the edit rate" when a result does not fit in 64
  // bits.
  static Range<long long> convertRange(Range<long long> const& range, UnsignedRational from,
                                       UnsignedRational to);
  // Whether statistics `b` may replace `a`: the same track count and, when there are tracks,
  // track 0 of the same kind and the same duration times its rate (truncated, compared
  // exactly). Later tracks are not compared.
  static bool statsAreCompatible(MediaFileStats const& a, MediaFileStats const& b);
  // The last write time of `filename` in whole seconds, or nothing when the file does not
  // exist (or its status cannot be read). A failure to read the time of an existing file
  // throws `std::filesystem::filesystem_error`.
  static std::optional<std::chrono::sys_seconds> fileModificationTime(std::string const& filename);
  // The text of a modification time: UTC "YYYYMMDDTHHMMSS", or "not-a-date-time".
  static std::string modificationTimeText(std::optional<std::chrono::sys_seconds> time);

  // ---- Object
  // "Source at <address>\n", the timeline's document, "\n", the statistics' description and
  // "\n".
  std::string description() const override;
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  enum class MediaKind { All, Visual, Audio };
  template <typename T>
  static constexpr MediaKind kindOf() {
    if constexpr (std::is_same_v<T, VisualMedia const>) {
      return MediaKind::Visual;
    } else if constexpr (std::is_same_v<T, AudioMedia const>) {
      return MediaKind::Audio;
    } else {
      return MediaKind::All;
    }
  }

  struct FromStats {};
  Source(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& filename);
  Source(std::weak_ptr<ThreadSafe const> projectMutex, std::shared_ptr<MediaFileStats> stats,
         FromStats);
  // Builds the time range, the track ranges and the per-track media.
  void setUpTracks(std::shared_ptr<ProjectEditRate const> const& editRate);
  void computeTimeRange(UnsignedRational editRate);
  void buildTrackRanges(UnsignedRational editRate);
  void buildTrackMedia(std::weak_ptr<ProjectEditRate const> const& editRate);
  void makeVideoMedia(unsigned track, std::weak_ptr<ProjectEditRate const> const& editRate);
  // The video file media of a video track: a screen-recording video when the track lists
  // metadata files, else a standard video file.
  [[nodiscard]] VMFile* newVideoFile(unsigned track);
  void makeStillMedia(unsigned track);
  void makeAudioMedia(unsigned track);
  void placeVisualMedia(std::shared_ptr<Media> const& media);
  // Places the media of audio track `track` on a new track of the audio mixer, made with the
  // track's sample rate and bit depth when there is none.
  void placeAudioMedia(std::shared_ptr<AudioMedia> const& media, unsigned track);
  // Calls `visit` with each video file media of the visual mixer's tracks, in track and start
  // order; nothing without a visual mixer.
  void forEachVideoFile(std::function<void(VMFile&)> const& visit);
  static std::shared_ptr<ScreenMetaData> writableScreenMetaData(VMFile& media);
  // Points the screen metadata of `media` at the file's new name (`changeFile`).
  static void redirectScreenMetaData(VMFile& media, std::string const& oldName,
                                     std::string const& newName);
  // The statistics pointer, read under the read lock.
  std::shared_ptr<MediaFileStats> currentStats() const;
  // Reports one change of the source (`Subject::reportChange`).
  void reportChange() const;
  // The media of `kind` at `position` (the iterators' dereference).
  std::shared_ptr<Media const> mediaAtPosition(MediaKind kind, int position) const;
  int mediaEndPosition(MediaKind kind) const;

  std::shared_ptr<Timeline> timeline_;
  std::shared_ptr<MediaFileStats> stats_;
  bool online_;
  Range<long long> range_;
  std::map<unsigned, Range<long long>> trackRanges_;
  ScreenMetaDataMap screenMetaDataByMedia_;
  std::map<unsigned, std::shared_ptr<Media>> mediaByTrack_;
};

extern template class ORVANTA_EXPORT Source::Iterator<Media const>;
extern template class ORVANTA_EXPORT Source::Iterator<VisualMedia const>;
extern template class ORVANTA_EXPORT Source::Iterator<AudioMedia const>;

// The refusal that carries a source, which hosts catch.
extern template class ORVANTA_EXPORT ValueException<std::shared_ptr<Source const>>;

}  // namespace Orvanta
