/*
 * Builds the exception from the forms in which a caller may hold the colliding media. The other
 * constructors turn their argument into a shared list of const media and delegate, directly or in
 * two steps, to the first, which alone fills the fields.
 */
#include "orvanta/foundation/CollisionException.h"

#include <utility>

namespace Orvanta {

CollisionException::CollisionException(std::shared_ptr<MediaList const> colliding,
                                       std::shared_ptr<Media const> media, std::int64_t time)
    : OrvantaException("Collision exception."),
      colliding_(std::move(colliding)),
      media_(std::move(media)),
      time_(time) {}

// Copies the pointers into a new list, so later changes to the caller's vector do not show in the
// exception. A null list becomes an empty one.
CollisionException::CollisionException(
    std::shared_ptr<std::vector<std::shared_ptr<Media>>> const& colliding,
    std::shared_ptr<Media const> media, std::int64_t time)
    : CollisionException(
          colliding ? std::make_shared<MediaList const>(colliding->begin(), colliding->end())
                    : std::make_shared<MediaList const>(),
          std::move(media), time) {}

// A null pointer still gives a list of one element, which is then null.
CollisionException::CollisionException(std::shared_ptr<Media const> const& colliding,
                                       std::shared_ptr<Media const> media, std::int64_t time)
    : CollisionException(std::make_shared<MediaList const>(1, colliding), std::move(media), time) {}

CollisionException::CollisionException(std::shared_ptr<Media> const& colliding,
                                       std::shared_ptr<Media const> media, std::int64_t time)
    : CollisionException(std::shared_ptr<Media const>(colliding), std::move(media), time) {}

}  // namespace Orvanta
