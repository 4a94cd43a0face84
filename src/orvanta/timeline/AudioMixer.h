#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/MixerKind.h"

namespace Orvanta {

class AudioTrack;
template <typename T>
class Attribute;

class ORVANTA_EXPORT AudioMixer;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT MixerKind<AudioMixer, AudioTrack>;

// The timeline's mixer of sound: audio tracks only, in order (index 0 first), and the format
// of the mix, its sample rate, bit depth and number of channels, as three attributes that no
// operation of the mixer changes. It has no parameters. Beside its tracks it writes the three
// attributes, by name, in that order:
//
//   <AudioMixer id="1"  >
//    <Attributes>
//     <Attribute id="2" value="44100" name="sampleRate"/>
//     <Attribute id="3" value="16" name="bitDepth"/>
//     <Attribute id="4" value="2" name="numChannels"/>
//    </Attributes>
//    <Tracks>
//    </Tracks>
//   </AudioMixer>
//
// Locking as for every mixer; the const attribute accessors take the project's read lock.
class ORVANTA_EXPORT AudioMixer : public MixerKind<AudioMixer, AudioTrack> {
 public:
  // `addTrack` admits audio tracks only (`kTrackRefusal` otherwise); `trackAtIndex`,
  // `trackBegin` and `trackEnd` answer audio tracks and `copyPortion` audio mixers of the same
  // format (see `MixerKind`).
  using AudioTrackIterator = KindTrackIterator;
  // Keeps the project read-locked while it or a copy lives.
  using ConstAudioTrackIterator = ConstKindTrackIterator;

  // An empty audio mixer of the given format bound to `projectMutex`, owned by a new shared
  // pointer.
  static std::shared_ptr<AudioMixer> create(unsigned int sampleRate, unsigned int bitDepth,
                                            unsigned int numChannels,
                                            std::weak_ptr<ThreadSafe const> projectMutex);

  // An empty audio mixer with new attributes of the given values (none is checked), bound to
  // `projectMutex`. Own it by a shared pointer before adding tracks.
  AudioMixer(unsigned int sampleRate, unsigned int bitDepth, unsigned int numChannels,
             std::weak_ptr<ThreadSafe const> projectMutex);
  ~AudioMixer() override;

  // Made under the project's read lock (see `Mixer::clone`): the attributes are copies of the
  // same values.
  [[nodiscard]] AudioMixer* clone() const override;

  // Empty.
  std::string description() const override;

  // ---- Format

  std::shared_ptr<Attribute<unsigned int> const> attributeSampleRate() const;
  std::shared_ptr<Attribute<unsigned int> const> attributeBitDepth() const;
  std::shared_ptr<Attribute<unsigned int> const> attributeNumChannels() const;

  // ---- XML (no parameters: the list is `NestedSubTimeline`'s, empty)

  // 3: sample rate, bit depth and number of channels.
  int numAttributes() const override;

  // The three attributes' elements, each with its name.
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 protected:
  AudioMixer(AudioMixer const& other);

 private:
  friend class MixerKind<AudioMixer, AudioTrack>;

  // The name of its element.
  static constexpr char const* kXmlName = "AudioMixer";

  // What `addTrack` throws, as a `TypeException`, for a track of another kind.
  static constexpr char const* kTrackRefusal = "unexpected type for audiomixer::addtrack";

  std::shared_ptr<Attribute<unsigned int>> sampleRate_;
  std::shared_ptr<Attribute<unsigned int>> bitDepth_;
  std::shared_ptr<Attribute<unsigned int>> numChannels_;
};

}  // namespace Orvanta
