/*
 * Builds audio clips that play a set of channels from one file track, and derives new clips from
 * them by copying, merging or splitting. Each new clip gets a file binding of its own, made
 * directly or by bindCopyOf, and editors built on the new object. The channel set is filled during
 * construction and only read afterwards, so splitting and counting can use it without a lock. Text
 * and XML output share one list format, which readChannels parses back.
 */
#include "orvanta/media/kinds/AMFile.h"

#include <istream>
#include <ostream>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/components/FileMediaImpl.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

template class FileMedia<AMFile>;

namespace {

// The first clip of a merge, which the merged clip copies.
AMFile const& modelOf(AMFile::Clips const& clips) {
  if (clips.empty()) {
    throw OrvantaException("trying to merge an empty set of amfiles");
  }
  // The set orders shared pointers by address, so which clip comes first does not depend on
  // insertion order or track position.
  return **clips.begin();
}

// Whether `channel` is below the channel count the statistics give `trackNumber`.
bool isChannelOf(MediaFileStats const& stats, unsigned int trackNumber, unsigned int channel) {
  // With 2 channels, 0 and 1 pass and 2 does not; a track with 0 channels admits none.
  return channel < static_cast<unsigned int>(stats.numChannels(trackNumber));
}

// The channels in ascending order, separated by "," without blanks ("" for none).
std::string channelList(AMFile::Channels const& channels) {
  std::string list;
  for (unsigned int const channel : channels) {
    if (!list.empty()) {
      list += ',';
    }
    list += std::to_string(channel);
  }
  return list;
}

}  // namespace

AMFile::AMFile(Range<OrvTime> const& mediaRange, unsigned int sampleRate, unsigned int bitDepth,
               std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& fileName,
               double maxMediaEnd, double minMediaStart, unsigned int trackNumber,
               unsigned int channel)
    : AMFile(mediaRange, sampleRate, bitDepth, projectMutex, fileName, maxMediaEnd, minMediaStart,
             trackNumber, Channels{channel}) {}

AMFile::AMFile(Range<OrvTime> const& mediaRange, unsigned int sampleRate, unsigned int bitDepth,
               std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& fileName,
               double maxMediaEnd, double minMediaStart, unsigned int trackNumber,
               Channels const& channels)
    : AudioMediaImpl(mediaRange, sampleRate, bitDepth, minMediaStart, maxMediaEnd, projectMutex),
      TemporalEditors(this),
      channels_(channels) {
  bind(std::make_shared<FileMedia<AMFile>>(this, projectMutex, fileName, trackNumber));
}

// trackRangeIn is evaluated before the private constructor reads the source's statistics, so an
// empty source or a bad track index is refused there. The private constructor has completed by the
// time the body runs, so a throw from the checks below also runs the destructor.
AMFile::AMFile(Range<OrvTime> const& mediaRange,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber,
               unsigned int channel)
    : AMFile(mediaRange, trackRangeIn(source, trackNumber), projectMutex, source, trackNumber) {
  MediaFileStats const& stats = *source->mediaFileStats();
  if (stats.trackType(trackNumber) != MediaFileStats::TrackType::Audio) {
    throw OrvantaException("trying to make a amfile with an invalid source track");
  }
  if (!isChannelOf(stats, trackNumber, channel)) {
    throw OrvantaException("trying to make a amfile with an invalid channel");
  }
  channels_.insert(channel);
}

AMFile::AMFile(Range<OrvTime> const& mediaRange,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber,
               Channels const& channels)
    : AMFile(mediaRange, trackRangeIn(source, trackNumber), projectMutex, source, trackNumber) {
  channels_ = channels;
  MediaFileStats const& stats = *source->mediaFileStats();
  for (unsigned int const channel : channels_) {
    if (!isChannelOf(stats, trackNumber, channel)) {
      throw OrvantaException("trying to make a amfile with an invalid channels");
    }
  }
}

// The media limits are the source track's start and end. Both times become doubles before the
// addition, so the sum cannot overflow a 64-bit time; a track starting at 100 with duration 480
// gives the limits 100 and 580. channels_ stays empty here and the delegating constructor fills
// it.
AMFile::AMFile(Range<OrvTime> const& mediaRange, Range<OrvTime> const& sourceTrack,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber)
    : AudioMediaImpl(
          mediaRange, source->mediaFileStats()->sampleRate(trackNumber).numerator(),
          static_cast<unsigned int>(source->mediaFileStats()->bitDepth(trackNumber)),
          static_cast<double>(sourceTrack.start),
          static_cast<double>(sourceTrack.start) + static_cast<double>(sourceTrack.duration),
          projectMutex),
      TemporalEditors(this) {
  bind(std::make_shared<FileMedia<AMFile>>(this, projectMutex, source, trackNumber));
}

// Media is a virtual base, so this constructor must initialise it itself; leaving it out would
// default-construct it instead of copying the model.
AMFile::AMFile(Clips const& clips)
    : Media(modelOf(clips)),
      AudioMediaImpl(modelOf(clips)),
      TemporalEditors(this),
      channels_(modelOf(clips).channels_) {
  AMFile const& model = modelOf(clips);
  bindCopyOf(model, this);
  // modelOf has refused an empty set, so stepping past the first clip is valid here.
  for (auto clip = std::next(clips.begin()); clip != clips.end(); ++clip) {
    if ((*clip)->source() != model.source()) {
      throw OrvantaException("trying to merge amfiles with different sources");
    }
    if ((*clip)->trackNumber() != model.trackNumber()) {
      throw OrvantaException("trying to merge amfiles with different tracks");
    }
    if ((*clip)->mediaRange() != model.mediaRange()) {
      throw OrvantaException("trying to merge amfiles with different media ranges");
    }
    // Clips playing {0} and {0,1} merge into {0,1}, as the set drops duplicates.
    channels_.insert((*clip)->channels_.begin(), (*clip)->channels_.end());
  }
}

// channels_ is not copied, so it starts empty and ends up with only the requested channel: from a
// clip playing {0,1}, channel 1 gives {1}.
AMFile::AMFile(std::shared_ptr<AMFile const> const& other, unsigned int channel)
    : Media(*other), AudioMediaImpl(*other), TemporalEditors(this) {
  bindCopyOf(*other, this);
  if (other->channels().count(channel) == 0) {
    throw OrvantaException("trying to copy a channel that doesn't exist in this amfile");
  }
  channels_.insert(channel);
}

// TemporalEditors is built on this rather than copied from other, so that edits made through the
// copy act on the copy.
AMFile::AMFile(AMFile const& other)
    : Media(other),
      AudioMediaImpl(other),
      FileMediaForwarding(other),
      TemporalEditors(this),
      channels_(other.channels_) {
  bindCopyOf(other, this);
}

AMFile::~AMFile() = default;

AMFile* AMFile::clone() const {
  return cloneCarryingEdgeModifications([this] { return new AMFile(*this); });
}

AMFile* AMFile::cloneWithSource(std::shared_ptr<Source const> const& newSource) const {
  return boundFileMedia<AMFile>().cloneWithSource(newSource);
}

// ---- Channels

AMFile::Channels const& AMFile::channels() const {
  // The lock ends on return while the reference lives on; this works only as long as channels_ is
  // not changed after construction.
  ProjectReadLock lock(projectMutex());
  return channels_;
}

unsigned int AMFile::numChannels() const {
  return static_cast<unsigned int>(channels_.size());
}

std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> AMFile::splitChannels() {
  // The one-channel constructor takes a shared pointer, so this clip must already be owned by one.
  auto const self = std::dynamic_pointer_cast<AMFile const>(shared_from_this());
  auto clips = std::make_unique<std::vector<std::shared_ptr<AudioMedia>>>();
  for (unsigned int const channel : channels_) {
    clips->push_back(std::make_shared<AMFile>(self, channel));
  }
  return clips;
}

void AMFile::writeChannels(std::ostream& out, Channels const& channels) {
  out << channelList(channels);
}

namespace {

// Reads one channel number into `channel`. A number with a minus sign is refused like any
// other text that is no number: the stream fails and the text stays unread (an unsigned
// extraction would take "-1" as 4294967295).
bool readChannel(std::istream& in, unsigned int& channel) {
  in >> std::ws;
  if (in.peek() == '-') {
    in.setstate(std::ios::failbit);
    return false;
  }
  return static_cast<bool>(in >> channel);
}

}  // namespace

AMFile::Channels AMFile::readChannels(std::istream& in) {
  Channels channels;
  unsigned int channel = 0;
  if (!readChannel(in, channel)) {
    return channels;
  }
  channels.insert(channel);
  // The comma must touch the number before it, but blanks may follow it: "0, 1" gives {0,1} and "0
  // ,1" gives {0}. In "0,,1" the first comma is consumed, the second is no number, and the result
  // is {0}.
  while (in.peek() == ',') {
    in.get();
    if (!readChannel(in, channel)) {
      break;
    }
    channels.insert(channel);
  }
  return channels;
}

// ---- Media

bool AMFile::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  return this->source() == source;
}

std::string AMFile::description() const {
  return "amfile";
}

// ---- Parameters

std::unique_ptr<Parametric::ParameterVector> AMFile::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  parameters->push_back(toc());
  parameters->push_back(quiz());
  parameters->push_back(volume());
  parameters->push_back(captions());
  return parameters;
}

// ---- XML

void AMFile::xmlName(XMLOptions& options) const {
  options.writeName("AMFile");
}

void AMFile::xmlAttributes(XMLOptions& options) const {
  ProjectReadLock lock(projectMutex());
  AudioMediaImpl::xmlAttributes(options);
  xmlOfTrackAndSource(options, "-1");
  // channels_ is read directly because the lock is already held; channels() would take it a second
  // time.
  options.attribute("channelNumber", channelList(channels_));
}

}  // namespace Orvanta
