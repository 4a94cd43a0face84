#include "orvanta/project/InternalProject.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "orvanta/clipboard/ClipBoard.h"
#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/ParentlessMediaEditor.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/project/AddMediaGuard.h"
#include "orvanta/project/CommandObserver.h"
#include "orvanta/project/DefaultEdgeModCommandHandler.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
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
std::shared_ptr<T> mutableOf(std::shared_ptr<T const> const& object) {
  return std::const_pointer_cast<T>(object);
}

// The living track a media lies on, or empty.
std::shared_ptr<Track> parentTrackOf(Media const& media) {
  return std::const_pointer_cast<Track>(media.parentTrack().lock());
}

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
  requireSourceBin().changeSourcesFile(mutableOf(source), path);
}

void InternalProject::renameSourcesFile(std::shared_ptr<Source const> source,
                                        std::string const& path) {
  requireSourceBin().renameSourcesFile(mutableOf(source), path);
}

void InternalProject::addSourceBinSentry(std::shared_ptr<SourceBinSentry> sentry) {
  requireSourceBin().addSentry(std::move(sentry));
}

void InternalProject::dropSourceOffline(std::shared_ptr<Source const> source) {
  mutableOf(source)->dropOffline();
}

void InternalProject::bringSourceOnline(std::shared_ptr<Source const> source) {
  mutableOf(source)->bringOnline();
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
  return timeline_->newVisualMixer(std::move(mixer));
}

std::shared_ptr<VisualMixer> InternalProject::newVisualMixer(float width, float height) {
  return timeline_->newVisualMixer(width, height);
}

std::shared_ptr<VisualMixer> InternalProject::removeVisualMixer() {
  return timeline_->removeVisualMixer();
}

std::shared_ptr<AudioMixer> InternalProject::newAudioMixer(std::shared_ptr<AudioMixer> mixer) {
  return timeline_->newAudioMixer(std::move(mixer));
}

std::shared_ptr<AudioMixer> InternalProject::newAudioMixer(unsigned sampleRate, unsigned bitDepth,
                                                           unsigned numChannels) {
  return timeline_->newAudioMixer(sampleRate, bitDepth, numChannels);
}

std::shared_ptr<AudioMixer> InternalProject::removeAudioMixer() {
  return timeline_->removeAudioMixer();
}

void InternalProject::newMixer(std::string const& name, std::shared_ptr<Mixer> mixer) {
  timeline_->addMixer(name, std::move(mixer));
}

std::shared_ptr<Mixer> InternalProject::newMixer(std::string const& name) {
  std::shared_ptr<Mixer> mixer = GenericMixer::create(timeline_->projectMutex());
  timeline_->addMixer(name, mixer);
  return mixer;
}

void InternalProject::removeMixer(std::shared_ptr<Mixer> mixer) {
  timeline_->removeMixer(mixer);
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
  timeline_->addTrack(mutableOf(mixer), track, index);
  return track;
}

RemoveTrackInfo InternalProject::removeTrack(std::shared_ptr<Mixer const> /*mixer*/,
                                             std::shared_ptr<Track const> track) {
  std::shared_ptr<Mixer const> const parent = track->parentMixer().lock();
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a track not on mixer");
  }
  return timeline_->removeTrack(mutableOf(parent), track);
}

void InternalProject::swapTrackOrder(std::shared_ptr<Mixer const> mixer,
                                     std::shared_ptr<Track const> track1,
                                     std::shared_ptr<Track const> track2) {
  mutableOf(mixer)->swapTrackOrder(track1, track2);
}

// ---- Handler: media on tracks

void InternalProject::addMedia(std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media, OrvTime time) {
  AddMediaGuard::instance()->check(sourceBin_, media);
  mutableOf(track)->addMedia(mutableOf(media), time);
}

void InternalProject::removeMedia(std::shared_ptr<Track const> /*track*/,
                                  std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Track> const parent = parentTrackOf(*media);
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a media thats already removed");
  }
  parent->removeMedia(mutableOf(media), false);
  ParentlessMediaEditor(mutableOf(media)).setTrackStart(time);
}

std::shared_ptr<CommandHandler::RemovedMedia> InternalProject::removeMedia(
    std::shared_ptr<Track const> track, std::shared_ptr<Media const> media) {
  if (track == nullptr) {
    throw OrvantaException("attempting to remove a media with a null track");
  }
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
  removing.push_back(mutableOf(media));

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
  mutableOf(track)->move(media, offset, true);
}

void InternalProject::trimStart(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, OrvTime offset) {
  if (track == nullptr) {
    ParentlessMediaEditor(mutableOf(media)).trimStart(offset);
    return;
  }
  mutableOf(track)->trimStart(media, offset, true);
}

void InternalProject::trimEnd(std::shared_ptr<Track const> track,
                              std::shared_ptr<Media const> media, OrvTime offset) {
  if (track == nullptr) {
    ParentlessMediaEditor(mutableOf(media)).trimEnd(offset);
    return;
  }
  mutableOf(track)->trimEnd(media, offset, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, SafeRational factor) {
  requireTrack(track);
  return mutableOf(track)->stretch(media, factor, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, double factor) {
  requireTrack(track);
  return mutableOf(track)->stretch(media, factor, true);
}

std::shared_ptr<MediaState> InternalProject::mediaState(std::shared_ptr<Media const> media) {
  return media->state();
}

void InternalProject::restoreMediaState(std::shared_ptr<Media const> media,
                                        std::shared_ptr<MediaState> state) {
  if (std::shared_ptr<Track> const parent = parentTrackOf(*media)) {
    parent->restoreMediaState(mutableOf(media), state);
    return;
  }
  mutableOf(media)->restoreState(state);
}

// ---- Handler: links, effects and keyframes

void InternalProject::addLink(std::shared_ptr<Media const> media,
                              std::shared_ptr<Media const> other) {
  mutableOf(media)->addLink(other);
}

void InternalProject::removeLink(std::shared_ptr<Media const> media,
                                 std::shared_ptr<Media const> other) {
  mutableOf(media)->removeLink(other);
}

void InternalProject::addEffect(std::shared_ptr<Effectable const> effectable,
                                std::shared_ptr<Effect const> effect) {
  mutableOf(effectable)->addEffect(mutableOf(effect));
}

void InternalProject::insertEffect(std::shared_ptr<Effectable const> effectable,
                                   std::shared_ptr<Effect const> effect, int index) {
  mutableOf(effectable)->insertEffect(mutableOf(effect), index);
}

void InternalProject::swapEffectOrder(std::shared_ptr<Effectable const> effectable, int index1,
                                      int index2) {
  mutableOf(effectable)->swapEffectOrder(index1, index2);
}

std::pair<std::shared_ptr<Effect>, int> InternalProject::removeEffect(
    std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect) {
  return mutableOf(effectable)->removeEffect(std::move(effect));
}

void InternalProject::changeEffectParameterRange(std::shared_ptr<Effect const> effect,
                                                 Range<RationalTime> range) {
  mutableOf(effect)->setParameterRange(range);
}

void InternalProject::moveParameterKeyFrame(std::shared_ptr<Parametric const> parametric,
                                            std::shared_ptr<ParameterInterface const> parameter,
                                            SafeRational from, SafeRational to) {
  RationalTime const parameterFrom = parametric->toParameterTime(parameter, from);
  RationalTime const parameterTo = parametric->toParameterTime(parameter, to);
  mutableOf(parameter)->moveKeyFrame(parameterFrom, parameterTo);
}

// ---- Handler: sources and clippings

void InternalProject::loadSource(std::shared_ptr<Source const> source) {
  requireSourceBin().addSource(mutableOf(source));
}

std::shared_ptr<Source const> InternalProject::loadSource(std::string const& path) {
  return requireSourceBin().loadFile(path);
}

void InternalProject::unloadSource(std::shared_ptr<Source const> source) {
  SourceBin& bin = requireSourceBin();
  if (std::as_const(*timeline_).hasInstanceOf(source)) {
    throw ValueException<std::shared_ptr<Source const>>(
        "unable to remove a source that still has instances on the timeline.", source);
  }
  bin.removeSource(source);
}

void InternalProject::addClipping(std::shared_ptr<Clipping> clipping) {
  requireClipBoard().addClipping(std::move(clipping));
}

void InternalProject::removeClipping(std::shared_ptr<Clipping> clipping) {
  requireClipBoard().removeClipping(clipping);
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
