#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/AudioMedia.h"
#include "orvanta/media/MediaImpl.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

class CaptionsParameterGenerator;

// The shared implementation of the media that carry sound (audio file clips, audio
// transitions): the timing, effects, edge modifications, links, observers, metadata and time
// conversion of `MediaImpl`, and the audio state:
//   - the sample rate and the bit depth, attributes fixed at construction;
//   - the volume "volume", an interpolating parameter holding 1 at time 0, and the gain, an
//     attribute holding 1;
//   - the ident attribute (empty text) and the table-of-contents and quiz step parameters
//     "toc" and "quiz", without keyframes;
//   - the captions, made by the media's captions generator the first time they are asked for
//     (an `EmptyCaptionsParameterGenerator` at first), and kept from then on.
// None of these is in the metadata map, and the media does not watch them: a change of one
// reports to its own observers, not to the media's.
//
// The volume and the captions consult the media's time scalar; the toc and quiz consult none.
// A media lets go of the volume and the captions when it dies, so that either can outlive it
// in other hands (a copy's captions consult the copy).
//
// A concrete kind supplies the editors, its channels, its parameter list, the conversions
// between its parametric time and its parameters' times, its XML name and any attributes
// beyond the timing ones, its dispatch, `isInstanceOf` and `clone`.
//
// Effects: an audio media is the parent of the effects it holds (`Effect::parentEffectable`)
// as well as their time converter; an effect that leaves it has no parent any more. Changes
// report once, as every media change does (nothing while notifications are disabled, the
// media handed to an open update collection, its observers otherwise); `joinLinkGroup`
// reports too.
//
// Locking: `attributeSampleRate`, `attributeBitDepth`, `isLinked`, the const `captions`,
// `numParameters` and `numAttributes` take the project's read lock, and the XML takes it for
// its whole body; the other stored parameters and attributes are handed out without a lock;
// the rest locks as `MediaImpl` says. Captions are made at most once, also when several
// readers ask for them at once: behind the project's read lock (for a read) and then a guard
// of the media's own, under which the generator runs.
class ORVANTA_EXPORT AudioMediaImpl : public AudioMedia, public MediaImpl {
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

  // ---- Identity, table of contents and quiz

  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;
  std::shared_ptr<Parameter<std::string> const> toc() const override;
  std::shared_ptr<Parameter<std::string>> toc() override;
  std::shared_ptr<Parameter<std::string> const> quiz() const override;
  std::shared_ptr<Parameter<std::string>> quiz() override;

  // ---- Effects. Adding or inserting makes this media the effect's parent before the effect
  //      is stored (the media must be owned by a shared pointer: `std::bad_weak_ptr`
  //      otherwise, before anything changes); a refused effect or index gets its previous
  //      parent back, so nothing is changed. Removing clears the removed effect's parent.

  int addEffect(std::shared_ptr<Effect> effect) override;
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;

  // ---- Links: as `MediaImpl`, and joining a link group reports a change of this media.

  void joinLinkGroup(std::shared_ptr<Media> const& other) override;
  // Read-locked.
  bool isLinked(std::shared_ptr<Media const> const& other) const override;

  // ---- Counts: 1 and 4, whatever the kind lists, so that the parameters block (the volume
  //      at least) and the attributes block (the four attributes) of the XML body are always
  //      written. Read-locked.

  int numParameters() const override;
  int numAttributes() const override;

  // ---- XML. The attributes are the timing ones of `MediaImpl`.

  // In this order: the parameters, effects, attributes and metadata blocks; "<LinkedMedia>"
  // when the media has a link; the edge-modification blocks; the "<ExtraData>" block when the
  // media has extra-data providers.
  void xmlBody(XMLOptions& options, int indentation) const override;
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
  // The `MediaImpl` copy (no links, no observers, clones of the effects converting time
  // through the copy, no edge modifications), with clones of the attributes, the volume, toc,
  // quiz and generator, and of the captions when `other` has them; the volume and the
  // captions consult the copy. The caller of `clone` completes the copy with
  // `setupSharedClone`, which makes it the parent of its effects.
  AudioMediaImpl(AudioMediaImpl const& other);
  AudioMediaImpl& operator=(AudioMediaImpl const&) = delete;

 private:
  // The captions, made under `captionsGuard_` when missing. The caller holds the project's
  // lock (read or write) when the captions may be made.
  std::shared_ptr<LeftParameter<CaptionData>> captionsMadeOnce() const;
  // The captions as they are, empty when not made; never makes them.
  std::shared_ptr<LeftParameter<CaptionData>> currentCaptions() const;

  std::shared_ptr<Attribute<unsigned int>> sampleRate_;
  std::shared_ptr<Attribute<unsigned int>> bitDepth_;
  std::shared_ptr<InterpolatingParam<double>> volume_;
  std::shared_ptr<Attribute<double>> gain_;
  std::shared_ptr<Attribute<std::string>> ident_;
  std::shared_ptr<Parameter<std::string>> toc_;
  std::shared_ptr<Parameter<std::string>> quiz_;
  // Guards the captions and their generator: a const read may make the captions while other
  // readers hold the project's read lock too.
  mutable std::mutex captionsGuard_;
  mutable std::shared_ptr<LeftParameter<CaptionData>> captions_;
  mutable std::shared_ptr<CaptionsParameterGenerator> captionsGenerator_;
};

}  // namespace Orvanta
