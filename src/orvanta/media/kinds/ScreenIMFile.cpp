/*
 * Implements a still that owns one keyframed parameter for each screen-recording stream. The
 * constructor makes them all, a copy clones them, and the accessors hand out the shared objects
 * themselves, so an edit through one is seen by every holder. Most of them keep a plain pointer to
 * the still for its time scalar, which is why that pointer is set again after copying and cleared
 * on destruction. Listing and writing each pick their own subset of the parameters.
 */
#include "orvanta/media/kinds/ScreenIMFile.h"

#include <ostream>

#include "orvanta/media/components/FileMediaImpl.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

// Matches the `extern template` declaration in the header: the member code of this instantiation
// is emitted here, from the definitions in `FileMediaImpl.h`.
template class FileMedia<ScreenIMFile>;

namespace {

// Makes a parameter that blends between keyframes. The result is typed as the plain `Parameter`,
// so that both kinds fit the same sort of member.
template <typename T>
std::shared_ptr<Parameter<T>> interpolating(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                            char const* name, Scalable const* scalable) {
  return std::make_shared<InterpolatingParam<T>>(projectMutex, name, scalable);
}

// The counterpart for values that hold from one keyframe to the next, such as a path or a list of
// rectangles, where blending has no meaning.
template <typename T>
std::shared_ptr<Parameter<T>> step(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                   char const* name, Scalable const* scalable) {
  return std::make_shared<LeftParameter<T>>(projectMutex, name, scalable);
}

}  // namespace

// Each parameter receives either this still or null as its scalable. Null goes to cursorImagePath
// and dirtyRects, and the same two are absent from `setScalableOfParameters`; the two places have
// to agree.
ScreenIMFile::ScreenIMFile(OrvTime mediaStart, OrvTime duration,
                           std::weak_ptr<ThreadSafe const> const& projectMutex,
                           std::shared_ptr<Source const> const& source, unsigned int trackNumber,
                           double)
    : AbstractIMFile(mediaStart, duration, projectMutex, source, trackNumber),
      caretLocation_(interpolating<Rect<float>>(projectMutex, "caretLocation", this)),
      cursorAction_(interpolating<int>(projectMutex, "cursorAction", this)),
      cursorImagePath_(step<std::string>(projectMutex, "cursorImagePath", nullptr)),
      cursorLocation_(interpolating<Point>(projectMutex, "cursorLocation", this)),
      cursorOpacity_(interpolating<double>(projectMutex, "cursorOpacity", this)),
      recordedCursorOpacity_(interpolating<double>(projectMutex, "recordedCursorOpacity", this)),
      cursorScale_(interpolating<double>(projectMutex, "cursorScale", this)),
      dirtyRects_(step<std::list<Rect<float>>>(projectMutex, "dirtyRects", nullptr)),
      keyboardAction_(step<KeystrokeData>(projectMutex, "keyboardAction", this)),
      recordingRegion_(interpolating<Rect<float>>(projectMutex, "recordingRegion", this)),
      topmostWindowCoordinates_(
          interpolating<Rect<float>>(projectMutex, "topmostWindowCoordinates", this)),
      recordingScaleFactor_(interpolating<int>(projectMutex, "recordingScaleFactor", this)) {
  // Replaceable only once the bases stand: the binding is given this still along with the same
  // source and track number as the base.
  bind(std::make_shared<FileMedia<ScreenIMFile>>(this, projectMutex, source, trackNumber));
}

ScreenIMFile::ScreenIMFile(ScreenIMFile const& other)
    : Media(other),
      AbstractIMFile(other),
      ScreenMetaDataProvider(other),
      caretLocation_(sharedClone(other.caretLocation_)),
      cursorAction_(sharedClone(other.cursorAction_)),
      cursorImagePath_(sharedClone(other.cursorImagePath_)),
      cursorLocation_(sharedClone(other.cursorLocation_)),
      cursorOpacity_(sharedClone(other.cursorOpacity_)),
      recordedCursorOpacity_(sharedClone(other.recordedCursorOpacity_)),
      cursorScale_(sharedClone(other.cursorScale_)),
      dirtyRects_(sharedClone(other.dirtyRects_)),
      keyboardAction_(sharedClone(other.keyboardAction_)),
      recordingRegion_(sharedClone(other.recordingRegion_)),
      topmostWindowCoordinates_(sharedClone(other.topmostWindowCoordinates_)),
      recordingScaleFactor_(sharedClone(other.recordingScaleFactor_)) {
  // Gives the copy a binding of its own, pointing at this object instead of at `other`.
  bindCopyOf(other, this);
  // The clones would consult the original's time scalar.
  setScalableOfParameters(this);
}

// The accessors give out shared pointers, so a caller may still hold a parameter after this point;
// without the reset it would keep a dangling pointer to the still.
ScreenIMFile::~ScreenIMFile() {
  setScalableOfParameters(nullptr);
}

// Serves both the copy constructor, with the new still, and the destructor, with null. A new
// parameter built with `this` must be added here too, or its clones would keep pointing at the
// original.
void ScreenIMFile::setScalableOfParameters(Scalable const* scalable) {
  caretLocation_->setScalable(scalable);
  cursorAction_->setScalable(scalable);
  cursorLocation_->setScalable(scalable);
  cursorOpacity_->setScalable(scalable);
  recordedCursorOpacity_->setScalable(scalable);
  cursorScale_->setScalable(scalable);
  keyboardAction_->setScalable(scalable);
  recordingRegion_->setScalable(scalable);
  topmostWindowCoordinates_->setScalable(scalable);
  recordingScaleFactor_->setScalable(scalable);
}

ScreenIMFile* ScreenIMFile::clone() const {
  // The copying itself is left to the private constructor; the helper around it deals with the
  // edge modifications.
  return cloneCarryingEdgeModifications([this] { return new ScreenIMFile(*this); });
}

ScreenIMFile* ScreenIMFile::cloneWithSource(std::shared_ptr<Source const> const& newSource) const {
  return boundFileMedia<ScreenIMFile>().cloneWithSource(newSource);
}

// ---- Parameters

#define ORVANTA_SCREEN_STILL_STREAM(T, name)                       \
  std::shared_ptr<Parameter<T> const> ScreenIMFile::name() const { \
    return name##_;                                                \
  }                                                                \
  std::shared_ptr<Parameter<T>> ScreenIMFile::name() {             \
    return name##_;                                                \
  }
// Expands to a const and a non-const accessor for each stream in the list, both returning the same
// shared parameter.
ORVANTA_SCREEN_STREAMS(ORVANTA_SCREEN_STILL_STREAM)
#undef ORVANTA_SCREEN_STILL_STREAM

SafeRational ScreenIMFile::effectiveParametricTime(SafeRational) const {
  // The argument is ignored because a still shows one moment. By the formula of `ImageMedia`,
  // parameter time 0 lies at -trimStartSum * scalar: a sum of 5 and a scalar of 2 give -10.
  return fromParameterTime(RationalTime(0));
}

std::unique_ptr<Parametric::ParameterVector> ScreenIMFile::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  addVisualParameters(parameters.get());
  // caretLocation, keyboardAction and recordingScaleFactor stay out of the list and are reached
  // through their accessors only. The order here is the order callers see.
  for (ParameterPointer parameter :
       {ParameterPointer(cursorLocation_), ParameterPointer(topmostWindowCoordinates_),
        ParameterPointer(cursorAction_), ParameterPointer(cursorImagePath_),
        ParameterPointer(dirtyRects_), ParameterPointer(recordingRegion_),
        ParameterPointer(cursorOpacity_), ParameterPointer(recordedCursorOpacity_),
        ParameterPointer(cursorScale_)}) {
    parameters->push_back(std::move(parameter));
  }
  return parameters;
}

// ---- XML

void ScreenIMFile::xmlName(XMLOptions& options) const {
  options.writeName("ScreenIMFile");
}

void ScreenIMFile::xmlOfParameters(XMLOptions& options, int indentation) const {
  AbstractIMFile::xmlOfParameters(options, indentation);
  // Almost the list of `parameterVector`, in the same order but without dirtyRects. A parameter
  // added there is not written until it is added here as well.
  for (ParameterPointer const& parameter :
       {ParameterPointer(cursorLocation_), ParameterPointer(topmostWindowCoordinates_),
        ParameterPointer(cursorAction_), ParameterPointer(cursorImagePath_),
        ParameterPointer(recordingRegion_), ParameterPointer(cursorOpacity_),
        ParameterPointer(recordedCursorOpacity_), ParameterPointer(cursorScale_)}) {
    // Parameters start without keyframes, so a still whose creator filled in none writes none of
    // these.
    if (parameter->numKeyFrames() > 0) {
      parameter->toXML(options, indentation, "name=\"" + parameter->name() + "\"");
    }
  }
  // The keyframe count is tested first, so the value is asked for only when there is one. A factor
  // of 2 at time 0 is written, a factor of 1 is left out.
  if (recordingScaleFactor_->numKeyFrames() > 0 &&
      recordingScaleFactor_->valueAtTime(RationalTime(0)) != 1) {
    recordingScaleFactor_->toXML(options, indentation, "name=\"recordingScaleFactor\"");
  }
}

}  // namespace Orvanta
