#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/ContentMediaImpl.h"
#include "orvanta/media/components/detail/LazyAttribute.h"
#include "orvanta/media/components/detail/LazyCaptions.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/detail/LazyParameter.h"

namespace Orvanta {

class CaptionsParameterGenerator;

// The shared implementation of the media that carry sound (audio file clips, audio
// transitions): what every media that shows or plays something has (`ContentMediaImpl`: the
// timing, effects and their parents, edge modifications, links, observers, metadata, time
// conversion, project, ident, toc and quiz), and the audio state:
//   - the sample rate and the bit depth, attributes fixed at construction;
//   - the volume "volume", an interpolating parameter holding 1 at time 0, and the gain, an
//     attribute holding 1;
//   - the captions, made by the media's captions generator the first time they are asked for
//     (an `EmptyCaptionsParameterGenerator` at first), and kept from then on.
// None of these is in the metadata map, and the media does not watch them: a change of one
// reports to its own observers, not to the media's.
//
// The volume and the captions consult the media's time scalar. A media lets go of them when it
// dies, so that either can outlive it in other hands (a copy's captions consult the copy). The
// volume and the three attributes are made when somebody first asks for each, once (also when
// several threads ask at once), the same object every time after; until then the media holds
// only the attribute's value and nothing for the volume, and writes their XML as the made ones
// would. A copy copies only the made ones.
//
// A concrete kind supplies the editors, its channels, its parameter list, the conversions
// between its parametric time and its parameters' times, its XML name and any attributes
// beyond the timing ones, its dispatch, `isInstanceOf` and `clone`.
//
// Locking: `attributeSampleRate`, `attributeBitDepth`, `isLinked`, the const `captions` and
// `numAttributes` take the project's read lock; the other stored parameters and attributes are
// handed out without a lock; the rest locks as `ContentMediaImpl` says. Captions are made at
// most once, also when several readers ask for them at once: behind the project's read lock
// (for a read) and then a guard of the media's own, under which the generator runs.
class ORVANTA_EXPORT AudioMediaImpl : public AudioMedia, public ContentMediaImpl {
 public:
  ~AudioMediaImpl() override;

  // "AudioMediaImpl" and a line end; kinds give their own.
  std::string description() const override;

  // ---- Audio

  // Read-locked.
  std::shared_ptr<Attribute<unsigned int> const> attributeSampleRate() const override;
  std::shared_ptr<Attribute<unsigned int> const> attributeBitDepth() const override;
  std::shared_ptr<InterpolatingParam<double> const> volume() const override;
  std::shared_ptr<InterpolatingParam<double>> volume() override;
  std::shared_ptr<Attribute<double> const> gain() const override;
  std::shared_ptr<Attribute<double>> gain() override;

  // ---- Captions

  // The captions, made by the generator with this media and its project lock when they do
  // not exist yet; nobody is notified when they are made, and a generator that throws leaves
  // the media without captions. The const form takes the project's read lock first; the other
  // is for code that holds the project's write lock.
  std::shared_ptr<LeftParameter<CaptionData> const> captions() const override;
  std::shared_ptr<LeftParameter<CaptionData>> captions() override;
  bool hasCaptions() const override;
  // Replaces the generator; captions already made are kept.
  void setCaptionsParameterGenerator(
      std::shared_ptr<CaptionsParameterGenerator> generator) const override;

  // ---- Links: read-locked.

  bool isLinked(std::shared_ptr<Media const> const& other) const override;

  // ---- Counts: 4, whatever the kind lists, so that the attributes block (the four attributes)
  //      of the XML body is always written. Read-locked.

  int numAttributes() const override;

  // ---- XML. The attributes are the timing ones of `MediaImpl`.

  // The volume, then the toc and the quiz when each has a keyframe, then the captions when
  // they exist (writing never makes them), each with its name as extra text (name="volume",
  // name="toc", name="quiz", name="captions").
  void xmlOfParameters(XMLOptions& options, int indentation) const override;
  // The ident, the sample rate, the bit depth and the gain, each with its name as extra text
  // (name="ident", name="sampleRate", name="bitDepth", name="gain").
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 protected:
  // A media showing `mediaRange` of its source within the two limits (see `MediaImpl`), with
  // the audio state described above, bound to `projectMutex`. Notifies nobody.
  AudioMediaImpl(Range<OrvTime> const& mediaRange, unsigned int sampleRate, unsigned int bitDepth,
                 double minMediaStart, double maxMediaEnd,
                 std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The `ContentMediaImpl` copy (no links, no observers, clones of the effects converting time
  // through the copy, no edge modifications, clones of the made ones of the ident, toc and
  // quiz), with clones of the made ones of the attributes and the volume, of the generator, and
  // of the captions when `other` has them; the volume and the captions consult the copy. The caller
  // of `clone` completes the copy with `setupSharedClone`, which makes it the parent of its
  // effects.
  AudioMediaImpl(AudioMediaImpl const& other);
  AudioMediaImpl& operator=(AudioMediaImpl const&) = delete;

 private:
  detail::LazyAttribute<unsigned int> sampleRate_;
  detail::LazyAttribute<unsigned int> bitDepth_;
  detail::LazyParameter<InterpolatingParam<double>> volume_;
  detail::LazyAttribute<double> gain_;
  detail::LazyCaptions captions_;
};

}  // namespace Orvanta
