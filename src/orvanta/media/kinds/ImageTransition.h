#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/components/TransitionKind.h"
#include "orvanta/media/kinds/ImageMedia.h"

namespace Orvanta {

// A clip on a visual or image track that carries exactly one transition effect and nothing
// else of its own: no picture (width and height 0), no file, no parameters in its list. It is
// a still, moved and trimmed with the static editors. Its effect is the single entry of its
// effect list; the list goes from empty to one effect by `addEffect`, `insertEffect` at index
// 0 or `setEffect`, and back to empty by removing the effect. `create` makes it with the
// media range (0, 1).
//
// Written as "ImageTransition" with the attributes start and duration only, and the visual
// media body (its effect in the effects block):
//
//   <ImageTransition id="1" start="0" duration="90" >
//    <Transformer> ... <Parameters> ... <Effects> ... <Attributes> ...
//   </ImageTransition>
//
// Locking: `transitionEffect` takes the project's read lock; the rest locks as `ImageMedia`.
class ORVANTA_EXPORT ImageTransition : public ImageMedia,
                                       public TransitionKind<ImageTransition>,
                                       public MediaKindBase<ImageTransition> {
 public:
  ~ImageTransition() override;

  // A copy with a clone of the effect; no edge modifications are carried over and no lock is
  // taken. Owned by the caller, to be completed with `setupSharedClone`.
  [[nodiscard]] ImageTransition* clone() const override;

  // ---- The one effect. A refused effect changes nothing.

  // Throws `OrvantaException` "add error: Image Transitions can only have one transition
  // effect" when the transition holds an effect.
  int addEffect(std::shared_ptr<Effect> effect) override;
  // Throws `OrvantaException` "insert error: Image Transitions can only have one transition
  // effect" unless the transition holds no effect and `index` is 0.
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  // Replaces the effect held, if any, by `effect`. A null effect is refused with
  // `ValueException<std::shared_ptr<Effect const>>` "trying to add a null effect" before the
  // held one is removed.
  void setEffect(std::shared_ptr<Effect> effect);

  // ---- Visual media

  // 0 at every time.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  // The media range.
  Range<double> visualMediaRange() const override;
  // Empty (holding the project's read lock like any other).
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- XML

  // "ImageTransition".
  void xmlName(XMLOptions& options) const override;
  // start="0" duration="90": the track range only.
  void xmlAttributes(XMLOptions& options) const override;

 private:
  friend class TransitionKind<ImageTransition>;

  ImageTransition(OrvTime duration, std::weak_ptr<ThreadSafe const> const& projectMutex);
  ImageTransition(ImageTransition const& other);
};

}  // namespace Orvanta
