#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/FileMediaForwarding.h"
#include "orvanta/media/kinds/ImageMedia.h"
#include "orvanta/media/kinds/VideoMedia.h"

namespace Orvanta {

class Source;
class XMLOptions;

// What a picture of one track of an imported file answers alike, whether it is a video
// (`Picture` = `VideoMedia`, for `VMFile`) or a still (`ImageMedia`, for `AbstractIMFile`),
// written once: it is an instance of its own source only, has the size of its source track's
// frame at every time, and shows its media range. Its file, source and track come from the
// file binding its kind holds (`FileMediaForwarding`). Its XML attributes follow the picture's
// with the track number and the source (4294967295 without one), and its parameters block
// ends with the toc and the quiz once they are keyframed.
//
// Locking: the four answers and the XML attributes take the project's read lock.
template <typename Picture>
class ORVANTA_EXPORT FilePicture : public Picture, public FileMediaForwarding {
 public:
  ~FilePicture() override;

  // Whether `source` is this media's source, the very object.
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;

  // The width and height of the source track's frame, whatever the time. Throw
  // `OrvantaException` "attempting to use the source of a media that has none" without a source.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  // The media range.
  Range<double> visualMediaRange() const override;

  // The picture's attributes, then trackNumber and src.
  void xmlAttributes(XMLOptions& options) const override;
  // The picture's parameters, then the toc and quiz when they have keyframes.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 protected:
  // The constructors of `Picture`.
  using Picture::Picture;
  FilePicture(FilePicture const& other);
};

// The two pictures, made once in the library. Declared here, beside the template, so that the
// declaration comes before every use and before the definitions in FilePicture.cpp, and the
// kinds that derive from them take the export mark.
extern template class ORVANTA_EXPORT FilePicture<VideoMedia>;
extern template class ORVANTA_EXPORT FilePicture<ImageMedia>;

}  // namespace Orvanta
