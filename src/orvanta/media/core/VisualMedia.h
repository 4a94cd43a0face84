#pragma once

#include <memory>
#include <string>

#include "orvanta/effects/functions/FramedMedia.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XmlForm.h"

namespace Orvanta {

class ScreenMetaData;
class VectorParam;
template <typename T>
class InterpolatingParam;

// The XML form of a screen recording's metadata held as an attribute's value: its address
// (XmlForm<void const*>).
template <>
struct ORVANTA_EXPORT XmlForm<std::shared_ptr<ScreenMetaData const>> {
  static void append(std::string& text, std::shared_ptr<ScreenMetaData const> const& value) {
    XmlForm<void const*>::append(text, value.get());
  }
};

// Every media drawn in the frame: video files, stills, text boxes, image transitions,
// callouts, screen recordings, groups and unified media. Beside what a `Media` has, a visual
// media has the geometry of its picture:
//   - a transform, the five keyframed groups of `Transformer` composed at a time;
//   - a source crop, the part of its content it shows, and a geometry crop, the part of its
//     frame it draws, each four keyframed insets in the media's own units (dimension 0 from
//     the low-x edge, 1 from the high-y edge, 2 from the high-x edge, 3 from the low-y edge);
//   - an opacity, keyframed and passed through the media's edge modifications;
//   - its width and height at a time, its screen-recording metadata and its visual media range.
// It is the `FramedMedia` that the mixer slides move across the frame. Times are the media's
// parametric time (0 at its start on its track) unless said otherwise.
class ORVANTA_EXPORT VisualMedia : public virtual Media, public FramedMedia {
 public:
  // The attribute through which a screen recording's metadata is reached. It stores only
  // metadata bound to its own project: `setValue` refuses another project's, or none's, with
  // `OrvantaException` "screen metadata doesn't belong to project", changing nothing.
  using ScreenMetaDataAttribute = Attribute<std::shared_ptr<ScreenMetaData const>>;

  ~VisualMedia() override;

  // This media.
  VisualMedia* asVisualMedia() noexcept override;
  // This media, whose parameters the mixer slides read.
  Parametric const& parametric() const override;

  // The source crop as a rectangle of the media's content at `time`: x and y the low-x and
  // low-y insets, the width and height what the four insets leave of the media's size. The
  // matrix is not used.
  virtual Rect<double> sourceCropRectAtTime(OrvTime time) const = 0;
  virtual Rect<double> sourceCropRectAtTime(OrvTime time, TransformMatrix const& matrix) const = 0;
  // The geometry crop as a rectangle centred on the media: as the source crop, with x and y
  // measured from the media's centre. The matrix is not used.
  virtual Rect<double> geometryCropRectAtTime(SafeRational time) const = 0;
  virtual Rect<double> geometryCropRectAtTime(SafeRational time,
                                              TransformMatrix const& matrix) const = 0;

  // The crops, shared with the caller.
  virtual std::shared_ptr<VectorParam const> sourceCropParam() const = 0;
  virtual std::shared_ptr<VectorParam> sourceCropParam() = 0;
  using FramedMedia::geometryCropParam;
  virtual std::shared_ptr<VectorParam> geometryCropParam() = 0;

  // The opacity as stored: its value at a time with the edge modifications (fades) applied is
  // `transformedDoubleParameterValueAtTime(opacity(), time)`.
  virtual std::shared_ptr<InterpolatingParam<double> const> opacity() const = 0;
  virtual std::shared_ptr<InterpolatingParam<double>> opacity() = 0;

  // The screen-recording metadata attribute; empty for media that have none.
  virtual std::shared_ptr<ScreenMetaDataAttribute> screenMetaData() = 0;
  virtual std::shared_ptr<ScreenMetaDataAttribute const> screenMetaData() const = 0;

  // The range of the media's content that it shows, as doubles.
  virtual Range<double> visualMediaRange() const = 0;
};

extern template class ORVANTA_EXPORT Attribute<std::shared_ptr<ScreenMetaData const>>;

}  // namespace Orvanta
