#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/timeline/RemoveTrackInfo.h"

namespace Orvanta {

class AudioMixer;
class AudioTrack;
class Clipping;
class EdgeModCommandHandler;
class Effect;
class Effectable;
class ImageTrack;
class Media;
class MediaState;
class Mixer;
class ParameterInterface;
class Parametric;
class Source;
class Timeline;
class Track;
class VectorNode;
class VisualMixer;
class VisualTrack;

// The primitive model edits through which commands change a project, and nothing else: every
// `Command::execute`, `unexecute` and `reexecute` receives the handler and calls these. The
// project implements it. Each operation forwards to the model object that owns the data and
// returns what a command needs to undo the edit; whatever the model throws passes through.
//
// Model objects arrive as shared pointers to const and are made mutable inside the project,
// which owns the whole model. An `index` of -1 appends where the callee allows it. The
// operations take no lock of their own (a command runs under the project's write lock), except
// `timeline`, `visualMixer` and `audioMixer`, which take the project's read lock.
class ORVANTA_EXPORT CommandHandler {
 public:
  // The media and tracks that `removeMedia(track, media)` took off, in removal order.
  using RemovedMedia =
      std::vector<std::pair<std::shared_ptr<Media const>, std::shared_ptr<Track const>>>;

  virtual ~CommandHandler();

  // ---- Mixers

  virtual std::shared_ptr<Timeline> timeline() = 0;
  // The timeline's visual or audio mixer; empty when there is none.
  virtual std::shared_ptr<VisualMixer const> visualMixer() const = 0;
  virtual std::shared_ptr<AudioMixer const> audioMixer() const = 0;
  // Installs the given mixer as the timeline's visual mixer and returns it.
  virtual std::shared_ptr<VisualMixer> newVisualMixer(std::shared_ptr<VisualMixer> mixer) = 0;
  // Makes a visual mixer of the given frame size and installs it.
  virtual std::shared_ptr<VisualMixer> newVisualMixer(float width, float height) = 0;
  // Takes the visual mixer off the timeline and returns it.
  virtual std::shared_ptr<VisualMixer> removeVisualMixer() = 0;
  virtual std::shared_ptr<AudioMixer> newAudioMixer(std::shared_ptr<AudioMixer> mixer) = 0;
  virtual std::shared_ptr<AudioMixer> newAudioMixer(unsigned sampleRate, unsigned bitDepth,
                                                    unsigned numChannels) = 0;
  virtual std::shared_ptr<AudioMixer> removeAudioMixer() = 0;
  // Registers an existing mixer under `name`.
  virtual void newMixer(std::string const& name, std::shared_ptr<Mixer> mixer) = 0;
  // Makes a generic mixer, registers it under `name` and returns it.
  virtual std::shared_ptr<Mixer> newMixer(std::string const& name) = 0;
  virtual void removeMixer(std::shared_ptr<Mixer> mixer) = 0;

  // ---- Tracks

  // A new empty track of the kind, placed at `index` of the visual (or audio) mixer.
  virtual std::shared_ptr<VisualTrack> newVisualTrack(int index) = 0;
  virtual std::shared_ptr<ImageTrack> newImageTrack(int index) = 0;
  virtual std::shared_ptr<AudioTrack> newAudioTrack(int index) = 0;
  // A new empty track of the kind `mixer` holds, placed at `index`.
  virtual std::shared_ptr<Track> newTrack(std::shared_ptr<Mixer const> mixer, int index) = 0;
  // Puts an existing track into `mixer` at `index` and returns it.
  virtual std::shared_ptr<Track> addTrack(std::shared_ptr<Mixer const> mixer,
                                          std::shared_ptr<Track> track, int index) = 0;
  // Takes the track out of the mixer that holds it (whatever `mixer` says) and reports what it
  // removed, for the undo.
  virtual RemoveTrackInfo removeTrack(std::shared_ptr<Mixer const> mixer,
                                      std::shared_ptr<Track const> track) = 0;
  virtual void swapTrackOrder(std::shared_ptr<Mixer const> mixer,
                              std::shared_ptr<Track const> track1,
                              std::shared_ptr<Track const> track2) = 0;

  // ---- Media on tracks

  // Places the media on the track at `time`, after checking that its files come from the
  // project's sources.
  virtual void addMedia(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                        OrvTime time) = 0;
  // The undo of addMedia: takes the media off the track it lies on and sets its track start
  // back to `time`.
  virtual void removeMedia(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                           OrvTime time) = 0;
  // Takes the media and every media linked to it off their tracks: the linked media in link
  // order, then the media.
  virtual std::shared_ptr<RemovedMedia> removeMedia(std::shared_ptr<Track const> track,
                                                    std::shared_ptr<Media const> media) = 0;
  // The edits of a media's timing; on a track they carry the linked media along.
  virtual void move(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                    OrvTime offset) = 0;
  virtual void trimStart(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                         OrvTime offset) = 0;
  virtual void trimEnd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                       OrvTime offset) = 0;
  // Both return the media's new scalar.
  virtual double stretch(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                         SafeRational factor) = 0;
  virtual double stretch(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                         double factor) = 0;

  // ---- Links, effects and keyframes

  virtual void addLink(std::shared_ptr<Media const> media, std::shared_ptr<Media const> other) = 0;
  virtual void removeLink(std::shared_ptr<Media const> media,
                          std::shared_ptr<Media const> other) = 0;
  virtual void addEffect(std::shared_ptr<Effectable const> effectable,
                         std::shared_ptr<Effect const> effect) = 0;
  virtual void insertEffect(std::shared_ptr<Effectable const> effectable,
                            std::shared_ptr<Effect const> effect, int index) = 0;
  virtual void swapEffectOrder(std::shared_ptr<Effectable const> effectable, int index1,
                               int index2) = 0;
  // The removed effect and the index it had.
  virtual std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) = 0;
  virtual void changeEffectParameterRange(std::shared_ptr<Effect const> effect,
                                          Range<RationalTime> range) = 0;
  // Moves the parameter's keyframe at `from` to `to`, both in the parametric's time.
  virtual void moveParameterKeyFrame(std::shared_ptr<Parametric const> parametric,
                                     std::shared_ptr<ParameterInterface const> parameter,
                                     SafeRational from, SafeRational to) = 0;

  // ---- Sources and clippings

  // Puts an existing source back into the project's source bin.
  virtual void loadSource(std::shared_ptr<Source const> source) = 0;
  // The source for the file at `path`, loaded or found in the bin.
  virtual std::shared_ptr<Source const> loadSource(std::string const& path) = 0;
  virtual void unloadSource(std::shared_ptr<Source const> source) = 0;
  virtual void addClipping(std::shared_ptr<Clipping> clipping) = 0;
  virtual void removeClipping(std::shared_ptr<Clipping> clipping) = 0;

  // ---- Edge modifications, vector nodes and media timing state

  // The project's handler of edge-modification edits; owned by the project.
  virtual EdgeModCommandHandler* edgeModCommandHandler() = 0;
  virtual void addVectorNodeChild(refcount_ptr<VectorNode const> parent,
                                  refcount_ptr<VectorNode> child) = 0;
  // Returns the removed child, kept alive for the undo.
  virtual refcount_ptr<VectorNode> removeVectorNodeChild(refcount_ptr<VectorNode const> parent,
                                                         refcount_ptr<VectorNode const> child) = 0;
  // A snapshot of the media's timing, and its restoration.
  virtual std::shared_ptr<MediaState> mediaState(std::shared_ptr<Media const> media) = 0;
  virtual void restoreMediaState(std::shared_ptr<Media const> media,
                                 std::shared_ptr<MediaState> state) = 0;

 protected:
  CommandHandler() = default;
  CommandHandler(CommandHandler const&) = default;
  CommandHandler& operator=(CommandHandler const&) = default;
};

}  // namespace Orvanta
