/*
 * Implements a video of a screen recording whose streams are laid over the recorded metadata as
 * editable difference parameters. A stream is made on the first call of its accessor, kept in a
 * member and returned by later calls, so const accessors may create it too. Making one needs the
 * metadata and throws without it; counting and writing therefore avoid touching streams nobody
 * edited. Cursor opacity and cursor scale differ: they belong to the media, exist from
 * construction and follow its time scalar. The project's read lock comes first, then one
 * process-wide mutex that guards the stream members.
 */
#include "orvanta/media/kinds/ScreenVMFile.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <ostream>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/components/FileMediaImpl.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/DiffParameter.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/Source.h"

namespace Orvanta {

// Emits the binding's member code for this kind here, from the definitions in `FileMediaImpl.h`.
template class FileMedia<ScreenVMFile>;

namespace {

// Guards the making of every screen video's difference parameters and the reads of the made
// ones: media cloned from one another share the metadata's streams, and a new difference
// parameter attaches itself to its stream, which must not happen on two threads at once.
// Taken after the project's read lock, never before.
std::mutex& makingGuard() {
  // A local static is initialised once even when several threads arrive together, and the one
  // mutex serves every instance, since clones share their streams.
  static std::mutex guard;
  return guard;
}

// The screen parameters `parameterVector` lists after the visual ones.
constexpr int kScreenParameters = 8;

}  // namespace

// Hands the caller a bare pointer to own. The constructor throws on an unsuitable track, in which
// case there is nothing to release.
ScreenVMFile* ScreenVMFile::create(Range<OrvTime> const& mediaRange,
                                   std::weak_ptr<ThreadSafe const> const& projectMutex,
                                   std::shared_ptr<Source const> const& source,
                                   unsigned int trackNumber) {
  return new ScreenVMFile(mediaRange, projectMutex, source, trackNumber);
}

// Only the two parameters owned by the media are made here; the stream members stay null until an
// accessor is called.
ScreenVMFile::ScreenVMFile(Range<OrvTime> const& mediaRange,
                           std::weak_ptr<ThreadSafe const> const& projectMutex,
                           std::shared_ptr<Source const> const& source, unsigned int trackNumber)
    : VMFile(mediaRange, projectMutex, source, trackNumber),
      cursorOpacity_(
          std::make_shared<InterpolatingParam<double>>(projectMutex, "cursorOpacity", this)),
      cursorScale_(
          std::make_shared<InterpolatingParam<double>>(projectMutex, "cursorScale", this)) {
  bind(std::make_shared<FileMedia<ScreenVMFile>>(this, projectMutex, source, trackNumber));
  holdScreenMetaData();
  MediaFileStats const* const stats = source->mediaFileStats();
  // Both conditions are required: a video track without metadata is refused just like a track of
  // another type. The exception leaves the constructor, so no half-made media reaches the caller.
  if (stats->trackType(trackNumber) != MediaFileStats::TrackType::Video ||
      stats->metaData(trackNumber).empty()) {
    throw OrvantaException("trying to make a ScreenVMFile with an invalid source track");
  }
  // Both parameters start with the neutral value 1 at time 0, so a new media has a keyframe in
  // each, and `xmlOfParameters` can write them without testing for one.
  cursorOpacity_->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
  cursorScale_->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
}

// The owned parameters are cloned in the initialiser list, the streams in the body, because
// reading the original's stream members needs the mutex.
ScreenVMFile::ScreenVMFile(ScreenVMFile const& other)
    : Media(other),
      VMFile(other),
      ScreenMetaDataProvider(other),
      cursorOpacity_(sharedClone(other.cursorOpacity_)),
      cursorScale_(sharedClone(other.cursorScale_)) {
  bindCopyOf(other, this);
  // The clones would consult the original's time scalar.
  cursorOpacity_->setScalable(this);
  cursorScale_->setScalable(this);
  // Another thread may be making one of the original's streams through a const accessor at this
  // moment. The mutex keeps these reads from meeting that write, and keeps the clones from
  // attaching to a shared stream at the same time.
  std::lock_guard const guard(makingGuard());
  cursorLocation_ = cloneOf(other.cursorLocation_);
  topmostWindowCoordinates_ = cloneOf(other.topmostWindowCoordinates_);
  cursorAction_ = cloneOf(other.cursorAction_);
  cursorImagePath_ = cloneOf(other.cursorImagePath_);
  dirtyRects_ = cloneOf(other.dirtyRects_);
  recordingRegion_ = cloneOf(other.recordingRegion_);
  caretLocation_ = cloneOf(other.caretLocation_);
  keyboardAction_ = cloneOf(other.keyboardAction_);
}

// Only these two were given the media as their scalable; the streams are made without one. A
// caller may still hold either parameter after the media is gone, hence the reset.
ScreenVMFile::~ScreenVMFile() {
  cursorOpacity_->setScalable(nullptr);
  cursorScale_->setScalable(nullptr);
}

template <typename T>
std::shared_ptr<DiffParameter<T>> ScreenVMFile::cloneOf(
    std::shared_ptr<DiffParameter<T>> const& made) {
  return sharedClone(made);
}

ScreenVMFile* ScreenVMFile::clone() const {
  // The lambda reaches the private copy constructor, which the helper could not call by itself.
  return cloneCarryingEdgeModifications([this] { return new ScreenVMFile(*this); });
}

ScreenVMFile* ScreenVMFile::cloneWithSource(std::shared_ptr<Source const> const& newSource) const {
  return boundFileMedia<ScreenVMFile>().cloneWithSource(newSource);
}

// ---- The streams

template <typename T>
std::shared_ptr<DiffParameter<T>> ScreenVMFile::returnOrCreate(
    std::shared_ptr<DiffParameter<T>>& member, Stream<T> stream,
    std::optional<T> const& initial) const {
  // Taken before the mutex and held to the end, so the metadata cannot be changed under the
  // project's write lock while the stream is being made.
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<ScreenMetaData const> const metaData = screenMetaData()->value();
  // Tested before looking at the member, so that a stream made earlier is also refused once the
  // metadata has gone.
  if (!metaData) {
    throw OrvantaException("ScreenVMFile returnOrCreate - no metaData");
  }
  std::lock_guard const guard(makingGuard());
  // The test and the assignment below share one hold of the mutex, so two threads asking for the
  // same stream get the same object.
  if (!member) {
    // `stream` is a pointer to a member function: it chooses which accessor of the metadata
    // supplies the recorded parameter, whose name the new one takes over.
    std::shared_ptr<Parameter<T>> const recorded = ((*metaData).*stream)();
    auto made = std::make_shared<DiffParameter<T>>(projectMutex(), recorded->name(), recorded);
    // The initial value applies only where the new parameter shows no keyframes. For
    // recordedCursorOpacity, a recording without any gets 1.0 at time 0, while one that has them
    // is left as recorded.
    if (initial && made->numKeyFrames() == 0) {
      made->setKeyFrame(RationalTime(0), *initial, RationalTime(0));
    }
    // Stored last: if a step above throws, the member stays null and the next call starts over.
    member = std::move(made);
  }
  // The returned pointer is copied before the mutex is released, so the caller never reads the
  // member itself.
  return member;
}

// Tells whether a stream carries changes over the recording, without making it. A stream that was
// never asked for counts as unedited.
template <typename T>
bool ScreenVMFile::edited(std::shared_ptr<DiffParameter<T>> const& member) const {
  std::shared_ptr<DiffParameter<T>> made;
  {
    // The mutex covers only the copying of the pointer; the keyframes are counted after its
    // release, on an object the copy keeps alive.
    std::lock_guard const guard(makingGuard());
    made = member;
  }
  return made && made->numDiffKeyFrames() > 0;
}

// Although const, this and the stream accessors after it may create the parameter on first use,
// and they throw when the metadata is absent.
std::shared_ptr<Parameter<Rect<float>> const> ScreenVMFile::caretLocation() const {
  return returnOrCreate(caretLocation_, &ScreenMetaData::caretLocation);
}

std::shared_ptr<Parameter<int> const> ScreenVMFile::cursorAction() const {
  return returnOrCreate(cursorAction_, &ScreenMetaData::cursorAction);
}

std::shared_ptr<Parameter<std::string> const> ScreenVMFile::cursorImagePath() const {
  return returnOrCreate(cursorImagePath_, &ScreenMetaData::cursorImagePath);
}

std::shared_ptr<Parameter<Point> const> ScreenVMFile::cursorLocation() const {
  return returnOrCreate(cursorLocation_, &ScreenMetaData::cursorLocation);
}

std::shared_ptr<Parameter<double> const> ScreenVMFile::recordedCursorOpacity() const {
  // The one stream with an initial value, so that a recording that says nothing about the opacity
  // reads as 1.0.
  return returnOrCreate(recordedCursorOpacity_, &ScreenMetaData::recordedCursorOpacity,
                        std::optional<double>(1.0));
}

std::shared_ptr<Parameter<std::list<Rect<float>>> const> ScreenVMFile::dirtyRects() const {
  return returnOrCreate(dirtyRects_, &ScreenMetaData::dirtyRects);
}

std::shared_ptr<Parameter<KeystrokeData> const> ScreenVMFile::keyboardAction() const {
  return returnOrCreate(keyboardAction_, &ScreenMetaData::keyboardAction);
}

std::shared_ptr<Parameter<Rect<float>> const> ScreenVMFile::recordingRegion() const {
  return returnOrCreate(recordingRegion_, &ScreenMetaData::recordingRegion);
}

std::shared_ptr<Parameter<Rect<float>> const> ScreenVMFile::topmostWindowCoordinates() const {
  return returnOrCreate(topmostWindowCoordinates_, &ScreenMetaData::topmostWindowCoordinates);
}

std::shared_ptr<Parameter<int> const> ScreenVMFile::recordingScaleFactor() const {
  return returnOrCreate(recordingScaleFactor_, &ScreenMetaData::recordingScaleFactor);
}

// Needs neither metadata nor lock: the pointer is set during construction and not replaced in this
// code.
std::shared_ptr<Parameter<double> const> ScreenVMFile::cursorOpacity() const {
  return cursorOpacity_;
}

std::shared_ptr<Parameter<double> const> ScreenVMFile::cursorScale() const {
  return cursorScale_;
}

// A video's content runs with time, so the time passes through unchanged, where `ScreenIMFile`
// pins it to a single moment.
SafeRational ScreenVMFile::effectiveParametricTime(SafeRational time) const {
  return time;
}

// The non-const twins go through the same members as the const accessors, so an edit made here
// shows up in what those return.
std::shared_ptr<Parameter<Point>> ScreenVMFile::cursorLocation() {
  return returnOrCreate(cursorLocation_, &ScreenMetaData::cursorLocation);
}

std::shared_ptr<Parameter<Rect<float>>> ScreenVMFile::topmostWindowCoordinates() {
  return returnOrCreate(topmostWindowCoordinates_, &ScreenMetaData::topmostWindowCoordinates);
}

std::shared_ptr<Parameter<int>> ScreenVMFile::cursorAction() {
  return returnOrCreate(cursorAction_, &ScreenMetaData::cursorAction);
}

std::shared_ptr<Parameter<std::string>> ScreenVMFile::cursorImagePath() {
  return returnOrCreate(cursorImagePath_, &ScreenMetaData::cursorImagePath);
}

std::shared_ptr<Parameter<std::list<Rect<float>>>> ScreenVMFile::dirtyRects() {
  return returnOrCreate(dirtyRects_, &ScreenMetaData::dirtyRects);
}

std::shared_ptr<Parameter<Rect<float>>> ScreenVMFile::recordingRegion() {
  return returnOrCreate(recordingRegion_, &ScreenMetaData::recordingRegion);
}

std::shared_ptr<Parameter<double>> ScreenVMFile::cursorOpacity() {
  return cursorOpacity_;
}

std::shared_ptr<Parameter<double>> ScreenVMFile::cursorScale() {
  return cursorScale_;
}

std::shared_ptr<Parameter<Rect<float>>> ScreenVMFile::caretLocation() {
  return returnOrCreate(caretLocation_, &ScreenMetaData::caretLocation);
}

std::shared_ptr<Parameter<KeystrokeData>> ScreenVMFile::keyboardAction() {
  return returnOrCreate(keyboardAction_, &ScreenMetaData::keyboardAction);
}

// ---- Parameter list

std::unique_ptr<Parametric::ParameterVector> ScreenVMFile::parameterVector() const {
  // The vector keeps the project's read lock while the stream accessors below take it again on the
  // same thread, so that lock has to allow nested reads.
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  addVisualParameters(parameters.get());
  // From here on, streams not yet made are created, so building the list throws without metadata,
  // even though `numParameters` still answers.
  parameters->push_back(cursorLocation());
  parameters->push_back(topmostWindowCoordinates());
  parameters->push_back(cursorAction());
  parameters->push_back(cursorImagePath());
  parameters->push_back(dirtyRects());
  parameters->push_back(recordingRegion());
  parameters->push_back(cursorOpacity_);
  parameters->push_back(cursorScale_);
  return parameters;
}

int ScreenVMFile::numParameters() const {
  // Counted without making the streams, which need the metadata: the media is written (and
  // counted) also while its attribute is empty, as long as no stream was edited.
  ParameterVector visual(projectMutex());
  addVisualParameters(&visual);
  // The constant stands for the eight entries `parameterVector` adds after the visual ones: six
  // streams plus cursor opacity and scale. With 10 visual parameters the result is 18. Adding an
  // entry there means raising the constant.
  return static_cast<int>(visual.size()) + kScreenParameters;
}

// Searches the visual parameters first, so that a match among them is found without making a
// stream or needing the metadata.
bool ScreenVMFile::hasParameter(ParameterPointer const& parameter) const {
  {
    // The inner block ends the life of this vector, and with it the read lock it holds, before the
    // base class is asked.
    ParameterVector visual(projectMutex());
    addVisualParameters(&visual);
    if (std::find(visual.begin(), visual.end(), parameter) != visual.end()) {
      return true;
    }
  }
  return VMFile::hasParameter(parameter);
}

std::string ScreenVMFile::description() const {
  return "ScreenVMFile";
}

// ---- XML

void ScreenVMFile::xmlName(XMLOptions& options) const {
  options.writeName("ScreenVMFile");
}

void ScreenVMFile::xmlOfParameters(XMLOptions& options, int indentation) const {
  VMFile::xmlOfParameters(options, indentation);
  // An edited stream is written through its accessor, which needs the metadata.
  auto const writeIfEdited = [&](auto const& member, auto const& accessor) {
    // `member` arrives by reference and is read only inside `edited`, under the mutex. Testing
    // first keeps an untouched stream from being created, which would throw on a media without
    // metadata.
    if (edited(member)) {
      accessor()->toXML(options, indentation, std::string());
    }
  };
  // The order of these calls is the order in the document, and it is not that of
  // `parameterVector`.
  writeIfEdited(caretLocation_, [&] { return caretLocation(); });
  writeIfEdited(cursorAction_, [&] { return cursorAction(); });
  writeIfEdited(cursorImagePath_, [&] { return cursorImagePath(); });
  writeIfEdited(cursorLocation_, [&] { return cursorLocation(); });
  writeIfEdited(recordedCursorOpacity_, [&] { return recordedCursorOpacity(); });
  // Written without a test, in their place between the streams: they belong to the media and
  // cannot be recovered from the recording.
  cursorOpacity_->toXML(options, indentation, "name=\"cursorOpacity\"");
  cursorScale_->toXML(options, indentation, "name=\"cursorScale\"");
  writeIfEdited(dirtyRects_, [&] { return dirtyRects(); });
  writeIfEdited(keyboardAction_, [&] { return keyboardAction(); });
  writeIfEdited(recordingRegion_, [&] { return recordingRegion(); });
  writeIfEdited(topmostWindowCoordinates_, [&] { return topmostWindowCoordinates(); });
}

}  // namespace Orvanta
