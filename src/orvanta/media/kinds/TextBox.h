#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/kinds/ImageMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

// A still that shows a text in a box of a given width and height. The text is a keyframed
// step parameter "text", so it may change at keyframes along the clip; the width and the
// height are plain attributes. The renderer reads them through the text box's render proxy.
//
// Written as "TextBox" with the track range, the box size and the sum of start trims (the
// size and the sum in the stream's own number format, six significant digits unless the host
// set it otherwise), and the visual media body, whose parameters block always holds the text:
//
//   <TextBox id="1" start="0" duration="100" width="320" height="240" trimStartSum="0" >
//    <Transformer> ...
//    <Parameters>
//     (sourceCrop, geometryCrop, opacity)
//     <Parameter id="..."  name="text"> ...
//     (toc and quiz, each only when it has a keyframe)
//    </Parameters>
//    <Attributes> (the ident) ...
//   </TextBox>
//
// The text parameter and the size attributes are bound to the media's project and notify
// their own observers. Locking: the const accessors, `width`, `height`, the counts, the
// parameter list (for its lifetime) and `clone` take the project's read lock; the non-const
// accessors take none.
class ORVANTA_EXPORT TextBox : public ImageMedia, public MediaKindBase<TextBox> {
 public:
  // A box of `width` by `height` showing `text` from time 0 (the text parameter's one
  // keyframe), on the track range (0, duration), media range (0, 1). A negative duration is
  // refused with `ValueException<OrvTime>` "invalid media duration".
  TextBox(std::string const& text, OrvTime duration, float width, float height,
          std::weak_ptr<ThreadSafe const> projectMutex);
  ~TextBox() override;

  // A copy with its own text parameter, size attributes and the rest of the visual state,
  // carrying this box's edge modifications over to its own parameters. Owned by the caller,
  // to be completed with `setupSharedClone`.
  [[nodiscard]] TextBox* clone() const override;

  // The text parameter and the size attributes, shared with the caller.
  std::shared_ptr<LeftParameter<std::string> const> text() const;
  std::shared_ptr<LeftParameter<std::string>> text();
  std::shared_ptr<Attribute<float> const> widthAttr() const;
  std::shared_ptr<Attribute<float>> widthAttr();
  std::shared_ptr<Attribute<float> const> heightAttr() const;
  std::shared_ptr<Attribute<float>> heightAttr();

  // ---- Visual media

  // The size attributes' values, at every time.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  // The media range.
  Range<double> visualMediaRange() const override;

  // 2: the visual media's count and the text. Only decides that the block is written.
  int numParameters() const override;
  // 3: the visual media's count, the width and the height. Only decides that the block is
  // written.
  int numAttributes() const override;
  // The text, the dimensions of the transform groups, the source crop and the geometry crop,
  // the opacity, the toc and the quiz.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- XML

  // "TextBox".
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  // The visual media's parameters, the text (name="text"), then the toc and quiz when they
  // have keyframes.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;

 private:
  TextBox(TextBox const& other);

  std::shared_ptr<LeftParameter<std::string>> text_;
  std::shared_ptr<Attribute<float>> width_;
  std::shared_ptr<Attribute<float>> height_;
};

}  // namespace Orvanta
