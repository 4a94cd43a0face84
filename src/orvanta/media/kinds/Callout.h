#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/kinds/VideoMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/parameters/ParametricHolder.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "orvanta/vector/VectorNodeTreeHolder.h"

namespace Orvanta {

// An annotation clip (an arrow, a speech bubble, a highlight, a text shape) that the host's
// renderer draws from a tree of vector nodes instead of reading a file. On a visual or image
// track it is a video media like any other (transform, crops, opacity, effects, edge
// modifications, links, toc and quiz), with a source of unlimited extent. Its own parts:
//   - the tree, kept by its root in an attribute (`vectorNode`), empty at first. Whenever the
//     attribute notifies, the tree now in it is told that this callout draws it
//     (`VectorNode::setParentMedia`) and a tree taken out is told it no longer is; the
//     attribute's observer is delayed, so inside a command this happens when the notification
//     delay ends. The callout must be owned by a shared pointer before a tree is set
//     (`std::bad_weak_ptr` from the notification otherwise);
//   - `autorotateText`, a flag attribute, true at first (never written);
//   - its width and height, taken from the tree;
//   - one time for every parameter, its own and those of its tree: parameter time is
//     S + t / k at parametric time t, S the media start and k the scalar;
//   - the range it was created with, from which its default state is made.
// A clone carries a deep copy of the tree (told that the clone draws it when the clone is set
// up) and this callout's edge modifications, re-bound by name to the clone's parameters, those
// of the tree included.
//
// Written as "Callout" with the timing attributes and the visual media body; its parameters
// block holds the crops and the opacity (the toc and quiz once keyframed), its attributes
// block the tree attribute alone, and only when there is a tree:
//
//   <Callout id="1" start="0" duration="50" scalar="1/1" mediaStart="10/1"
//    mediaDuration="50/1" >
//    ...
//    <Attributes>
//     <Attribute id="35"  name="vectorNode">
//      <VectorNode id="36" kind="g"  />
//     </Attribute>
//    </Attributes>
//   </Callout>
//
// Locking: the const `autorotateText`, `width`, `height`, the time conversions and `clone` take
// the project's read lock, and the parameter list holds it while it lives; `vectorNode` and the
// non-const `autorotateText` take none; the rest as `VideoMedia` says.
class ORVANTA_EXPORT Callout : public VideoMedia,
                               public VectorNodeTreeHolder,
                               public MediaKindBase<Callout> {
 public:
  // A callout showing `range` (its track range (0, duration)), without a tree, bound to
  // `projectMutex`, owned by the caller. Refuses a negative duration and a range whose end is
  // no 64-bit time as `MediaImpl` does.
  [[nodiscard]] static Callout* create(Range<OrvTime> const& range,
                                       std::weak_ptr<ThreadSafe const> const& projectMutex);
  ~Callout() override;

  // The tree attribute: read the tree with its `value`, replace it with its `setValue`.
  std::shared_ptr<VectorNodeAttribute> vectorNode();
  std::shared_ptr<VectorNodeAttribute const> vectorNode() const override;

  virtual std::shared_ptr<Attribute<bool> const> autorotateText() const;
  virtual std::shared_ptr<Attribute<bool>> autorotateText();

  // ---- Visual media

  // 0 without a tree; the root's "width" ("height") at parameter time 0 when it has one, else
  // `VectorNodeUtil::calcWidth` (`calcHeight`) of the tree at the parameter time of `time`.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  // The media range.
  Range<double> visualMediaRange() const override;
  // None: a callout has no frames to grab.
  std::shared_ptr<ImageMedia> grabFrame(double time) const override;

  // ---- Timing

  // The default timing of a video media, with the track range the creation range and the
  // media range the creation range.
  std::shared_ptr<MediaState> defaultState() const override;

  // ---- Parameters

  // The visual parameters (transform groups, crops, opacity, toc, quiz); the tree's parameters
  // are not listed.
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // The clone's parameter of the same name; failing that, when `clone` holds a callout, the
  // parameter at the same place of the clone's tree as `parameter` in this one's, with a holder
  // of the clone's node that holds it; else an empty holder and an empty pointer (also when
  // either callout has no tree). Trees of different shapes throw `OrvantaException`
  // "calcClonerToCloneMap called for non clones".
  std::pair<ParametricHolder, ParameterPointer> findCloneEquivalentParameter(
      ParametricHolder const& clone, ParameterPointer const& parameter) const override;

  // ---- Copies

  // A copy with a deep copy of the tree, its own attributes and visual state, and this
  // callout's edge modifications re-bound to its own parameters (see above). Owned by the
  // caller, to be completed with `setupSharedClone`, which tells the copy's tree that the copy
  // draws it.
  [[nodiscard]] Callout* clone() const override;
  void setupSharedClone(std::shared_ptr<Media> const& clone) const override;

  // ---- XML

  // "Callout".
  void xmlName(XMLOptions& options) const override;
  // The visual media's parameters, then the toc and quiz when they have keyframes.
  void xmlOfParameters(XMLOptions& options, int indentation) const override;
  // The tree attribute with name="vectorNode", when there is a tree; nothing else.
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 private:
  class ParentSetter;

  // What `width` and `height` answer: 0 without a tree; the root's parameter `name` at
  // parameter time 0 when it has one, else `measure` of the tree at the parameter time of
  // `time`. Read-locked.
  using TreeMeasure = double (*)(refcount_ptr<VectorNode const> const& root, RationalTime time);
  float treeDimension(SafeRational time, char const* name, TreeMeasure measure) const;

  Callout(Range<OrvTime> const& range, std::weak_ptr<ThreadSafe const> const& projectMutex);
  Callout(Callout const& other);

  std::shared_ptr<VectorNodeAttribute> vectorNode_;
  // Made right after the attribute and gone before it.
  std::unique_ptr<ParentSetter> parentSetter_;
  std::shared_ptr<Attribute<bool>> autorotateText_;
  Range<OrvTime> creationRange_;
};

}  // namespace Orvanta
