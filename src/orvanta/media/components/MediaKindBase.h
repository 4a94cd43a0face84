#pragma once

#include <memory>
#include <optional>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaDispatcher.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta {

// The part every concrete media kind of `ORVANTA_MEDIA_KINDS` inherits, beside its other bases,
// naming itself: `class TextBox : public ImageMedia, public MediaKindBase<TextBox>`. It answers
// the kind (a constant of the class) and writes both `receiveDispatcher`s: each calls the
// dispatcher's operation for `Kind` with a shared pointer to this media typed as `Kind`, and
// throws `std::bad_weak_ptr` when no shared pointer owns the media. `Media` is a virtual base,
// so this part shares the kind's one `Media`.
template <typename Kind>
class ORVANTA_EXPORT MediaKindBase : public virtual Media {
 public:
  void receiveDispatcher(MediaDispatcher* dispatcher) override {
    dispatcher->dispatchMedia(std::shared_ptr<Kind>(shared_from_this(), self()));
  }
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override {
    dispatcher->dispatchMedia(std::shared_ptr<Kind const>(shared_from_this(), self()));
  }

 private:
  std::optional<detail::MediaKind> mediaKind() const override { return detail::kMediaKindOf<Kind>; }

  Kind* self() { return static_cast<Kind*>(this); }
  Kind const* self() const { return static_cast<Kind const*>(this); }
};

}  // namespace Orvanta
