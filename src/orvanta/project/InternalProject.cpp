#include "orvanta/project/InternalProject.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/clipboard/ClipBoard.h"
#include "orvanta/clipboard/Clipping.h"
#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/ParentlessMediaEditor.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/project/AddMediaGuard.h"
#include "orvanta/project/CommandObserver.h"
#include "orvanta/project/DefaultEdgeModCommandHandler.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/project/SourceBinSentry.h"
#include "orvanta/project/detail/CommandScope.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

namespace {

using ReadLock = ReadWriteMutex::ScopedReadLock;
using WriteLock = ReadWriteMutex::ScopedWriteLock;

// The project owns the whole model, so what a command hands it as const may be changed.
template <typename T>
std::shared_ptr<std::remove_const_t<T>> mutableOf(std::shared_ptr<T> const& object) {
  return std::const_pointer_cast<std::remove_const_t<T>>(object);
}

// The living track a media lies on, or empty.
std::shared_ptr<Track> parentTrackOf(Media const& media) {
  return std::const_pointer_cast<Track>(media.parentTrack().lock());
}

// `object` made mutable; throws `OrvantaException` "attempting to use a null <what>" when it
// is empty.
template <typename T>
std::shared_ptr<std::remove_const_t<T>> required(std::shared_ptr<T> const& object,
                                                 char const* what) {
  if (object == nullptr) {
    throw OrvantaException(std::string("attempting to use a null ") + what);
  }
  return mutableOf(object);
}

// Throws `OrvantaException` "<what> doesn't belong to project" when `object` is a model object
// bound to another project's lock than `mutex`, or to a project that is gone. An empty
// `object`, or one that is no model object, passes.
template <typename T>
void requireBound(T const* object, char const* what, ReadWriteMutex const* mutex) {
  auto const* const bound = dynamic_cast<SubProject const*>(object);
  if (bound == nullptr) {
    return;
  }
  std::shared_ptr<ThreadSafe const> const project = bound->projectMutex().lock();
  if (project == nullptr || project->mutex() != mutex) {
    throw OrvantaException(std::string(what) + " doesn't belong to project");
  }
}

// `object` made mutable, once it is known to be set and, when it is a model object, bound to
// the project whose lock is `mutex` (`required`, then `requireBound`).
template <typename T>
std::shared_ptr<std::remove_const_t<T>> owned(std::shared_ptr<T> const& object, char const* what,
                                              ReadWriteMutex const* mutex) {
  std::shared_ptr<std::remove_const_t<T>> result = required(object, what);
  requireBound(result.get(), what, mutex);
  return result;
}

// The track of `move` and the stretches: one is needed.
void requireTrack(std::shared_ptr<Track const> const& track) {
  if (track == nullptr) {
    throw OrvantaException("attempting to edit a media with a null track");
  }
}

}  // namespace

// ---- Creation and copies

std::shared_ptr<InternalProject> InternalProject::create(UnsignedRational editRate) {
  std::shared_ptr<InternalProject> project(new InternalProject(editRate));
  project->init();
  return project;
}

InternalProject::InternalProject(UnsignedRational editRate)
    : commandHistory_(CommandHistory::create(this)),
      editRate_(editRate),
      mutex_(std::make_shared<ReadWriteMutex>()),
      edgeModCommandHandler_(std::make_unique<DefaultEdgeModCommandHandler>()),
      updateQueue_(std::make_unique<UpdateQueue>(this)) {}

InternalProject::InternalProject(InternalProject const& other)
    : OrvObject(other),
      Cloneable(other),
      Project(other),
      CommandHandler(other),
      std::enable_shared_from_this<InternalProject>(),
      editRate_(other.editRate_),
      mutex_(std::make_shared<ReadWriteMutex>()),
      edgeModCommandHandler_(std::make_unique<DefaultEdgeModCommandHandler>()),
      updateQueue_(std::make_unique<UpdateQueue>(this)) {
  ReadLock lock(*other.mutex());
  if (other.timeline_ != nullptr) {
    timeline_ = std::shared_ptr<Timeline>(other.timeline_->clone());
    other.timeline_->setupSharedClone(timeline_);
  }
  commandHistory_ = std::shared_ptr<CommandHistory>(other.commandHistory_->clone());
  commandHistory_->setHandler(this);
}

void InternalProject::init() {
  std::shared_ptr<InternalProject> const self = shared_from_this();
  std::weak_ptr<ThreadSafe const> const lock = std::shared_ptr<ThreadSafe const>(self);
  sourceBin_ = std::make_shared<SourceBin>(std::weak_ptr<ThreadSafe>(self),
                                           std::weak_ptr<ProjectEditRate>(self));
  timeline_ = Timeline::create(lock);
  clipBoard_ = ClipBoard::create(lock);
}

InternalProject::~InternalProject() {
  // A fake-execution scope still open ends without running anything: the queue is emptied
  // first, and the handler it would run with is going.
  if (fakeExecuteScope_ != nullptr) {
    updateQueue_->clear();
    fakeExecuteScope_.reset();
  }
  edgeModCommandHandler_.reset();
  updateQueue_.reset();
}

std::string InternalProject::description() const {
  return {};
}

InternalProject* InternalProject::clone() const {
  return new InternalProject(*this);
}

// ---- ThreadSafe and ProjectEditRate

ReadWriteMutex* InternalProject::mutex() const {
  return mutex_.get();
}

UnsignedRational InternalProject::editRate() const {
  ReadLock lock(*mutex());
  return editRate_;
}

// ---- Commands

template <typename Tell>
void InternalProject::tellObservers(Tell const& tell) const {
  commandObservers_.forEach(tell);
}

bool InternalProject::execute(std::shared_ptr<Command> command) {
  tellObservers([&command](CommandObserver& observer) { observer.beginCommand(command); });
  WriteLock lock(*mutex());
  CommandHistoryState const saved = commandState();
  bool result = false;
  std::exception_ptr failure;
  {
    detail::CommandScope scope(*updateQueue_);
    try {
      result = commandHistory_->execute(std::move(command));
      if (combineNext_) {
        combineLastCommands();
        combineNext_ = false;
      }
      scope.end();
    } catch (std::exception const&) {
      failure = std::current_exception();
      scope.endDroppingFailures();
    }
  }
  if (failure != nullptr) {
    rollBack(saved, failure);
  }
  tellObservers([](CommandObserver& observer) { observer.endCommand(); });
  return result;
}

void InternalProject::rollBack(CommandHistoryState const& saved, std::exception_ptr failure) {
  try {
    restoreCommandState(saved);
  } catch (std::exception const&) {
    tellObservers([](CommandObserver& observer) { observer.commandFailed(); });
    throw OrvantaFatalException(
        "Error occurred restoring command state after exception thrown during project "
        "execution");
  }
  tellObservers([](CommandObserver& observer) { observer.commandFailed(); });
  std::rethrow_exception(failure);
}

bool InternalProject::update(std::shared_ptr<UpdateCommand> command) {
  updateQueue_->push(std::move(command));
  return true;
}

void InternalProject::undo() {
  runHistoryStep(&CommandHistory::undo);
}

void InternalProject::redo() {
  runHistoryStep(&CommandHistory::redo);
}

void InternalProject::runHistoryStep(void (CommandHistory::*step)()) {
  tellObservers([](CommandObserver& observer) { observer.beginCommand(nullptr); });
  WriteLock lock(*mutex());
  {
    detail::CommandScope scope(*updateQueue_);
    ((*commandHistory_).*step)();
    scope.end();
  }
  tellObservers([](CommandObserver& observer) { observer.endCommand(); });
}

void InternalProject::combineLastCommands() {
  WriteLock lock(*mutex());
  commandHistory_->combineLastCommands();
}

void InternalProject::combineNextCommand() {
  combineNext_ = true;
}

CommandHistoryState InternalProject::commandState() const {
  ReadLock lock(*mutex());
  return commandHistory_->state();
}

void InternalProject::restoreCommandState(CommandHistoryState const& state) {
  WriteLock lock(*mutex());
  detail::CommandScope scope(*updateQueue_);
  commandHistory_->restoreState(state);
  scope.endDelay();
  tellObservers([](CommandObserver& observer) { observer.commandStateRestored(); });
  scope.endScope();
}

void InternalProject::attachCommandObserver(CommandObserver* observer) {
  commandObservers_.attach(observer);
}

void InternalProject::detachCommandObserver(CommandObserver* observer) {
  commandObservers_.detach(observer);
}

void InternalProject::beginFakeExecute() {
  if (fakeExecuteScope_ == nullptr) {
    fakeExecuteScope_ =
        std::make_unique<UpdateQueue::UpdateScope>(updateQueue_->startUpdateScope());
  }
}

void InternalProject::endFakeExecute() {
  if (std::unique_ptr<UpdateQueue::UpdateScope> const scope = std::move(fakeExecuteScope_)) {
    scope->end();
  }
}

UpdateQueue::UpdateScope InternalProject::startUpdateScope() {
  return updateQueue_->startUpdateScope();
}

UpdateQueue::IgnoreScope InternalProject::startIgnoreUpdateScope() {
  return updateQueue_->startIgnoreScope();
}

void InternalProject::setCommandHandler(CommandHandler* handler) {
  commandHistory_->setHandler(handler);
}

// ---- What the project owns

std::shared_ptr<Timeline> InternalProject::timeline() {
  ReadLock lock(*mutex());
  return timeline_;
}

std::shared_ptr<SourceBin> InternalProject::sourceBin() {
  ReadLock lock(*mutex());
  return sourceBin_;
}

std::shared_ptr<CommandHistory> InternalProject::commandHistory() {
  ReadLock lock(*mutex());
  return commandHistory_;
}

std::shared_ptr<ClipBoard> InternalProject::clipBoard() {
  ReadLock lock(*mutex());
  return clipBoard_;
}

SourceBin& InternalProject::requireSourceBin() const {
  if (sourceBin_ == nullptr) {
    throw OrvantaException("the project has no source bin");
  }
  return *sourceBin_;
}

ClipBoard& InternalProject::requireClipBoard() const {
  if (clipBoard_ == nullptr) {
    throw OrvantaException("the project has no clipboard");
  }
  return *clipBoard_;
}

// ---- Sources

void InternalProject::changeSourcesFile(std::shared_ptr<Source const> source,
                                        std::string const& path) {
  SourceBin& bin = requireSourceBin();
  bin.changeSourcesFile(owned(source, "source", mutex()), path);
}

void InternalProject::renameSourcesFile(std::shared_ptr<Source const> source,
                                        std::string const& path) {
  SourceBin& bin = requireSourceBin();
  bin.renameSourcesFile(owned(source, "source", mutex()), path);
}

void InternalProject::addSourceBinSentry(std::shared_ptr<SourceBinSentry> sentry) {
  SourceBin& bin = requireSourceBin();
  bin.addSentry(required(sentry, "sentry"));
}

void InternalProject::dropSourceOffline(std::shared_ptr<Source const> source) {
  owned(source, "source", mutex())->dropOffline();
}

void InternalProject::bringSourceOnline(std::shared_ptr<Source const> source) {
  owned(source, "source", mutex())->bringOnline();
}

std::shared_ptr<Project> InternalProject::parsingProject(
    std::shared_ptr<Timeline const> timeline, std::shared_ptr<SourceBin const> sourceBin) {
  if (parsing_ == nullptr) {
    std::shared_ptr<InternalProject> parsing = create(editRate_);
    parsing->mutex_ = mutex_;
    parsing_ = std::move(parsing);
  }
  parsing_->timeline_ = mutableOf(timeline);
  parsing_->sourceBin_ = mutableOf(sourceBin);
  return parsing_;
}

// ---- Handler: mixers

std::shared_ptr<VisualMixer const> InternalProject::visualMixer() const {
  ReadLock lock(*mutex());
  return std::as_const(*timeline_).visualMixer();
}

std::shared_ptr<AudioMixer const> InternalProject::audioMixer() const {
  ReadLock lock(*mutex());
  return std::as_const(*timeline_).audioMixer();
}

std::shared_ptr<VisualMixer> InternalProject::newVisualMixer(std::shared_ptr<VisualMixer> mixer) {
  return timeline_->newVisualMixer(owned(mixer, "mixer", mutex()));
}

std::shared_ptr<VisualMixer> InternalProject::newVisualMixer(float width, float height) {
  return timeline_->newVisualMixer(width, height);
}

std::shared_ptr<VisualMixer> InternalProject::removeVisualMixer() {
  return timeline_->removeVisualMixer();
}

std::shared_ptr<AudioMixer> InternalProject::newAudioMixer(std::shared_ptr<AudioMixer> mixer) {
  return timeline_->newAudioMixer(owned(mixer, "mixer", mutex()));
}

std::shared_ptr<AudioMixer> InternalProject::newAudioMixer(unsigned sampleRate, unsigned bitDepth,
                                                           unsigned numChannels) {
  return timeline_->newAudioMixer(sampleRate, bitDepth, numChannels);
}

std::shared_ptr<AudioMixer> InternalProject::removeAudioMixer() {
  return timeline_->removeAudioMixer();
}

void InternalProject::newMixer(std::string const& name, std::shared_ptr<Mixer> mixer) {
  timeline_->addMixer(name, owned(mixer, "mixer", mutex()));
}

std::shared_ptr<Mixer> InternalProject::newMixer(std::string const& name) {
  std::shared_ptr<Mixer> mixer = GenericMixer::create(timeline_->projectMutex());
  timeline_->addMixer(name, mixer);
  return mixer;
}

void InternalProject::removeMixer(std::shared_ptr<Mixer> mixer) {
  timeline_->removeMixer(owned(mixer, "mixer", mutex()));
}

// ---- Handler: tracks

std::shared_ptr<VisualTrack> InternalProject::newVisualTrack(int index) {
  return timeline_->newVisualTrack(timeline_->visualMixer(), index);
}

std::shared_ptr<ImageTrack> InternalProject::newImageTrack(int index) {
  return timeline_->newImageTrack(timeline_->visualMixer(), index);
}

std::shared_ptr<AudioTrack> InternalProject::newAudioTrack(int index) {
  return timeline_->newAudioTrack(timeline_->audioMixer(), index);
}

std::shared_ptr<Track> InternalProject::newTrack(std::shared_ptr<Mixer const> mixer, int index) {
  // A mixer of another project is the timeline's refusal, with its own message.
  required(mixer, "mixer");
  if (mixer == visualMixer()) {
    return timeline_->newVisualTrack(mixer, index);
  }
  if (mixer == audioMixer()) {
    return timeline_->newAudioTrack(mixer, index);
  }
  return timeline_->newTrack(mutableOf(mixer), index);
}

std::shared_ptr<Track> InternalProject::addTrack(std::shared_ptr<Mixer const> mixer,
                                                 std::shared_ptr<Track> track, int index) {
  std::shared_ptr<Mixer> const into = owned(mixer, "mixer", mutex());
  timeline_->addTrack(into, owned(track, "track", mutex()), index);
  return track;
}

RemoveTrackInfo InternalProject::removeTrack(std::shared_ptr<Mixer const> /*mixer*/,
                                             std::shared_ptr<Track const> track) {
  owned(track, "track", mutex());
  std::shared_ptr<Mixer const> const parent = track->parentMixer().lock();
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a track not on mixer");
  }
  return timeline_->removeTrack(mutableOf(parent), track);
}

void InternalProject::swapTrackOrder(std::shared_ptr<Mixer const> mixer,
                                     std::shared_ptr<Track const> track1,
                                     std::shared_ptr<Track const> track2) {
  std::shared_ptr<Mixer> const holder = owned(mixer, "mixer", mutex());
  std::shared_ptr<Track> const first = owned(track1, "track", mutex());
  holder->swapTrackOrder(first, owned(track2, "track", mutex()));
}

// ---- Handler: media on tracks

void InternalProject::addMedia(std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Track> const onto = owned(track, "track", mutex());
  std::shared_ptr<Media> const added = required(media, "media");
  // A file media made from another project's source is the guard's refusal, with its own
  // message; any other media of another project is refused after it.
  AddMediaGuard::instance()->check(sourceBin_, media);
  requireBound(added.get(), "media", mutex());
  onto->addMedia(added, time);
}

void InternalProject::removeMedia(std::shared_ptr<Track const> /*track*/,
                                  std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Media> const removed = owned(media, "media", mutex());
  std::shared_ptr<Track> const parent = parentTrackOf(*removed);
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a media thats already removed");
  }
  parent->removeMedia(removed, false);
  ParentlessMediaEditor(removed).setTrackStart(time);
}

std::shared_ptr<CommandHandler::RemovedMedia> InternalProject::removeMedia(
    std::shared_ptr<Track const> track, std::shared_ptr<Media const> media) {
  if (track == nullptr) {
    throw OrvantaException("attempting to remove a media with a null track");
  }
  requireBound(track.get(), "track", mutex());
  std::shared_ptr<Media> const main = owned(media, "media", mutex());
  // Every media to remove, the linked ones in link order and the media last, each checked to
  // lie on a living track before anything changes.
  std::vector<std::shared_ptr<Media>> removing;
  for (auto link = std::as_const(*media).linkBegin(); link != std::as_const(*media).linkEnd();
       ++link) {
    std::shared_ptr<Media> linked = link->lock();
    if (linked == nullptr || parentTrackOf(*linked) == nullptr) {
      throw OrvantaException("attempting to remove with null parent");
    }
    removing.push_back(std::move(linked));
  }
  if (parentTrackOf(*media) == nullptr) {
    throw OrvantaException("attempting to remove with null parent");
  }
  removing.push_back(main);

  auto removed = std::make_shared<RemovedMedia>();
  removed->reserve(removing.size());
  for (std::shared_ptr<Media> const& each : removing) {
    std::shared_ptr<Track> const parent = parentTrackOf(*each);
    if (parent == nullptr) {
      throw OrvantaException("trying to remove a media thats already removed");
    }
    parent->removeMedia(each, false);
    removed->emplace_back(each, parent);
  }
  return removed;
}

void InternalProject::move(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                           OrvTime offset) {
  requireTrack(track);
  std::shared_ptr<Track> const on = owned(track, "track", mutex());
  on->move(owned(media, "media", mutex()), offset, true);
}

void InternalProject::trimStart(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, OrvTime offset) {
  std::shared_ptr<Track> const on = track == nullptr ? nullptr : owned(track, "track", mutex());
  std::shared_ptr<Media> const trimmed = owned(media, "media", mutex());
  if (on == nullptr) {
    ParentlessMediaEditor(trimmed).trimStart(offset);
    return;
  }
  on->trimStart(trimmed, offset, true);
}

void InternalProject::trimEnd(std::shared_ptr<Track const> track,
                              std::shared_ptr<Media const> media, OrvTime offset) {
  std::shared_ptr<Track> const on = track == nullptr ? nullptr : owned(track, "track", mutex());
  std::shared_ptr<Media> const trimmed = owned(media, "media", mutex());
  if (on == nullptr) {
    ParentlessMediaEditor(trimmed).trimEnd(offset);
    return;
  }
  on->trimEnd(trimmed, offset, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, SafeRational factor) {
  requireTrack(track);
  std::shared_ptr<Track> const on = owned(track, "track", mutex());
  return on->stretch(owned(media, "media", mutex()), factor, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, double factor) {
  requireTrack(track);
  std::shared_ptr<Track> const on = owned(track, "track", mutex());
  return on->stretch(owned(media, "media", mutex()), factor, true);
}

std::shared_ptr<MediaState> InternalProject::mediaState(std::shared_ptr<Media const> media) {
  return owned(media, "media", mutex())->state();
}

void InternalProject::restoreMediaState(std::shared_ptr<Media const> media,
                                        std::shared_ptr<MediaState> state) {
  std::shared_ptr<Media> const restored = owned(media, "media", mutex());
  if (state == nullptr) {
    throw OrvantaException("attempting to restore a null media state");
  }
  if (std::shared_ptr<Track> const parent = parentTrackOf(*restored)) {
    parent->restoreMediaState(restored, state);
    return;
  }
  restored->restoreState(state);
}

// ---- Handler: links, effects and keyframes

void InternalProject::addLink(std::shared_ptr<Media const> media,
                              std::shared_ptr<Media const> other) {
  std::shared_ptr<Media> const linking = owned(media, "media", mutex());
  linking->addLink(owned(other, "media", mutex()));
}

void InternalProject::removeLink(std::shared_ptr<Media const> media,
                                 std::shared_ptr<Media const> other) {
  std::shared_ptr<Media> const linking = owned(media, "media", mutex());
  linking->removeLink(owned(other, "media", mutex()));
}

void InternalProject::addEffect(std::shared_ptr<Effectable const> effectable,
                                std::shared_ptr<Effect const> effect) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  // An empty effect is the list's own refusal.
  requireBound(effect.get(), "effect", mutex());
  holder->addEffect(mutableOf(effect));
}

void InternalProject::insertEffect(std::shared_ptr<Effectable const> effectable,
                                   std::shared_ptr<Effect const> effect, int index) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  requireBound(effect.get(), "effect", mutex());
  holder->insertEffect(mutableOf(effect), index);
}

void InternalProject::swapEffectOrder(std::shared_ptr<Effectable const> effectable, int index1,
                                      int index2) {
  owned(effectable, "effectable", mutex())->swapEffectOrder(index1, index2);
}

std::pair<std::shared_ptr<Effect>, int> InternalProject::removeEffect(
    std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) {
  std::shared_ptr<Effectable> const holder = owned(effectable, "effectable", mutex());
  return holder->removeEffect(std::move(effect));
}

void InternalProject::changeEffectParameterRange(std::shared_ptr<Effect const> effect,
                                                 Range<RationalTime> range) {
  owned(effect, "effect", mutex())->setParameterRange(range);
}

void InternalProject::moveParameterKeyFrame(std::shared_ptr<Parametric const> parametric,
                                            std::shared_ptr<ParameterInterface const> parameter,
                                            SafeRational from, SafeRational to) {
  owned(parametric, "parametric", mutex());
  std::shared_ptr<ParameterInterface> const moved = owned(parameter, "parameter", mutex());
  RationalTime const parameterFrom = parametric->toParameterTime(parameter, from);
  RationalTime const parameterTo = parametric->toParameterTime(parameter, to);
  moved->moveKeyFrame(parameterFrom, parameterTo);
}

// ---- Handler: sources and clippings

void InternalProject::loadSource(std::shared_ptr<Source const> source) {
  SourceBin& bin = requireSourceBin();
  bin.addSource(owned(source, "source", mutex()));
}

std::shared_ptr<Source const> InternalProject::loadSource(std::string const& path) {
  return requireSourceBin().loadFile(path);
}

void InternalProject::unloadSource(std::shared_ptr<Source const> source) {
  SourceBin& bin = requireSourceBin();
  owned(source, "source", mutex());
  if (std::as_const(*timeline_).hasInstanceOf(source)) {
    throw ValueException<std::shared_ptr<Source const>>(
        "unable to remove a source that still has instances on the timeline.", source);
  }
  bin.removeSource(source);
}

void InternalProject::addClipping(std::shared_ptr<Clipping> clipping) {
  ClipBoard& board = requireClipBoard();
  board.addClipping(owned(clipping, "clipping", mutex()));
}

void InternalProject::removeClipping(std::shared_ptr<Clipping> clipping) {
  ClipBoard& board = requireClipBoard();
  board.removeClipping(owned(clipping, "clipping", mutex()));
}

// ---- Handler: edge modifications and vector nodes

EdgeModCommandHandler* InternalProject::edgeModCommandHandler() {
  return edgeModCommandHandler_.get();
}

void InternalProject::addVectorNodeChild(refcount_ptr<VectorNode const> /*parent*/,
                                         refcount_ptr<VectorNode> /*child*/) {
  throw OrvantaException("vector nodes are not available");
}

refcount_ptr<VectorNode> InternalProject::removeVectorNodeChild(
    refcount_ptr<VectorNode const> /*parent*/, refcount_ptr<VectorNode const> /*child*/) {
  throw OrvantaException("vector nodes are not available");
}

// ---- XML

void InternalProject::xmlName(XMLOptions& options) const {
  options.write("Project");
}

void InternalProject::xmlAttributes(XMLOptions& options) const {
  ReadLock lock(*mutex());
  options.outStream() << "editRate=\"" << editRate_.numerator() << '/' << editRate_.denominator()
                      << "\" version=\"" << version_ << '"';
}

void InternalProject::xmlBody(XMLOptions& options, int indentation) const {
  ReadLock lock(*mutex());
  std::ostream& out = options.outStream();
  std::string const indent = genIndent(indentation);
  // The texts are written as stored: no operation sets them.
  out << indent << "<Author>" << author_ << "</Author>\n";
  out << indent << "<Comment>" << comment_ << "</Comment>\n";
  out << indent << "<System>" << system_ << "</System>\n";
  if (sourceBin_ != nullptr) {
    sourceBin_->toXML(options, indentation, {});
  }
  if (timeline_ != nullptr) {
    timeline_->toXML(options, indentation, {});
  }
}

}  // namespace Orvanta
