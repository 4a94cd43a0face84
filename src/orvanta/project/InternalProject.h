#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/DocumentVersion.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/detail/ProjectMediaCheck.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/detail/ObserverRoster.h"
#include "orvanta/project/Project.h"
#include "orvanta/project/UpdateQueue.h"

namespace Orvanta {

class EdgeModCommandHandler;

// The project: the `Project` a host holds, the `CommandExecutor` that runs every command, and
// the `CommandHandler` whose primitive edits the commands call.
//
// The road of a command (`execute`):
//   1. each command observer hears `beginCommand(command)`, before any lock;
//   2. the write lock is taken and the history's state saved;
//   3. an update scope and a notification delay open, the history runs the command (recording
//      it when it answers true), and a pending `combineNextCommand` merges the two newest
//      entries, whatever the command answered;
//   4. the delay ends (model notifications go out), then the update scope (queued update
//      commands run); each observer hears `endCommand()`; the lock is released and the
//      command's answer returned.
// When a standard exception leaves step 3 or 4, the delay and the scope are ended there (what
// they throw meanwhile is dropped), the history is put back to the saved state
// (`restoreCommandState`: observers hear `commandStateRestored`), each observer hears
// `commandFailed()` and the very same exception is thrown again. A command that throws has
// changed nothing in the model (each command is all or nothing). When the restore itself fails, the
// observers hear `commandFailed()` and `OrvantaFatalException` "Error occurred restoring command
// state after exception thrown during project execution" is thrown. When the command threw a fatal
// failure that the history kept (see below), there is nothing the history would restore: each
// observer hears `commandFailed()` and that exception passes on. Other exceptions, and those of
// `beginCommand`, of taking the lock and of `endCommand`, pass through without a rollback.
// Whatever the rollback needs is made before the command runs (the room on the history's lists,
// the shared read lock of step 2 onwards, the fatal exception itself), so that a command that
// failed for want of memory is still rolled back with none left.
//
// `undo` and `redo` take the same road with an empty command and without a snapshot; a
// failure passes through with no observer told. Observers are told without allocating; one
// detached while the observers are told is not told from then on.
//
// A project that has thrown `OrvantaFatalException` from `execute`, `undo`, `redo`,
// `restoreCommandState`, `combineLastCommands` or `endFakeExecute` may have its model and
// history out of step. Its history keeps that failure and refuses every change of its own with
// it from then on, whoever asks (see `CommandHistory`); a failure the history kept from a host's
// direct call counts alike. The project follows the history: each of the six throws the kept
// exception again once it holds the write lock (`endFakeExecute` takes none), before anything
// changes (`execute` tells its observers `commandFailed()` after `beginCommand`; the others
// tell nothing; `endFakeExecute` ends its scope, when one is open, dropping the queued update
// commands unrun). Reading and writing the document go on as before, so that the host can save
// what the project holds.
//
// `execute`, `undo`, `redo` and `restoreCommandState` each keep the project alive until it
// returns: a host that lets go of its last reference from an observer (a command observer, or
// an observer of the model told while the command's notifications go out) makes the project
// die once the call is over, after its lock is released.
//
// The handler's operations run under the write lock the command road holds and take no lock
// of their own (the model objects they call take read locks, which the writer may), except
// `timeline`, `visualMixer` and `audioMixer`, which read under the read lock. Model objects
// arrive as pointers to const and are changed here, since the project owns the whole model.
//
// What does not belong is refused before any change. Every handler and source operation
// throws `OrvantaException` "attempting to use a null <kind>" for an empty pointer it needs
// (kind: mixer, track, media, effectable, effect, parametric, parameter, source, clipping,
// sentry), unless a message of its own is given below or the callee refuses it (an empty
// effect to add, insert or remove is the effect list's refusal), and `OrvantaException` "<kind>
// doesn't belong to project" for a model object bound to another project's lock, or to a
// project that is gone: such an object would be changed without its project's lock and
// history, or would leave this project's document depending on another project. A mixer of
// another project given to `newTrack`, and a file media of another project's source given to
// `addMedia`, keep the refusals of the timeline and of the add-media guard. A media placed or put
// back is refused "media doesn't belong to project" also when anything it holds is bound so, at any
// depth: a media on a track of a group's own mixer, that mixer or its tracks, a unified media's
// half. A track added, and a mixer adopted, are checked alike: each of the mixer's tracks ("track
// doesn't belong to project") and each media on a track.
//
// A project must be owned by a shared pointer (it hands weak references to itself to its
// children), so it is made by `create`, which owns it through `ThreadSafe::Deleter`; a copy made
// by `clone` must be wrapped at once, through that deleter for the same promise.
class ORVANTA_EXPORT InternalProject : public OrvObject,
                                       public Cloneable,
                                       public Project,
                                       public CommandHandler,
                                       public detail::ProjectMediaCheck,
                                       public std::enable_shared_from_this<InternalProject> {
 public:
  // A new project: its history (run with this project as handler, checking this project's
  // lock), lock, edge-modification handler and update queue, then its source bin, timeline and
  // clipboard, all bound to it.
  static std::shared_ptr<InternalProject> create(UnsignedRational editRate);

  InternalProject& operator=(InternalProject const&) = delete;
  // First waits for the reads of its lock that other threads hold, refusing the readers its lock
  // holds back (`ReadWriteMutex::retireReads`: parts of it may keep the lock alive); then drops
  // an open fake-execution scope and the queued update commands without running them; then lets
  // go of everything it owns, the timeline last. Takes no lock.
  ~InternalProject() override;

  // "".
  std::string description() const override;

  // A copy with the same edit rate, a copy of the timeline (completed by this timeline's
  // `setupSharedClone`) and of the command history (run with the copy as handler, checking the
  // copy's lock, without the fatal failure), a lock of its own, and default texts; no source bin,
  // no clipboard, no observers, no parsing project. The copied timeline and the copied history's
  // commands still refer to this project: the timeline locks this project's lock. Made under the
  // read lock. The caller owns the copy and must wrap it in a shared pointer at once.
  [[nodiscard]] InternalProject* clone() const override;

  // ---- ThreadSafe and ProjectEditRate

  // The project lock; no lock taken. A parsing project hands out the lock of the project that
  // made it.
  ReadWriteMutex* mutex() const override;
  // The same, shared with the parts that answer it.
  std::shared_ptr<ReadWriteMutex> sharedMutex() const override;
  // Read-locked.
  UnsignedRational editRate() const override;

  // ---- Commands (see the road above)

  bool execute(std::shared_ptr<Command> command) override;
  // Pushes to the update queue; true.
  bool update(std::shared_ptr<UpdateCommand> command) override;
  // `CommandHistory::undo` / `redo` on the road; an empty list throws `OrvantaException`
  // "no commands to undo" ("no commands to redo") after `beginCommand`.
  void undo() override;
  void redo() override;
  // The history's `combineLastCommands` under the write lock, without telling the observers.
  // Refused after a fatal failure.
  void combineLastCommands() override;
  void combineNextCommand() override;
  // Read-locked.
  CommandHistoryState commandState() const override;
  // Under the write lock, inside an update scope and a delay: the history's `restoreState`;
  // the delay ends, each observer hears `commandStateRestored()`, then the scope ends.
  void restoreCommandState(CommandHistoryState const& state) override;
  void attachCommandObserver(CommandObserver* observer) override;
  void detachCommandObserver(CommandObserver* observer) override;
  // Opens an update scope that stays open until `endFakeExecute`; nothing while one is open
  // already.
  void beginFakeExecute() override;
  // Ends the scope `beginFakeExecute` opened (running the queue when it is the outermost
  // update scope); nothing when none is open. Refused after a fatal failure (see above).
  void endFakeExecute() override;

  // A scope of the project's update queue.
  [[nodiscard]] UpdateQueue::UpdateScope startUpdateScope();
  [[nodiscard]] UpdateQueue::IgnoreScope startIgnoreUpdateScope();

  // Makes `handler` (not owned) the one the history passes to the commands it runs; by default
  // it is this project.
  void setCommandHandler(CommandHandler* handler);

  // ---- What the project owns, read-locked; the clipboard and source bin of a copy are empty
  //      (`timeline` is among the handler primitives below)

  std::shared_ptr<SourceBin> sourceBin() override;
  std::shared_ptr<CommandHistory> commandHistory() override;
  std::shared_ptr<ClipBoard> clipBoard() override;

  // ---- Sources: forwarded without a lock; a project without a source bin (a copy) throws
  //      `OrvantaException` "the project has no source bin"

  void changeSourcesFile(std::shared_ptr<Source const> source, std::string const& path) override;
  void renameSourcesFile(std::shared_ptr<Source const> source, std::string const& path) override;
  void addSourceBinSentry(std::shared_ptr<SourceBinSentry> sentry) override;
  // `Source::dropOffline` and `Source::bringOnline`.
  void dropSourceOffline(std::shared_ptr<Source const> source) override;
  void bringSourceOnline(std::shared_ptr<Source const> source) override;

  // The first call makes the parsing project (same edit rate, this project's lock); every call
  // gives it `timeline` and `sourceBin` and returns it. Its history, clipboard, observers and
  // update queue stay its own. No lock.
  std::shared_ptr<Project> parsingProject(std::shared_ptr<Timeline const> timeline,
                                          std::shared_ptr<SourceBin const> sourceBin) override;

  // ---- Handler primitives
  //
  // Every row of history/CommandHandlerPrimitives.def, declared from that list and defined in
  // one file per area: InternalProjectStructure.cpp (the timeline, mixers and tracks),
  // InternalProjectTiming.cpp (media on tracks and their timing), InternalProjectLinks.cpp,
  // InternalProjectEffects.cpp (effects and edge modifications), InternalProjectNodes.cpp
  // (keyframes and vector nodes) and InternalProjectSources.cpp (sources and clippings). Each
  // forwards to the model object that owns the data; what the project adds to the rows:
  //
  // Structure. `timeline`, `visualMixer` and `audioMixer` are read-locked, the mixers empty
  // when there is none. `newVisualTrack`, `newImageTrack` and `newAudioTrack` place the track on
  // the timeline's visual (audio) mixer, possibly none, whose refusal passes through. `newTrack`
  // makes a visual track on the visual mixer, an audio track on the audio mixer, otherwise the
  // timeline's generic track. `newMixer(name)` makes a `GenericMixer` on the timeline's lock.
  // `removeTrack` takes the track out of its own parent mixer (`mixer` is not used, nor checked)
  // and throws
  // `OrvantaException` "trying to remove a track not on mixer" when it lies in none. What comes
  // onto the timeline passes the add-media guard as a placed media does, before the timeline's
  // own refusals: `newMixer(name, mixer)`, `newVisualMixer(mixer)` and `newAudioMixer(mixer)` run
  // it on each media of each of the mixer's tracks, and `addTrack` on each media of the track
  // when the timeline shows the mixer (one of its own, or a group's lying on a track shown so). A
  // track put into a mixer off the timeline is not asked about, as a media put back there is not:
  // the mixer is, when it comes on.
  //
  // Timing. `addMedia` runs the add-media guard's check against the project's source bin, then
  // the track's `addMedia`. `restoreMedia`, the undo's placement, runs the guard only where the
  // timeline shows the track (in one of its mixers, or inside a group lying on such a track): a
  // removal undone onto a track off the timeline may return a media whose source was unloaded
  // since. `removeMedia(track, media, time)` takes the media (alone) off the
  // track it lies on (`track` is not used, nor checked) and sets its track start back to `time`;
  // it throws
  // `OrvantaException` "trying to remove a media thats already removed" when it lies on no
  // track. `removeMedia(track, media)` first checks that the media and every media linked to it
  // lie on a living track (`OrvantaException` "attempting to remove a media with a null track"
  // for an empty `track`, "attempting to remove with null parent" otherwise, a link to a media
  // that is gone included), then takes the linked media off in link order and the media last
  // and returns each with its former track in that order. `move` and both `stretch` edit
  // through the track with the linked media carried along and throw `OrvantaException`
  // "attempting to edit a media with a null track" for an empty `track`; the trims do the same
  // on a track and edit a media on no track through its `ParentlessMediaEditor`.
  // `restoreMediaState` goes through the media's living parent track (which checks the range
  // the media takes from the state for collisions), otherwise through its
  // `ParentlessMediaEditor`; either way a state the media cannot take (a negative duration, a
  // range past the largest time, a half's such range) is refused before any change; an empty
  // state throws `OrvantaException` "attempting to restore a null media state".
  //
  // Effects. `edgeModCommandHandler` is the project's `DefaultEdgeModCommandHandler`, owned by
  // it.
  //
  // Nodes. `moveParameterKeyFrame` converts both times to the parameter's time through the
  // parametric (`from` first), then calls the parameter's `moveKeyFrame`. The two vector-node
  // primitives first refuse an empty node or one bound to another project (`OrvantaException`
  // "attempting to use a null vector node" / "vector node doesn't belong to project", and the
  // same for the "vector node child"), then call the parent's `addChild` or `removeChild`,
  // whose refusals pass through (among them a child holding a node or a parameter of another
  // project at any depth: "vector node child doesn't belong to project"); `removeVectorNodeChild`
  // returns the child it took out, held.
  //
  // Sources. A copy, without source bin or clipboard, throws `OrvantaException` "the project
  // has no source bin" / "the project has no clipboard". `addClipping`, `removeClipping` and
  // `checkClipping` refuse an empty clipping ("attempting to use a null clipping") and one
  // bound to another project ("clipping doesn't belong to project"); `checkClipping` refuses
  // a clipping whose timeline is bound to another project alike. `unloadSource` throws
  // `ValueException<std::shared_ptr<Source const>>` "unable to remove a source that still has
  // instances on the timeline." while a media of the timeline shows the source.
#define ORVANTA_HANDLER_PRIMITIVE(Result, name, Parameters, Arguments, Qualifiers) \
  Result name Parameters Qualifiers ORVANTA_UNDER_WRITE_LOCK override;
#define ORVANTA_HANDLER_READ_LOCKED(Result, name, Parameters, Arguments, Qualifiers) \
  Result name Parameters Qualifiers override;
#include "orvanta/history/CommandHandlerPrimitives.def"

  // ---- XML

  // "Project" with editRate="n/d" and version="2.0"; a body of "<Author>", "<Comment>" and
  // "<System>" lines holding their texts as stored, then the source bin and the timeline when
  // set. Read-locked: the body under one guard of the project's read lock (see
  // `ProjectReadLock`) for the whole document, so the objects written take no lock of their own.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  explicit InternalProject(UnsignedRational editRate);
  // See `clone`.
  InternalProject(InternalProject const& other);

  // Makes the source bin, the timeline and the clipboard, bound to this project, which a
  // shared pointer must own already.
  void init();

 private:
  // A half swapped into a unified media of this project passes the add-media guard's check
  // against the project's source bin and the check that nothing it holds belongs to another
  // project, as a media the project places does.
  void checkJoining(std::shared_ptr<Media const> const& media) const override;

  // The add-media guard's check, against the project's source bin, of what comes onto the
  // timeline: a media; each media on a track, in start order; each track of a mixer, in order.
  // The first refusal passes. Every way onto the timeline (a media placed or put back, a half
  // swapped in, a track added, a mixer registered or adopted) asks here before any change.
  // Allocates nothing but the refusal's message, so that putting back what a command took off
  // needs no memory.
  void guardEntering(std::shared_ptr<Media const> const& media) const;
  void guardEntering(Track const& track) const;
  void guardEntering(Mixer const& mixer) const;
  // Whether the document shows what `mixer` holds: the timeline holds it, or it is the own mixer
  // of a group lying (itself or as a half) on a track of a mixer shown so. Allocates nothing.
  bool shows(Mixer const& mixer) const;

  // Each command observer of a copy of the list, in attach order, told `tell`.
  template <typename Tell>
  void tellObservers(Tell const& tell) const;
  // The road of `undo` and `redo`, with the history's `step`.
  void runHistoryStep(void (CommandHistory::*step)());
  // Puts the history back after a failed command and rethrows `failure` (see the road).
  [[noreturn]] void rollBack(CommandHistoryState const& saved,
                             std::exception_ptr failure) ORVANTA_UNDER_WRITE_LOCK;
  // `restoreCommandState` without the refusal after a fatal failure.
  void restoreHistory(CommandHistoryState const& state) ORVANTA_UNDER_WRITE_LOCK;
  // Runs `road`, the part of a step taken under the write lock, after refusing it once a fatal
  // failure has been thrown; an `OrvantaFatalException` that leaves it is kept for the refusals
  // from then on. `refused` runs before a refusal is thrown.
  template <typename Road, typename Refused>
  decltype(auto) guardedRoad(Road const& road, Refused const& refused) ORVANTA_UNDER_WRITE_LOCK;
  // The project as its model objects name it, for the shared read lock of a step.
  std::weak_ptr<ThreadSafe const> weakSelf() const;

  // The body of the element; the caller holds the read lock.
  void writeBody(XMLOptions& options, int indentation) const;

  SourceBin& requireSourceBin() const;
  ClipBoard& requireClipBoard() const;
  // Refuses to take `source` out of the bin: empty, of another project, or shown on the
  // timeline.
  void refuseUnloading(std::shared_ptr<Source const> const& source) const;

  std::shared_ptr<Timeline> timeline_;
  std::shared_ptr<SourceBin> sourceBin_;
  std::shared_ptr<CommandHistory> commandHistory_;
  std::shared_ptr<ClipBoard> clipBoard_;
  std::shared_ptr<InternalProject> parsing_;
  UnsignedRational editRate_;
  std::string author_;
  std::string version_ = std::string(kDocumentVersion);
  std::string comment_;
  std::string system_;
  // Shared with the parsing project.
  std::shared_ptr<ReadWriteMutex> mutex_;
  mutable detail::ObserverRoster<CommandObserver> commandObservers_;
  std::unique_ptr<EdgeModCommandHandler> edgeModCommandHandler_;
  bool combineNext_ = false;
  std::unique_ptr<UpdateQueue> updateQueue_;
  std::unique_ptr<UpdateQueue::UpdateScope> fakeExecuteScope_;
};

}  // namespace Orvanta
