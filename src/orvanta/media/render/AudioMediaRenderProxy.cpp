/*
 * Serves a media's sound side to the renderer. `create` has the media checked and typed, then
 * wraps it in an `AudioProxy`, which reads from it under the project's read lock. The inherited
 * `mediaRange` calls back into `familyMediaRange` to pick the half of a unified media.
 */
#include "orvanta/media/render/AudioMediaRenderProxy.h"

#include <utility>

#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/detail/ProxiedMedia.h"
#include "orvanta/model/detail/ReadUnderLock.h"
#include "orvanta/parameters/InterpolatingParam.h"

namespace Orvanta {
namespace {

// The proxy of every served kind: each answer forwarded to the held media's sound side under
// the read lock of the media's project.
class AudioProxy final : public AudioMediaRenderProxy {
 public:
  explicit AudioProxy(std::shared_ptr<AudioMedia const> media) : held_(std::move(media)) {}

  std::shared_ptr<Media const> media() const override { return held_; }
  // The lock covers fetching the pointer only; it is released before the caller reads values from
  // the parameter.
  std::shared_ptr<InterpolatingParam<double> const> volume() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->volume(); });
  }
  Range<OrvTime> trackRange() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->trackRange(); });
  }

 private:
  // Set once at construction and never reassigned, which lets `media` answer without the lock.
  std::shared_ptr<AudioMedia const> held_;
};

}  // namespace

AudioMediaRenderProxy* AudioMediaRenderProxy::create(std::shared_ptr<Media const> media) {
  return new AudioProxy(detail::proxiedMedia<AudioMedia>(
      media, &detail::MediaKindRow::audioProxy,
      "attempting to make an AudioMediaRenderProxy from a null media",
      "attempting to make a AudioMediaRenderProxy from an incompatible type"));
}

AudioMediaRenderProxy::~AudioMediaRenderProxy() = default;

Range<double> AudioMediaRenderProxy::familyMediaRange(Range<double> const& audio,
                                                      Range<double> const& /*visual*/) const {
  return audio;
}

}  // namespace Orvanta
