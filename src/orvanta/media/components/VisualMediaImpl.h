#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/ContentMediaImpl.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/TransformerForwarding.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/parameters/detail/LazyParameter.h"

namespace Orvanta {

// The shared implementation of the visual media kinds (video media and files, callouts and
// the stills): what every media that shows or plays something has (`ContentMediaImpl`: the
// timing, effects and their parents, edge modifications, links, observers, metadata, time
// conversion, project, ident, toc and quiz), and the visual state:
//   - the transform, an owned `TransformerImpl` that answers the `Transformer` operations
//     (`TransformerForwarding`): its five groups hold the identity at first;
//   - the source crop "sourceCrop" and the geometry crop "geometryCrop", four dimensions each
//     (sourceCrop0 .. sourceCrop3), every dimension 0 at time 0;
//   - the opacity "opacity", 1 at time 0.
// The transform groups, crops and opacity consult the media's time scalar. A media lets go of
// them when it dies (they may outlive it in other hands). Each of them is made when somebody
// first asks for it (also through the parameter list), once, the same object every time after;
// until then the media holds nothing for it, and reads its values and writes its XML from the
// state described above, as the made parameter would. A copy copies only the made ones.
//
// A concrete kind supplies its width and height, the editors, its screen metadata and visual
// media range, the conversions between its parametric time and its parameters' times, its
// parameter list, its XML name and attributes, its dispatch, `isInstanceOf` and `clone`.
//
// Locking: `transformAtTime`, both crop rectangles, the const crop accessors and
// `numAttributes` take the project's read lock; the stored parameters and attributes are
// handed out without a lock; the rest locks as `ContentMediaImpl` says.
class ORVANTA_EXPORT VisualMediaImpl : public VisualMedia,
                                       public ContentMediaImpl,
                                       public TransformerForwarding {
 public:
  ~VisualMediaImpl() override;

  // ---- Visual geometry

  // The transform at `time` with this media as the parametric object.
  TransformMatrix transformAtTime(SafeRational time) const override;
  // (c0, c3, W − c0 − c2, H − c1 − c3), c the source-crop dimensions' own values at `time`
  // (no edge modifications) and W, H the kind's width and height at `time`.
  Rect<double> sourceCropRectAtTime(OrvTime time) const override;
  Rect<double> sourceCropRectAtTime(OrvTime time, TransformMatrix const& matrix) const override;
  // (c0 − W/2, c3 − H/2, W − c0 − c2, H − c1 − c3) with the geometry crop's dimensions.
  Rect<double> geometryCropRectAtTime(SafeRational time) const override;
  Rect<double> geometryCropRectAtTime(SafeRational time,
                                      TransformMatrix const& matrix) const override;
  std::shared_ptr<VectorParam const> sourceCropParam() const override;
  std::shared_ptr<VectorParam> sourceCropParam() override;
  std::shared_ptr<VectorParam const> geometryCropParam() const override;
  std::shared_ptr<VectorParam> geometryCropParam() override;
  std::shared_ptr<InterpolatingParam<double> const> opacity() const override;
  std::shared_ptr<InterpolatingParam<double>> opacity() override;

  // ---- Screen metadata

  // The screen-metadata attribute of a kind that holds one (`holdScreenMetaData`: the video
  // files and the stills of image files), its value empty until set; empty for the other
  // kinds. A copy shares its original's attribute. Without locking.
  std::shared_ptr<ScreenMetaDataAttribute> screenMetaData() override;
  std::shared_ptr<ScreenMetaDataAttribute const> screenMetaData() const override;

  // ---- Parameters

  // The visual parameters (`addVisualParameters`); kinds with more parameters list theirs.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- Counts: 1, whatever the media holds, so that the attributes block of the XML body is
  //      always written. Read-locked.

  int numAttributes() const override;

  // ---- XML

  // "VisualMedia"; kinds give their own. The attributes are the timing ones of `MediaImpl`.
  void xmlName(XMLOptions& options) const override;
  // The "<Transformer>" block, then the body of `ContentMediaImpl`.
  void xmlBody(XMLOptions& options, int indentation) const override;
  // The source crop, the geometry crop and the opacity, each with its name as extra text
  // (name="sourceCrop", name="geometryCrop", name="opacity"). The transform groups are written
  // in "<Transformer>". Kinds with more parameters append theirs.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;
  // The ident attribute with name="ident". Kinds with more attributes append theirs.
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 protected:
  // A media showing `mediaRange` of its source within the two limits (see `MediaImpl`), with
  // the visual state described above, bound to `projectMutex`.
  VisualMediaImpl(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
                  std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The `ContentMediaImpl` copy (no links, no observers, clones of the effects converting time
  // through the copy, no edge modifications, clones of the ident, toc and quiz), with clones of
  // the crops, opacity and transform groups, consulting the copy.
  // The caller of `clone` completes the copy with `setupSharedClone`, which makes it the
  // parent of its effects.
  VisualMediaImpl(VisualMediaImpl const& other);
  VisualMediaImpl& operator=(VisualMediaImpl const&) = delete;

  // Appends, in order, the dimensions of the transform groups (translation, rotation, shear,
  // scale, anchor), of the source crop and of the geometry crop, then the opacity, the toc and
  // the quiz: the tail of every kind's parameter list.
  void addVisualParameters(ParameterVector* parameters) const;

  // Gives the media a screen-metadata attribute of its own, its value empty: for the
  // constructor of a kind that holds one.
  void holdScreenMetaData();

  // The owned transformer, which answers the `Transformer` operations.
  Transformer const& forwardedTransformer() const override;

 private:
  // Hands `scalable` to every parameter that consults the media's time scalar.
  void setScalableOfParameters(Scalable const* scalable);

  detail::LazyParameter<VectorParam> sourceCrop_;
  detail::LazyParameter<VectorParam> geometryCrop_;
  detail::LazyParameter<InterpolatingParam<double>> opacity_;
  TransformerImpl transformer_;
  std::shared_ptr<ScreenMetaDataAttribute> screenMetaData_;
};

}  // namespace Orvanta
