#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/kinds/VMFile.h"
#include "orvanta/media/screen/ScreenMetaDataProvider.h"

namespace Orvanta {

template <typename T>
class DiffParameter;

// The video media of one video track of a screen recording. Besides what a video file media
// does, it shows the streams recorded with the video (reached through its screen-metadata
// attribute, whose value is the recording's `ScreenMetaData`) as parameters that can be edited
// without touching the recording: each stream is shown through a `DiffParameter` over the
// metadata's stream, named after it, made on first use and kept until the media dies (also when
// the attribute later holds other metadata). It also owns the user's cursor opacity and cursor
// scale, interpolating parameters that start with one keyframe of 1 at time 0.
//
// A stream accessor throws `OrvantaException` "ScreenVMFile returnOrCreate - no metaData"
// while the attribute's value is empty, also for a stream made before; what the metadata
// answers or throws for a stream passes through. A media none of whose streams was edited is
// written without the metadata. `recordedCursorOpacity` gives a stream with
// no keyframe a keyframe of 1 at time 0 when it makes its parameter.
//
// A clone shares the attribute object with its original, has its own cursor opacity and
// scale, and clones of the editable streams made so far (recordedCursorOpacity and
// recordingScaleFactor are made again on first use).
//
// Written as "ScreenVMFile": the timing attributes, the track number and the source's
// identifier in the same document (4294967295 without a source), then the visual media body.
// Its parameters block holds the visual media's parameters, toc and quiz when keyframed, then
// each of caretLocation, cursorAction, cursorImagePath, cursorLocation and
// recordedCursorOpacity that has been made and edited (its layer is not empty), then
// cursorOpacity (name="cursorOpacity") and cursorScale (name="cursorScale"), then dirtyRects,
// keyboardAction, recordingRegion and topmostWindowCoordinates under the same condition.
//
// Locking: a stream accessor reads the attribute and makes its parameter under the project's
// read lock and a process-wide guard of the making (taken in that order), so concurrent first
// reads make one parameter; `clone`, `numAttributes` and the parameter list (for its lifetime)
// take the read lock too.
class ORVANTA_EXPORT ScreenVMFile : public VMFile,
                                    public ScreenMetaDataProvider,
                                    public MediaKindBase<ScreenVMFile> {
 public:
  // A media showing `mediaRange` of video track `trackNumber` of `source`, within that track's
  // time range (from its start to its end), owned by the caller. Throws `OrvantaException`
  // "invalid track index" when the source has no such track, and "trying to make a ScreenVMFile
  // with an invalid source track" when the track is no video track or lists no metadata files.
  [[nodiscard]] static ScreenVMFile* create(Range<OrvTime> const& mediaRange,
                                            std::weak_ptr<ThreadSafe const> const& projectMutex,
                                            std::shared_ptr<Source const> const& source,
                                            unsigned int trackNumber);
  // Clears the media from its own parameters, which may outlive it.
  ~ScreenVMFile() override;

  [[nodiscard]] ScreenVMFile* clone() const override;
  // See `FileMedia::cloneWithSource`.
  [[nodiscard]] ScreenVMFile* cloneWithSource(
      std::shared_ptr<Source const> const& newSource) const override;

  // ---- ScreenMetaDataProvider: the recorded streams (see above), and the user's cursor
  //      opacity and scale.
#define ORVANTA_SCREEN_STREAM_ANSWER(T, name) \
  std::shared_ptr<Parameter<T> const> name() const override;
  ORVANTA_SCREEN_STREAMS(ORVANTA_SCREEN_STREAM_ANSWER)
#undef ORVANTA_SCREEN_STREAM_ANSWER
  // `time` itself.
  SafeRational effectiveParametricTime(SafeRational time) const override;

  // The same objects, to edit.
  std::shared_ptr<Parameter<Point>> cursorLocation();
  std::shared_ptr<Parameter<Rect<float>>> topmostWindowCoordinates();
  std::shared_ptr<Parameter<int>> cursorAction();
  std::shared_ptr<Parameter<std::string>> cursorImagePath();
  std::shared_ptr<Parameter<std::list<Rect<float>>>> dirtyRects();
  std::shared_ptr<Parameter<Rect<float>>> recordingRegion();
  std::shared_ptr<Parameter<double>> cursorOpacity();
  std::shared_ptr<Parameter<double>> cursorScale();
  std::shared_ptr<Parameter<Rect<float>>> caretLocation();
  std::shared_ptr<Parameter<KeystrokeData>> keyboardAction();

  // The visual media's parameters (transform groups, crops, opacity, toc, quiz), then
  // cursorLocation, topmostWindowCoordinates, cursorAction, cursorImagePath, dirtyRects and
  // recordingRegion (made here when missing, so this throws without metadata), cursorOpacity
  // and cursorScale.
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // The size of `parameterVector`, counted without making the streams (so also without
  // metadata).
  int numParameters() const override;
  // Whether `parameter` is one of the visual media's parameters, or else is listed by
  // `parameterVector`.
  bool hasParameter(ParameterPointer const& parameter) const override;

  // "ScreenVMFile".
  std::string description() const override;

  // ---- XML
  void xmlName(XMLOptions& options) const override;
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 private:
  template <typename T>
  using Stream = std::shared_ptr<Parameter<T>> (ScreenMetaData::*)() const;

  ScreenVMFile(Range<OrvTime> const& mediaRange,
               std::weak_ptr<ThreadSafe const> const& projectMutex,
               std::shared_ptr<Source const> const& source, unsigned int trackNumber);
  ScreenVMFile(ScreenVMFile const& other);

  // The difference parameter in `member`, made over the metadata's `stream` when missing and,
  // when there is an `initial` value and the stream has no keyframe, given a keyframe of it at
  // time 0 before anyone else can see it.
  template <typename T>
  std::shared_ptr<DiffParameter<T>> returnOrCreate(std::shared_ptr<DiffParameter<T>>& member,
                                                   Stream<T> stream,
                                                   std::optional<T> const& initial = {}) const;
  // Whether the difference parameter in `member` has been made and edited (its layer is not
  // empty); read under the making's guard.
  template <typename T>
  bool edited(std::shared_ptr<DiffParameter<T>> const& member) const;
  // Copies the clone of a made stream of the original.
  template <typename T>
  static std::shared_ptr<DiffParameter<T>> cloneOf(std::shared_ptr<DiffParameter<T>> const& made);

  mutable std::shared_ptr<DiffParameter<Point>> cursorLocation_;
  mutable std::shared_ptr<DiffParameter<Rect<float>>> topmostWindowCoordinates_;
  mutable std::shared_ptr<DiffParameter<int>> cursorAction_;
  mutable std::shared_ptr<DiffParameter<std::string>> cursorImagePath_;
  mutable std::shared_ptr<DiffParameter<KeystrokeData>> keyboardAction_;
  mutable std::shared_ptr<DiffParameter<std::list<Rect<float>>>> dirtyRects_;
  mutable std::shared_ptr<DiffParameter<Rect<float>>> recordingRegion_;
  mutable std::shared_ptr<DiffParameter<double>> recordedCursorOpacity_;
  std::shared_ptr<Parameter<double>> cursorOpacity_;
  std::shared_ptr<Parameter<double>> cursorScale_;
  mutable std::shared_ptr<DiffParameter<Rect<float>>> caretLocation_;
  mutable std::shared_ptr<DiffParameter<int>> recordingScaleFactor_;
};

extern template class ORVANTA_EXPORT FileMedia<ScreenVMFile>;

}  // namespace Orvanta
