#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/Transformer.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/parameters/detail/LazyParameter.h"

namespace Orvanta {

class Scalable;

// The transformer that visual objects hold as a base or member: it owns its five groups,
// "translation", "rotation", "shear", "scale" and "anchor", of three dimensions each
// (translation0, translation1, translation2 and so on), and shares them with whoever asks.
//
// A group is made when somebody first asks for it (once, also when readers on several threads
// ask at once; the same group every time after); until then the transformer holds nothing for
// it, computes the transform from the identity's values and writes the group's XML as the made
// group would. A copy copies only the groups that are made.
//
// It has no lock of its own. A transform at a time reads its fifteen values under one read
// lock of the project, so it never mixes values from before and after another thread's
// command; keyframe edits go through the dimensions, under the caller's write lock.
class ORVANTA_EXPORT TransformerImpl : public Transformer {
 public:
  // The identity transform: every dimension holds one keyframe at time 0 without lead-in,
  // 1 for the three scale dimensions and 0 for all others. The groups are bound to
  // `projectMutex` and consult `scalable` (null for none).
  TransformerImpl(std::weak_ptr<ThreadSafe const> projectMutex, Scalable const* scalable);
  // A transformer with clones of the other's groups that are made (the others stay unmade);
  // nothing is shared.
  TransformerImpl(TransformerImpl const& other);
  TransformerImpl& operator=(TransformerImpl const&) = delete;
  ~TransformerImpl() override;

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

  // Hands `scalable` (null for none) to every dimension, translation first and anchor last,
  // and to the groups made later. Visual media call it with themselves after they are copied
  // and with null before they die.
  void setScalable(Scalable const* scalable);

 private:
  using Values = std::array<double, 3>;

  // The transform at `time`, with the caller's scale or translation, when given, in place of
  // that group's values.
  TransformMatrix transformAt(Parametric const& parametric, SafeRational time,
                              std::optional<Values> const& givenScale,
                              std::optional<Values> const& givenTranslation) const;

  // The group, made on first request.
  std::shared_ptr<VectorParam> const& made(detail::LazyParameter<VectorParam> const& group) const;

  std::weak_ptr<ThreadSafe const> projectMutex_;
  Scalable const* scalable_;
  detail::LazyParameter<VectorParam> translation_;
  detail::LazyParameter<VectorParam> rotation_;
  detail::LazyParameter<VectorParam> shear_;
  detail::LazyParameter<VectorParam> scale_;
  detail::LazyParameter<VectorParam> anchor_;
};

}  // namespace Orvanta
