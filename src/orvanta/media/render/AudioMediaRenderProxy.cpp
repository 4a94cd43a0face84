#include "orvanta/media/render/AudioMediaRenderProxy.h"

#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/AudioMedia.h"
#include "orvanta/media/detail/MediaKindOf.h"
#include "orvanta/parameters/InterpolatingParam.h"

namespace Orvanta {
namespace {

// The proxy of every served kind: each answer forwarded to the held media's sound side.
class AudioProxy final : public AudioMediaRenderProxy {
 public:
  explicit AudioProxy(std::shared_ptr<AudioMedia const> media) : held_(std::move(media)) {}

  std::shared_ptr<Media const> media() const override { return held_; }
  std::shared_ptr<InterpolatingParam<double> const> volume() const override {
    return held_->volume();
  }
  Range<OrvTime> trackRange() const override { return held_->trackRange(); }

 private:
  std::shared_ptr<AudioMedia const> held_;
};

}  // namespace

AudioMediaRenderProxy* AudioMediaRenderProxy::create(std::shared_ptr<Media const> media) {
  if (media == nullptr) {
    throw OrvantaException("attempting to make an AudioMediaRenderProxy from a null media");
  }
  std::shared_ptr<AudioMedia const> audio = std::dynamic_pointer_cast<AudioMedia const>(media);
  detail::MediaKindRow const* const row = detail::mediaKindRowOf(*media);
  if (row == nullptr || !row->audioProxy || audio == nullptr) {
    throw OrvantaException("attempting to make a AudioMediaRenderProxy from an incompatible type");
  }
  return new AudioProxy(std::move(audio));
}

AudioMediaRenderProxy::~AudioMediaRenderProxy() = default;

Range<double> AudioMediaRenderProxy::familyMediaRange(Range<double> const& audio,
                                                      Range<double> const& /*visual*/) const {
  return audio;
}

}  // namespace Orvanta
