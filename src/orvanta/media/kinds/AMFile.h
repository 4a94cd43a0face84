#pragma once

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/AudioMediaImpl.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/components/FileMediaForwarding.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/editors/MediaEditorPair.h"

namespace Orvanta {

// An audio clip cut from one track of an imported file: it plays a range of that track's time
// on a set of the track's channels (zero-based, distinct, ascending). Its timing, audio
// attributes, parameters, effects, links and edge modifications are those of
// `AudioMediaImpl`; it is edited with the temporal editors, and its parameters are timed in
// file time (a parametric time t is S + t / k, S the media start and k the scalar). Its file,
// source and track come from its file binding (`FileMediaForwarding`).
//
// The channel set never changes once the clip is made: other sets are new clips, by merging
// clips of one source track (the union of their channels) or by copying one channel out.
// Audio tracks admit it. A clip must be owned by a shared pointer before it is split or
// dispatched.
//
// Written as "AMFile": the timing attributes, the track number, the source's identifier in
// the same document (-1 without a source) and the channels as a list ("0,1"), then the audio
// media body:
//
//   <AMFile id="1" start="0" duration="480" scalar="1/1" mediaStart="0/1"
//    mediaDuration="480/1" trackNumber="1" src="3" channelNumber="0,1" >
//
// Locking: `channels`, `clone`, both time conversions and the XML take the project's read
// lock, the parameter list for its lifetime; the constructors, `numChannels` and
// `splitChannels` take none; the rest as the binding and `AudioMediaImpl` say.
class ORVANTA_EXPORT AMFile : public AudioMediaImpl,
                              public FileMediaForwarding,
                              public MediaKindBase<AMFile>,
                              public TemporalEditors {
 public:
  using Channels = std::set<unsigned int>;
  using Clips = std::set<std::shared_ptr<AMFile const>>;

  // A clip of the file `fileName`, with no source, playing `channel` (or `channels`) of
  // `mediaRange` within [minMediaStart, maxMediaEnd] (note the order: the maximum comes first),
  // at the given sample rate and bit depth. Nothing is checked.
  AMFile(Range<OrvTime> const& mediaRange, unsigned int sampleRate, unsigned int bitDepth,
         std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& fileName,
         double maxMediaEnd, double minMediaStart, unsigned int trackNumber, unsigned int channel);
  AMFile(Range<OrvTime> const& mediaRange, unsigned int sampleRate, unsigned int bitDepth,
         std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& fileName,
         double maxMediaEnd, double minMediaStart, unsigned int trackNumber,
         Channels const& channels);
  // A clip playing `channel` of `mediaRange` of audio track `trackNumber` of `source`, within
  // the track's time range, at the track's sample rate (the numerator of its rational rate)
  // and bit depth. Throws `OrvantaException` "invalid track index" when the source has no
  // such track, "trying to make a amfile with an invalid source track" when the track is no
  // audio track, and "trying to make a amfile with an invalid channel" when `channel` is not
  // below the track's channel count; an empty source throws "attempting to use the source of
  // a media that has none".
  AMFile(Range<OrvTime> const& mediaRange, std::weak_ptr<ThreadSafe const> const& projectMutex,
         std::shared_ptr<Source const> const& source, unsigned int trackNumber,
         unsigned int channel);
  // As above with a set of channels, each below the track's channel count, else
  // `OrvantaException` "trying to make a amfile with an invalid channels". The track's kind is
  // not checked, so an empty set is accepted on any track.
  AMFile(Range<OrvTime> const& mediaRange, std::weak_ptr<ThreadSafe const> const& projectMutex,
         std::shared_ptr<Source const> const& source, unsigned int trackNumber,
         Channels const& channels);
  // The merge of `clips`, clips of one source track over one media range: a copy of the
  // first clip of the set (in the set's order) playing the union of every clip's channels,
  // without links or edge modifications. Throws `OrvantaException` "trying to merge an empty
  // set of amfiles" for an empty set; and, checking each further clip in order for the source
  // (the very object), then the track number, then the media range, "trying to merge amfiles
  // with different sources", "... different tracks" or "... different media ranges".
  explicit AMFile(Clips const& clips);
  // A copy of `other` playing only `channel`, without links or edge modifications. Throws
  // `OrvantaException` "trying to copy a channel that doesn't exist in this amfile" when
  // `other` does not play `channel`.
  AMFile(std::shared_ptr<AMFile const> const& other, unsigned int channel);
  ~AMFile() override;

  // A copy with editors and a binding of its own, the same channels, and this clip's edge
  // modifications re-bound to its own parameters. Owned by the caller, to be completed with
  // `setupSharedClone`.
  [[nodiscard]] AMFile* clone() const override;
  // See `FileMedia::cloneWithSource`.
  [[nodiscard]] AMFile* cloneWithSource(
      std::shared_ptr<Source const> const& newSource) const override;

  // ---- Channels

  // The channels the clip plays. Read-locked.
  Channels const& channels() const;
  unsigned int numChannels() const override;
  // One new clip per channel, in channel order, each a one-channel copy of this clip (an empty
  // list for a clip without channels). The clip must be owned by a shared pointer.
  std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() override;

  // The channels in ascending order, separated by "," without blanks ("" for none).
  static void writeChannels(std::ostream& out, Channels const& channels);
  // A number, then a further number after each "," that follows directly; reading stops at the
  // first character that is no ",". Duplicates collapse. Text that does not begin with a
  // number gives an empty set, and a "," followed by no number ends the list; a negative
  // number counts as no number. Where a number is missing the stream fails and the text is
  // left unread.
  static Channels readChannels(std::istream& in);

  // ---- Media

  // Whether `source` is this clip's source, the very object (an empty `source` for a clip
  // without one).
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;
  // "amfile".
  std::string description() const override;

  // ---- Parameters

  // The toc, the quiz, the volume and the captions (made if they were not).
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- XML

  // "AMFile".
  void xmlName(XMLOptions& options) const override;
  // The timing attributes, then trackNumber, src and channelNumber.
  void xmlAttributes(XMLOptions& options) const override;

 private:
  AMFile(Range<OrvTime> const& mediaRange, Range<OrvTime> const& sourceTrack,
         std::weak_ptr<ThreadSafe const> const& projectMutex,
         std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  AMFile(AMFile const& other);

  Channels channels_;
};

extern template class ORVANTA_EXPORT FileMedia<AMFile>;

}  // namespace Orvanta
