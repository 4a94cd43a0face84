#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/Identified.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/parameters/detail/MadeOnce.h"

namespace Orvanta {

class Scalable;

namespace detail {
template <typename P>
class LazyParameter;
}  // namespace detail

// A vector quantity as one keyframed double parameter per dimension, grouped under one name:
// the translation, rotation, shear, scale and anchor of a transform, the crops of a visual
// media. Dimension i is an ordinary `InterpolatingParam<double>` named after the group and
// its index ("scale" gives scale0, scale1, scale2; an eleventh dimension of "p" is p10), so
// it can be listed among its owner's parameters, found by name, keyframed and written like
// any other parameter. The group adds only the name, the grouping and an XML element around
// the dimensions:
//
//   <VectorParam id="1"  name="scale">
//    <InterpolatingParam id="2" interp="linr" value="1"  />
//    ...
//   </VectorParam>
//
// The element has no attributes of its own: the name shown above is the extra text of the
// caller that writes it (a transformer); the dimensions' own names are not written, their
// order tells them apart. A group without dimensions closes itself.
//
// The number of dimensions and their names are fixed at construction; only the dimensions'
// keyframes change afterwards, through the dimensions, which take the project's lock and
// notify their own observers. The group has no subject, no lock and no metadata of its own.
//
// A group made with a value makes each dimension only when it is first asked for (`at`, both
// forms, once, also when readers on several threads ask at once; the same object every time
// after): until then the dimension is its one keyframe at time 0 holding that value, written
// and copied as the made dimension would be. A group made without one makes its dimensions at
// once.
class ORVANTA_EXPORT VectorParam : public SubProject, public Cloneable, public Identified {
 public:
  // `numDimensions` dimensions (none for 0 or less) named `name` followed by their index, each
  // without keyframes, bound to `projectMutex` and consulting `scalable` (null for none). The
  // ident attribute, made when first asked for, holds `name`.
  VectorParam(std::weak_ptr<ThreadSafe const> projectMutex, int numDimensions,
              std::string const& name, Scalable const* scalable);
  // The same group whose dimensions each hold one keyframe at time 0 without lead-in whose
  // value is `value`, made without reporting a change (see `InterpolatingParam`), each when
  // first asked for.
  VectorParam(std::weak_ptr<ThreadSafe const> projectMutex, int numDimensions,
              std::string const& name, Scalable const* scalable, double value);
  // A group of the same project with the other's name (a copy of its ident attribute when it
  // has one made) and a clone of each of its dimensions (keyframes, interpolaters and names
  // come along; nothing is shared), and no metadata.
  VectorParam(VectorParam const& other);
  VectorParam& operator=(VectorParam const&) = delete;
  ~VectorParam() override;

  // A new, independent copy (see the copy constructor), owned by the caller.
  [[nodiscard]] VectorParam* clone() const override;

  int numDimensions() const;

  // Dimension `i`, shared with the caller (made on first use). Throws `IndexException` for an `i`
  // outside 0..numDimensions() - 1.
  std::shared_ptr<InterpolatingParam<double>> at(int i);
  std::shared_ptr<InterpolatingParam<double> const> at(int i) const;

  // Hands `scalable` (null for none) to every dimension, in order. An owner points its groups
  // at itself and clears them before it dies: the dimensions keep a plain pointer.
  void setScalable(Scalable const* scalable);

  // Identified: the attribute holding the group's name, shared with the caller; made on first
  // use (the same attribute every time after), bound to the group's project lock. No lock.
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;

  // XMLable: "VectorParam", no attributes, the dimensions' elements in order.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  using Dimension = detail::MadeOnce<InterpolatingParam<double>>;

  // A media reads its groups' values without making their dimensions.
  friend class detail::LazyParameter<VectorParam>;

  std::size_t checkedIndex(int i) const;
  // Dimension `i`, made now when it is not yet.
  std::shared_ptr<InterpolatingParam<double>> const& dimension(std::size_t i) const;
  // The value of dimension `i` at the parametric time `time` of `parametric`
  // (`Parametric::parameterValueAtTime`), or the value it holds while it is not made. `i` must
  // be a dimension's index.
  double valueAt(Parametric const& parametric, int i, SafeRational time) const;

  std::shared_ptr<Attribute<std::string>> const& madeIdent() const;

  std::unique_ptr<Dimension[]> dimensions_;
  int numDimensions_;
  std::string const* name_;  // shared (detail::internedName)
  detail::MadeOnce<Attribute<std::string>> ident_;
  // What a dimension not yet made is made with: the scalable owner and its one keyframe's value.
  Scalable const* scalable_;
  double value_;
};

}  // namespace Orvanta
