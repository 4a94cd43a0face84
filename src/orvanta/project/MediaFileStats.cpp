/*
 * Builds the record of a media file and answers questions about its tracks. Creating a record by
 * name walks the shared loader registry and lets the first loader that accepts the file fill it
 * in, so loaders must be registered beforehand. The single-value track getters read through
 * `trackStats`, which holds the bounds check for them. Finding a track's number inside its own
 * file goes back through creation by name, so that query can load a file and throw.
 */
#include "orvanta/project/MediaFileStats.h"

#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>

#include "orvanta/foundation/IOException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/project/MediaFileStatsWin.h"
#include "orvanta/project/StatsLoader.h"
#include "orvanta/project/detail/StatsLoaderRegistry.h"

namespace Orvanta {

namespace {

// The statistics' own rectangle text: "(x, y, width, height)", a blank after each comma.
void writeSpacedRect(std::ostream& out, Rect<int> const& rect) {
  out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height()
      << ")";
}

}  // namespace

MediaFileStats::MediaFileStats() = default;

MediaFileStats::~MediaFileStats() = default;

std::unique_ptr<MediaFileStats> MediaFileStats::create() {
  return std::make_unique<MediaFileStatsWin>();
}

std::unique_ptr<MediaFileStats> MediaFileStats::create(std::string const& filename) {
  std::unique_ptr<MediaFileStats> stats = std::make_unique<MediaFileStatsWin>();
  // Set before any loader is asked, so the loader receives a record that already has its name and
  // may still change it through `setFilename`.
  stats->filename_ = filename;
  for (StatsLoader* loader : detail::statsLoaders()) {
    if (loader->canOpenFile(filename)) {
      // The first loader to accept the file decides the outcome. If it throws here, later loaders
      // are not tried and the half-filled record is freed with `stats`.
      loader->loadStats(filename, stats.get());
      return stats;
    }
  }
  throw IOException("No appropriate stats loader for file: " + filename, 2);
}

bool MediaFileStats::isFileOpenable(std::string const& filename) {
  for (StatsLoader* loader : detail::statsLoaders()) {
    if (loader->canOpenFile(filename)) {
      return true;
    }
  }
  return false;
}

// Only the pointer is kept, so the loader must stay alive for as long as files may be created or
// tested for opening.
void MediaFileStats::addStatsLoader(StatsLoader* loader) {
  detail::statsLoaders().insert(loader);
}

// Appending may move the whole vector, so references obtained earlier from `trackStats`,
// `filename(track)` or `metaData` must not be used afterwards.
void MediaFileStats::addTrackStats(TrackStats const& track) {
  tracks_.push_back(track);
}

MediaFileStats::TrackStats const& MediaFileStats::trackStats(unsigned track) const {
  // The number is unsigned, so this one comparison covers the whole range; in a record without
  // tracks even track 0 is refused.
  if (track >= tracks_.size()) {
    throw IndexException(static_cast<int>(track));
  }
  return tracks_[track];
}

MediaFileStats::TrackStats& MediaFileStats::trackStats(unsigned track) {
  if (track >= tracks_.size()) {
    throw IndexException(static_cast<int>(track));
  }
  return tracks_[track];
}

Range<long long> MediaFileStats::trackRange(unsigned track) const {
  return trackStats(track).range;
}

UnsignedRational MediaFileStats::rangeEditRate(unsigned track) const {
  return trackStats(track).rangeEditRate;
}

MediaFileStats::TrackType MediaFileStats::trackType(unsigned track) const {
  return trackStats(track).type;
}

Rect<int> MediaFileStats::trackRect(unsigned track) const {
  return trackStats(track).rect;
}

UnsignedRational MediaFileStats::sampleRate(unsigned track) const {
  return trackStats(track).sampleRate;
}

int MediaFileStats::bitDepth(unsigned track) const {
  return trackStats(track).bitDepth;
}

int MediaFileStats::numChannels(unsigned track) const {
  return trackStats(track).numChannels;
}

std::string const& MediaFileStats::filename(unsigned track) const {
  return trackStats(track).filename;
}

std::vector<std::string> const& MediaFileStats::metaData(unsigned track) const {
  return trackStats(track).metaData;
}

unsigned MediaFileStats::fileTrackNumberForTrackNumber(unsigned track) const {
  // Besides fetching the track, this throws for a bad number and so proves that `tracks_` is not
  // empty, which `front()` below relies on.
  TrackStats const& wanted = trackStats(track);
  if (tracks_.front().filename.empty()) {
    return track;
  }
  // Suppose the tracks are video, audio, audio, all in a.avi, and track 2 is asked for: one
  // earlier track matches in kind and file, so `earlier` is 1. In the record of a.avi, with the
  // same three tracks, index 0 is the wrong kind, index 1 lowers `earlier` to 0, and index 2 is
  // returned.
  unsigned earlier = 0;
  for (unsigned j = 0; j < track; ++j) {
    if (tracks_[j].type == wanted.type && tracks_[j].filename == wanted.filename) {
      ++earlier;
    }
  }
  // Each call loads the record anew and keeps nothing, so callers that need the number often
  // should store it.
  std::unique_ptr<MediaFileStats> const file = create(wanted.filename);
  for (unsigned j = 0; j < file->numTracks(); ++j) {
    if (file->tracks_[j].type == wanted.type) {
      if (earlier == 0) {
        return j;
      }
      --earlier;
    }
  }
  // The largest unsigned value cannot be mistaken for a usable index; callers must test for it
  // before using the result as a track number.
  return std::numeric_limits<unsigned>::max();
}

std::string MediaFileStats::description() const {
  std::ostringstream out;
  // Without this the stream takes the global locale, which may group digits, so that a value of
  // 48000 could come out as 48,000.
  out.imbue(std::locale::classic());
  out << "MediaFileStats at " << static_cast<void const*>(this) << "\n";
  out << "filename: " << filename_ << "\n";
  out << "rect: ";
  writeSpacedRect(out, rect_);
  out << "\n";
  out << "num tracks: " << tracks_.size() << "\n";
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    TrackStats const& track = tracks_[i];
    out << "track" << i << ":\n";
    out << "  range: (" << track.range.start << ", " << track.range.duration << ")\n";
    out << "  rangeEditRate: " << track.rangeEditRate << "\n";
    // A scoped enumeration has no stream output of its own. The cast also prints a kind outside
    // the named ones as its plain number.
    out << "  type: " << static_cast<std::int32_t>(track.type) << "\n";
    out << "  rect: ";
    writeSpacedRect(out, track.rect);
    out << "\n";
    out << "  sampleRate: " << track.sampleRate << "\n";
    out << "  bitDepth: " << track.bitDepth << "\n";
    out << "  numChannels: " << track.numChannels << "\n";
  }
  return out.str();
}

}  // namespace Orvanta
