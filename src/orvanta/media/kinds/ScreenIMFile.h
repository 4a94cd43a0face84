#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/kinds/AbstractIMFile.h"
#include "orvanta/media/screen/ScreenMetaDataProvider.h"

namespace Orvanta {

// A still cut from a screen recording: an image file media of one track of the recording's
// `Source` that carries, as keyframed parameters of its own, the screen-recording values of
// the moment it shows. It does not read the recording's metadata (it has no screen-metadata
// attribute): its parameters hold what their creator puts in them, and start without
// keyframes.
//
//   parameter                 kind          consults the still's time scalar
//   caretLocation             interpolating yes
//   cursorAction              interpolating yes  (int: truncated toward zero)
//   cursorImagePath           step          no
//   cursorLocation            interpolating yes
//   cursorOpacity             interpolating yes
//   recordedCursorOpacity     interpolating yes
//   cursorScale               interpolating yes
//   dirtyRects                step          no
//   keyboardAction            step          yes
//   recordingRegion           interpolating yes
//   topmostWindowCoordinates  interpolating yes
//   recordingScaleFactor      interpolating yes
//
// Written as "ScreenIMFile" with the attributes of `AbstractIMFile` and the visual media body;
// its parameters block holds, after the visual media's, each of toc, quiz, cursorLocation,
// topmostWindowCoordinates, cursorAction, cursorImagePath, recordingRegion, cursorOpacity,
// recordedCursorOpacity and cursorScale that has a keyframe (with name="<its name>"), then
// recordingScaleFactor when it has a keyframe and its value at time 0 is not 1. caretLocation,
// dirtyRects and keyboardAction are never written.
//
// Locking: the accessors take no lock; `clone` and the parameter list (for its lifetime) take
// the project's read lock; the rest as `AbstractIMFile` says.
class ORVANTA_EXPORT ScreenIMFile : public AbstractIMFile,
                                    public ScreenMetaDataProvider,
                                    public MediaKindBase<ScreenIMFile> {
 public:
  // A still of the frame at `mediaStart` of `trackNumber` of `source` over `duration` (see
  // `AbstractIMFile`, whose refusals pass). The last argument is not used.
  ScreenIMFile(OrvTime mediaStart, OrvTime duration,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber, double);
  // Clears the still from its parameters, which may outlive it.
  ~ScreenIMFile() override;

  // A copy with clones of the parameters (consulting the copy), a binding of its own and this
  // still's edge modifications re-bound to its own parameters. Owned by the caller, to be
  // completed with `setupSharedClone`.
  [[nodiscard]] ScreenIMFile* clone() const override;
  // See `FileMedia::cloneWithSource`.
  [[nodiscard]] ScreenIMFile* cloneWithSource(
      std::shared_ptr<Source const> const& newSource) const override;

  // ---- ScreenMetaDataProvider: the still's own parameters; the non-const twins hand out the
  //      same parameters, to edit.
#define ORVANTA_SCREEN_STREAM_ANSWER(T, name)                \
  std::shared_ptr<Parameter<T> const> name() const override; \
  std::shared_ptr<Parameter<T>> name();
  ORVANTA_SCREEN_STREAMS(ORVANTA_SCREEN_STREAM_ANSWER)
#undef ORVANTA_SCREEN_STREAM_ANSWER
  // The parametric time of parameter time 0, whatever `time`.
  SafeRational effectiveParametricTime(SafeRational time) const override;

  // The visual media's parameters (transform groups, crops, opacity, toc, quiz), then
  // cursorLocation, topmostWindowCoordinates, cursorAction, cursorImagePath, dirtyRects,
  // recordingRegion, cursorOpacity, recordedCursorOpacity and cursorScale. The count
  // (`numParameters`) stays the visual media's.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- XML
  void xmlName(XMLOptions& options) const override;
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 private:
  ScreenIMFile(ScreenIMFile const& other);
  // Hands `scalable` to the ten parameters that consult the still's time scalar.
  void setScalableOfParameters(Scalable const* scalable);

  // One parameter per stream, `caretLocation_` to `recordingScaleFactor_`.
#define ORVANTA_SCREEN_STILL_PARAMETER(T, name) std::shared_ptr<Parameter<T>> name##_;
  ORVANTA_SCREEN_STREAMS(ORVANTA_SCREEN_STILL_PARAMETER)
#undef ORVANTA_SCREEN_STILL_PARAMETER
};

extern template class ORVANTA_EXPORT FileMedia<ScreenIMFile>;

}  // namespace Orvanta
