/*
 * Turns each command call into a line of text and hands it to perform(), which either throws the
 * exception registered for that exact text or appends the text to the log. An operation goes on to
 * its own result only after perform() returns, so a refused call leaves neither a log entry nor a
 * change of position. Mixers, tracks, media and other objects passed as pointers are not part of
 * the text, so calls that differ in them alone look the same.
 */
#include "support/RecordingCommandHandler.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace Orvanta::testing {

namespace {

// The operation's name followed by each argument, one blank before each.
template <typename... Args>
std::string callText(char const* operation, Args const&... arguments) {
  std::ostringstream out;
  // A new stream takes on the global locale, which may group digits or use a decimal comma. The
  // classic one keeps the text stable, so 1000 is written "1000" and tests can compare it
  // literally.
  out.imbue(std::locale::classic());
  out << operation;
  ((out << ' ' << arguments), ...);
  return out.str();
}

}  // namespace

// The lookup uses the whole text, arguments included: refusing "move 3" still lets "move 4"
// through. The texts given to refuse() and accept() must therefore match what callText() builds,
// blank for blank.
void RecordingCommandHandler::perform(std::string call) const {
  auto const refusal = refusals_.find(call);
  if (refusal != refusals_.end()) {
    // The entry stays in the map, so the same call is refused again until accept() erases it.
    // Throwing here also skips the log.
    std::rethrow_exception(refusal->second);
  }
  // `call` may be moved from only here, after the lookup has read it.
  calls_.push_back(std::move(call));
}

std::shared_ptr<Timeline> RecordingCommandHandler::timeline() {
  // Queries are logged like edits, so asking for the timeline adds an entry that a test comparing
  // the full log has to expect.
  perform(callText("timeline"));
  return nullptr;
}

std::shared_ptr<VisualMixer const> RecordingCommandHandler::visualMixer() const {
  perform(callText("visualMixer"));
  return nullptr;
}

std::shared_ptr<AudioMixer const> RecordingCommandHandler::audioMixer() const {
  perform(callText("audioMixer"));
  return nullptr;
}

std::shared_ptr<VisualMixer> RecordingCommandHandler::newVisualMixer(std::shared_ptr<VisualMixer>) {
  // The bare name differs from the text of the overload that takes a size, so the two are refused
  // separately.
  perform(callText("newVisualMixer"));
  return nullptr;
}

std::shared_ptr<VisualMixer> RecordingCommandHandler::newVisualMixer(float width, float height) {
  // Floats are written in the stream's default format, without trailing zeros: 1920 and 1080 give
  // "newVisualMixer 1920 1080".
  perform(callText("newVisualMixer", width, height));
  return nullptr;
}

std::shared_ptr<VisualMixer> RecordingCommandHandler::removeVisualMixer() {
  perform(callText("removeVisualMixer"));
  return nullptr;
}

std::shared_ptr<AudioMixer> RecordingCommandHandler::newAudioMixer(std::shared_ptr<AudioMixer>) {
  perform(callText("newAudioMixer"));
  return nullptr;
}

std::shared_ptr<AudioMixer> RecordingCommandHandler::newAudioMixer(unsigned sampleRate,
                                                                   unsigned bitDepth,
                                                                   unsigned numChannels) {
  // The order is sample rate, bit depth, channels: 48000, 16 and 2 give "newAudioMixer 48000 16
  // 2".
  perform(callText("newAudioMixer", sampleRate, bitDepth, numChannels));
  return nullptr;
}

std::shared_ptr<AudioMixer> RecordingCommandHandler::removeAudioMixer() {
  perform(callText("removeAudioMixer"));
  return nullptr;
}

void RecordingCommandHandler::newMixer(std::string const& name, std::shared_ptr<Mixer>) {
  // Both newMixer overloads build the same text, so refusing "newMixer main" stops both, and the
  // log does not tell which one was called.
  perform(callText("newMixer", name));
}

std::shared_ptr<Mixer> RecordingCommandHandler::newMixer(std::string const& name) {
  perform(callText("newMixer", name));
  return nullptr;
}

void RecordingCommandHandler::removeMixer(std::shared_ptr<Mixer>) {
  perform(callText("removeMixer"));
}

std::shared_ptr<VisualTrack> RecordingCommandHandler::newVisualTrack(int index) {
  perform(callText("newVisualTrack", index));
  return nullptr;
}

std::shared_ptr<ImageTrack> RecordingCommandHandler::newImageTrack(int index) {
  perform(callText("newImageTrack", index));
  return nullptr;
}

std::shared_ptr<AudioTrack> RecordingCommandHandler::newAudioTrack(int index) {
  perform(callText("newAudioTrack", index));
  return nullptr;
}

std::shared_ptr<Track> RecordingCommandHandler::newTrack(std::shared_ptr<Mixer const>, int index) {
  // The mixer is left out, so new tracks at the same index in two different mixers give equal
  // entries.
  perform(callText("newTrack", index));
  return nullptr;
}

std::shared_ptr<Track> RecordingCommandHandler::addTrack(std::shared_ptr<Mixer const>,
                                                         std::shared_ptr<Track>, int index) {
  perform(callText("addTrack", index));
  // Null is returned even though a track was passed in; a caller cannot count on getting its own
  // track back.
  return nullptr;
}

RemoveTrackInfo RecordingCommandHandler::removeTrack(std::shared_ptr<Mixer const>,
                                                     std::shared_ptr<Track const>) {
  perform(callText("removeTrack"));
  return {};
}

void RecordingCommandHandler::swapTrackOrder(std::shared_ptr<Mixer const>,
                                             std::shared_ptr<Track const>,
                                             std::shared_ptr<Track const>) {
  perform(callText("swapTrackOrder"));
}

void RecordingCommandHandler::addMedia(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                       OrvTime time) {
  perform(callText("addMedia", time));
}

void RecordingCommandHandler::removeMedia(std::shared_ptr<Track const>,
                                          std::shared_ptr<Media const>, OrvTime time) {
  // The time sets this text apart from the overload without one: refusing "removeMedia" does not
  // stop "removeMedia 100".
  perform(callText("removeMedia", time));
}

std::shared_ptr<CommandHandler::RemovedMedia> RecordingCommandHandler::removeMedia(
    std::shared_ptr<Track const>, std::shared_ptr<Media const>) {
  perform(callText("removeMedia"));
  // An object rather than a null pointer, so a caller may read its fields straight away.
  return std::make_shared<RemovedMedia>();
}

void RecordingCommandHandler::move(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                   OrvTime offset) {
  perform(callText("move", offset));
  // Reached only if perform() did not throw. Moves by 5 and then by -3 leave the position at 2,
  // and a refused move leaves it as it was.
  position_ += offset;
}

void RecordingCommandHandler::trimStart(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                        OrvTime offset) {
  // Trims are logged but do not touch the position, which follows moves alone.
  perform(callText("trimStart", offset));
}

void RecordingCommandHandler::trimEnd(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                      OrvTime offset) {
  perform(callText("trimEnd", offset));
}

double RecordingCommandHandler::stretch(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                        SafeRational factor) {
  // The factor is written as a fraction, such as "stretch 3/2", while the double overload writes
  // 1.5 as "stretch 1.5". A refusal has to use the form of the overload that will be called.
  perform(callText("stretch", factor));
  return 0.0;
}

double RecordingCommandHandler::stretch(std::shared_ptr<Track const>, std::shared_ptr<Media const>,
                                        double factor) {
  perform(callText("stretch", factor));
  return 0.0;
}

void RecordingCommandHandler::addLink(std::shared_ptr<Media const>, std::shared_ptr<Media const>) {
  perform(callText("addLink"));
}

void RecordingCommandHandler::removeLink(std::shared_ptr<Media const>,
                                         std::shared_ptr<Media const>) {
  perform(callText("removeLink"));
}

void RecordingCommandHandler::addEffect(std::shared_ptr<Effectable const>,
                                        std::shared_ptr<Effect const>) {
  perform(callText("addEffect"));
}

void RecordingCommandHandler::insertEffect(std::shared_ptr<Effectable const>,
                                           std::shared_ptr<Effect const>, int index) {
  perform(callText("insertEffect", index));
}

void RecordingCommandHandler::swapEffectOrder(std::shared_ptr<Effectable const>, int index1,
                                              int index2) {
  perform(callText("swapEffectOrder", index1, index2));
}

std::pair<std::shared_ptr<Effect>, int> RecordingCommandHandler::removeEffect(
    std::shared_ptr<Effectable const>, std::shared_ptr<Effect const>) {
  perform(callText("removeEffect"));
  // The index 0 comes with a null effect, so it does not mean that an effect was found at the
  // front.
  return {nullptr, 0};
}

void RecordingCommandHandler::changeEffectParameterRange(std::shared_ptr<Effect const>,
                                                         Range<RationalTime> range) {
  perform(callText("changeEffectParameterRange", range));
}

void RecordingCommandHandler::moveParameterKeyFrame(std::shared_ptr<Parametric const>,
                                                    std::shared_ptr<ParameterInterface const>,
                                                    SafeRational from, SafeRational to) {
  perform(callText("moveParameterKeyFrame", from, to));
}

void RecordingCommandHandler::loadSource(std::shared_ptr<Source const>) {
  // Loading by object logs the bare name, while loading by path adds the path, so one refusal does
  // not cover both.
  perform(callText("loadSource"));
}

std::shared_ptr<Source const> RecordingCommandHandler::loadSource(std::string const& path) {
  perform(callText("loadSource", path));
  return nullptr;
}

void RecordingCommandHandler::unloadSource(std::shared_ptr<Source const>) {
  perform(callText("unloadSource"));
}

void RecordingCommandHandler::addClipping(std::shared_ptr<Clipping>) {
  perform(callText("addClipping"));
}

void RecordingCommandHandler::removeClipping(std::shared_ptr<Clipping>) {
  perform(callText("removeClipping"));
}

EdgeModCommandHandler* RecordingCommandHandler::edgeModCommandHandler() {
  perform(callText("edgeModCommandHandler"));
  // Callers have to cope with a null handler here, as there is no edge modification handler to
  // offer.
  return nullptr;
}

void RecordingCommandHandler::addVectorNodeChild(refcount_ptr<VectorNode const>,
                                                 refcount_ptr<VectorNode>) {
  perform(callText("addVectorNodeChild"));
}

refcount_ptr<VectorNode> RecordingCommandHandler::removeVectorNodeChild(
    refcount_ptr<VectorNode const>, refcount_ptr<VectorNode const>) {
  // Comes before the throw below so that the call is logged, and so that an error registered with
  // refuse() takes precedence over the logic_error.
  perform(callText("removeVectorNodeChild"));
  throw std::logic_error("the recording handler has no vector node to give back");
}

std::shared_ptr<MediaState> RecordingCommandHandler::mediaState(std::shared_ptr<Media const>) {
  perform(callText("mediaState"));
  return nullptr;
}

void RecordingCommandHandler::restoreMediaState(std::shared_ptr<Media const>,
                                                std::shared_ptr<MediaState>) {
  perform(callText("restoreMediaState"));
}

}  // namespace Orvanta::testing
