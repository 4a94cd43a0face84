#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

class Media;

// Thrown by a track when a media would overlap others. Carries the colliding media, the
// media that was to be placed and the track time at which it was to be placed. Copies share
// the list of colliding media.
class ORVANTA_EXPORT CollisionException : public OrvantaException {
 public:
  using MediaList = std::vector<std::shared_ptr<Media const>>;

  CollisionException(std::shared_ptr<MediaList const> colliding, std::shared_ptr<Media const> media,
                     std::int64_t time);
  CollisionException(std::shared_ptr<std::vector<std::shared_ptr<Media>>> const& colliding,
                     std::shared_ptr<Media const> media, std::int64_t time);
  CollisionException(std::shared_ptr<Media const> const& colliding,
                     std::shared_ptr<Media const> media, std::int64_t time);
  CollisionException(std::shared_ptr<Media> const& colliding, std::shared_ptr<Media const> media,
                     std::int64_t time);

  std::shared_ptr<MediaList const> const& collidingMedia() const { return colliding_; }
  std::shared_ptr<Media const> const& media() const { return media_; }
  std::int64_t time() const { return time_; }

 private:
  std::shared_ptr<MediaList const> colliding_;
  std::shared_ptr<Media const> media_;
  std::int64_t time_;
};

}  // namespace Orvanta
