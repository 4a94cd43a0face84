#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"

namespace Orvanta {

class StatsLoader;

// All that the library knows of a media file: its name, its frame rectangle and one record
// per track. The library never decodes a file: a record is filled by the first registered
// `StatsLoader` that accepts the file and then only read. Sources own one each; media read a
// track's kind and audio format from their source's record.
//
// The loader registry is process-wide, holds each loader once and asks them in ascending
// order of their addresses (not in the order of registration). It has no lock: the host
// registers its loaders before the first file is loaded. A record has no lock of its own
// either; its owner guards it.
class ORVANTA_EXPORT MediaFileStats : public OrvObject {
 public:
  // The kind of a track. Loaders may store other values; the library makes no media for them.
  enum class TrackType : std::int32_t {
    Video = 0,
    StillImage = 1,
    Audio = 2,
  };

  // What a loader tells of one track; the library copies it whole.
  struct TrackStats {
    // The track's extent, counted in ticks of `rangeEditRate`.
    Range<long long> range;
    UnsignedRational rangeEditRate;
    TrackType type = TrackType::Video;
    // The track's picture rectangle.
    Rect<int> rect;
    UnsignedRational sampleRate;
    std::int32_t bitDepth = 0;
    std::int32_t numChannels = 0;
    // The file that holds this track when the container keeps its tracks in files of their
    // own; empty otherwise.
    std::string filename;
    // Copied with the record, never read by the library.
    std::uint32_t reserved = 0;
    // Text lines the loader attaches to the track: the file names of a screen recording's
    // metadata streams.
    std::vector<std::string> metaData;
  };

  // ---- Making records and the loader registry
  // A record with an empty file name, no tracks and a zero rectangle; no loader is asked.
  static std::unique_ptr<MediaFileStats> create();
  // A record of `filename` filled by the first registered loader whose `canOpenFile` accepts
  // it. Throws `IOException` "IOException: No appropriate stats loader for file: " + name,
  // code 2, when none does; a loader's exceptions pass unchanged.
  static std::unique_ptr<MediaFileStats> create(std::string const& filename);
  // Whether some registered loader accepts `filename`; no statistics are loaded.
  static bool isFileOpenable(std::string const& filename);
  // Registers `loader` (not owned); a loader already registered is not added again. There is
  // no way to unregister one.
  static void addStatsLoader(StatsLoader* loader);

  MediaFileStats(MediaFileStats const&) = default;
  MediaFileStats& operator=(MediaFileStats const&) = default;
  ~MediaFileStats() override;

  // ---- The file
  std::string const& filename() const { return filename_; }
  void setFilename(std::string const& filename) { filename_ = filename; }
  // The file's frame rectangle.
  Rect<int> rect() const { return rect_; }
  void setRect(Rect<int> const& rect) { rect_ = rect; }

  // ---- Tracks: a track's number is its index. Every operation taking a track number throws
  //      `IndexException` carrying it when it is not below `numTracks()`.
  unsigned numTracks() const { return static_cast<unsigned>(tracks_.size()); }
  // Appends a copy.
  void addTrackStats(TrackStats const& track);
  TrackStats const& trackStats(unsigned track) const;
  TrackStats& trackStats(unsigned track);
  Range<long long> trackRange(unsigned track) const;
  UnsignedRational rangeEditRate(unsigned track) const;
  TrackType trackType(unsigned track) const;
  Rect<int> trackRect(unsigned track) const;
  UnsignedRational sampleRate(unsigned track) const;
  int bitDepth(unsigned track) const;
  int numChannels(unsigned track) const;
  std::string const& filename(unsigned track) const;
  std::vector<std::string> const& metaData(unsigned track) const;

  // The number of `track` within the file that holds it. When track 0 names no file of its
  // own, the tracks are not kept in files of their own and the answer is `track`. Otherwise,
  // with n the number of earlier tracks of the same kind and the same file, the index of the
  // (n+1)-th track of that kind in a record loaded afresh for that file (which may throw as
  // `create`), or 4294967295 when it has fewer.
  unsigned fileTrackNumberForTrackNumber(unsigned track) const;

  // Lines ending in "\n":
  //   MediaFileStats at 0x...
  //   filename: clip.avi
  //   rect: (0, 0, 640, 480)
  //   num tracks: 1
  //   track0:
  //     range: (0, 300)
  //     rangeEditRate: 30/1
  //     type: 0
  //     rect: (0, 0, 640, 480)
  //     sampleRate: 0/1
  //     bitDepth: 0
  //     numChannels: 0
  // The tracks' file names, reserved values and metadata are not written.
  std::string description() const override;

 protected:
  // An empty record: no file name, no tracks, a zero rectangle.
  MediaFileStats();

 private:
  std::string filename_;
  std::vector<TrackStats> tracks_;
  Rect<int> rect_;
};

}  // namespace Orvanta
