#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/MediaImpl.h"
#include "orvanta/media/VisualMedia.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

// The shared implementation of the visual media kinds (video media and files, callouts and
// the stills): the timing, effects, edge modifications, links, observers, metadata and time
// conversion of `MediaImpl`, and the visual state:
//   - the transform, an owned `TransformerImpl`: its five groups hold the identity at first;
//   - the source crop "sourceCrop" and the geometry crop "geometryCrop", four dimensions each
//     (sourceCrop0 .. sourceCrop3), every dimension 0 at time 0;
//   - the opacity "opacity", 1 at time 0;
//   - the ident attribute (empty text) and the table-of-contents and quiz step parameters
//     "toc" and "quiz", without keyframes.
// The transform groups, crops and opacity consult the media's time scalar; the toc and quiz
// consult none. A media lets go of them when it dies (they may outlive it in other hands).
//
// A concrete kind supplies its width and height, the editors, its screen metadata and visual
// media range, the conversions between its parametric time and its parameters' times, its
// parameter list, its XML name and attributes, its dispatch, `isInstanceOf` and `clone`.
//
// Effects: a visual media is the parent of the effects it holds (`Effect::parentEffectable`)
// as well as their time converter; an effect that leaves it has no parent any more. Changes
// report once, as every media change does (nothing while notifications are disabled, the
// media handed to an open update collection, its observers otherwise); `joinLinkGroup`
// reports too.
//
// Locking: `transformAtTime`, both crop rectangles, the const crop accessors,
// `numParameters` and `numAttributes` take the project's read lock, and the XML takes it for
// its whole body; the stored parameters and attributes are handed out without a lock; the
// rest locks as `MediaImpl` says.
class ORVANTA_EXPORT VisualMediaImpl : public VisualMedia, public MediaImpl {
 public:
  ~VisualMediaImpl() override;

  // ---- Transformer, the owned transformer's answers

  std::shared_ptr<VectorParam const> translation() const override;
  std::shared_ptr<VectorParam const> rotation() const override;
  std::shared_ptr<VectorParam const> shear() const override;
  std::shared_ptr<VectorParam const> scale() const override;
  std::shared_ptr<VectorParam const> anchor() const override;
  TransformMatrix calcTransformAtTime(Parametric const* parametric,
                                      SafeRational time) const override;
  TransformMatrix calcTransformAtTimeWithScale(Parametric const* parametric, OrvTime time,
                                               std::span<double const, 3> scale) const override;
  TransformMatrix calcTransformAtTimeWithTranslation(
      Parametric const* parametric, OrvTime time,
      std::span<double const, 3> translation) const override;
  void genXMLForTransformer(XMLOptions& options, int indentation) const override;

  // ---- Visual geometry

  // The transform at `time` with this media as the parametric object.
  TransformMatrix transformAtTime(SafeRational const& time) const override;
  // (c0, c3, W − c0 − c2, H − c1 − c3), c the source-crop dimensions' own values at `time`
  // (no edge modifications) and W, H the kind's width and height at `time`.
  Rect<double> sourceCropRectAtTime(OrvTime time) const override;
  Rect<double> sourceCropRectAtTime(OrvTime time, TransformMatrix const& matrix) const override;
  // (c0 − W/2, c3 − H/2, W − c0 − c2, H − c1 − c3) with the geometry crop's dimensions.
  Rect<double> geometryCropRectAtTime(SafeRational const& time) const override;
  Rect<double> geometryCropRectAtTime(SafeRational const& time,
                                      TransformMatrix const& matrix) const override;
  std::shared_ptr<VectorParam const> sourceCropParam() const override;
  std::shared_ptr<VectorParam> sourceCropParam() override;
  std::shared_ptr<VectorParam const> geometryCropParam() const override;
  std::shared_ptr<VectorParam> geometryCropParam() override;
  std::shared_ptr<InterpolatingParam<double> const> opacity() const override;
  std::shared_ptr<InterpolatingParam<double>> opacity() override;
  // This media.
  Parametric const& parametric() const override;

  // ---- Identity, table of contents and quiz

  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;
  std::shared_ptr<Parameter<std::string> const> toc() const override;
  std::shared_ptr<Parameter<std::string>> toc() override;
  std::shared_ptr<Parameter<std::string> const> quiz() const override;
  std::shared_ptr<Parameter<std::string>> quiz() override;

  // ---- Effects. Adding or inserting makes this media the effect's parent before the effect
  //      is stored (the media must be owned by a shared pointer: `std::bad_weak_ptr`
  //      otherwise, before anything changes); a refused effect or index gets its previous
  //      parent back, so nothing is changed. Removing clears the removed effect's parent.

  int addEffect(std::shared_ptr<Effect> effect) override;
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;

  // ---- Links: as `MediaImpl`, and joining a link group reports a change of this media.

  void joinLinkGroup(std::shared_ptr<Media> const& other) override;

  // ---- Counts: 1 each, whatever the media holds, so that the parameters and attributes
  //      blocks of the XML body are always written.

  int numParameters() const override;
  int numAttributes() const override;

  // ---- XML

  // "VisualMedia"; kinds give their own. The attributes are the timing ones of `MediaImpl`.
  void xmlName(XMLOptions& options) const override;
  // In this order: the "<Transformer>" block; the parameters, effects, attributes and
  // metadata blocks; "<LinkedMedia>" when the media has a link; the edge-modification blocks;
  // the "<ExtraData>" block when the media has extra-data providers.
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
  // The `MediaImpl` copy (no links, no observers, clones of the effects converting time
  // through the copy, no edge modifications), with clones of the crops, opacity, transform
  // groups, ident, toc and quiz, the crops, opacity and transform groups consulting the copy.
  // The caller of `clone` completes the copy with `setupSharedClone`, which makes it the
  // parent of its effects.
  VisualMediaImpl(VisualMediaImpl const& other);
  VisualMediaImpl& operator=(VisualMediaImpl const&) = delete;

  // Appends, in order, the dimensions of the transform groups (translation, rotation, shear,
  // scale, anchor), of the source crop and of the geometry crop, then the opacity, the toc and
  // the quiz: the tail of every kind's parameter list.
  void addVisualParameters(ParameterVector* parameters) const;

  // Writes the toc and then the quiz, each with its name as extra text (name="toc",
  // name="quiz"), only when it has a keyframe.
  void xmlOfTocAndQuiz(XMLOptions& options, int indentation) const;

 private:
  // Hands `scalable` to every parameter that consults the media's time scalar.
  void setScalableOfParameters(Scalable const* scalable);

  std::shared_ptr<VectorParam> sourceCrop_;
  std::shared_ptr<VectorParam> geometryCrop_;
  std::shared_ptr<InterpolatingParam<double>> opacity_;
  TransformerImpl transformer_;
  std::shared_ptr<Attribute<std::string>> ident_;
  std::shared_ptr<Parameter<std::string>> toc_;
  std::shared_ptr<Parameter<std::string>> quiz_;
};

}  // namespace Orvanta
