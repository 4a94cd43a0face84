#include "orvanta/timeline/HitTester.h"

#include <optional>
#include <string>
#include <vector>

#include "orvanta/foundation/GraphicsUtil.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/foundation/VectorUtil.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/detail/VisualMediaHitTester.h"

namespace Orvanta {
namespace {

// The ray cast into the composition: from the eye, along a unit direction.
struct Ray {
  Point origin;
  Point direction;
};

// The answer of `tester` once it has tested `media`: the media and the hit point when it was
// hit, else empty.
HitTestResult answerOf(detail::VisualMediaHitTester const& tester,
                       std::shared_ptr<VisualMedia const> const& media) {
  if (!tester.hit()) {
    return {};
  }
  return HitTestResult{media, tester.hitPoint(), {}};
}

HitTestResult searchMixer(Mixer const& mixer, Ray const& ray, OrvTime time,
                          std::optional<TransformMatrix> const& enclosing);

// The media inside `group`, which lies on a track at the track time `time` with the placement
// `transform`: its mixer searched at the group's inner time, placed by the group's transform
// under `transform`. A hit names the group after the groups inside it.
HitTestResult testGroup(std::shared_ptr<Group const> const& group, Ray const& ray, OrvTime time,
                        TransformMatrix const& transform) {
  SafeRational const local = group->parentTimeToThisTime(SafeRational(time));
  TransformMatrix placement = group->transformAtTime(local);
  placement.prepend(transform);
  OrvTime const inner = detail::saturatedTime(
      RationalUtil::toDouble(group->toParameterTime(group->toc(), local).asRational()));
  HitTestResult result = searchMixer(*group->mixer(), ray, inner, placement);
  if (result.media != nullptr) {
    result.groups.push_back(group);
  }
  return result;
}

// `media` tested at the track time `time` with the placement `transform`: the answer when the
// ray hits it (inside it, for a group), else empty. A transition met here is not looked
// through.
HitTestResult testMedia(std::shared_ptr<VisualMedia const> const& media, Ray const& ray,
                        OrvTime time, TransformMatrix const& transform) {
  detail::VisualMediaHitTester tester(ray.origin, ray.direction, transform, time);
  tester.test(media);
  if (tester.group() != nullptr) {
    return testGroup(tester.group(), ray, time, transform);
  }
  return answerOf(tester, media);
}

// The neighbour of a transition, tested as the transition's track shows it, when it draws a
// picture; else empty.
HitTestResult testNeighbour(std::shared_ptr<Media const> const& neighbour, Ray const& ray,
                            OrvTime time, TransformMatrix const& transform) {
  if (neighbour == nullptr || !MediaUtil::contentKinds(neighbour).visual) {
    return {};
  }
  auto const visual = std::dynamic_pointer_cast<VisualMedia const>(neighbour);
  if (visual == nullptr) {
    return {};
  }
  return testMedia(visual, ray, time, transform);
}

// The media just before `transition` on its track when the ray hits it, else the media just
// after it when the ray hits that one, else empty. The neighbours are those of `unified` when
// the transition is the visual half of that unified media, which lies on the track in its place.
HitTestResult testTransitionNeighbours(std::shared_ptr<ImageTransition const> const& transition,
                                       std::shared_ptr<UnifiedMedia const> const& unified,
                                       Ray const& ray, OrvTime time,
                                       TransformMatrix const& transform) {
  std::shared_ptr<Media const> const anchor =
      unified != nullptr ? std::shared_ptr<Media const>(unified) : transition;
  HitTestResult result = testNeighbour(Track::leftOfMedia(anchor), ray, time, transform);
  if (result.media != nullptr) {
    return result;
  }
  return testNeighbour(Track::rightOfMedia(anchor), ray, time, transform);
}

// The media `track` shows from `time` on, tested with the track's placement under `enclosing`.
HitTestResult testTrack(Track const& track, Ray const& ray, OrvTime time,
                        std::optional<TransformMatrix> const& enclosing) {
  auto const media = std::dynamic_pointer_cast<VisualMedia const>(track.mediaAtTime(time).second);
  if (media == nullptr) {
    return {};
  }
  TransformMatrix placement;
  if (auto const* visualTrack = dynamic_cast<AbstractVisualTrack const*>(&track)) {
    placement = visualTrack->calcTransformAtTime(visualTrack, SafeRational(time));
  }
  if (enclosing) {
    placement.prepend(*enclosing);
  }
  detail::VisualMediaHitTester tester(ray.origin, ray.direction, placement, time);
  tester.test(media);
  if (tester.group() != nullptr) {
    return testGroup(tester.group(), ray, time, placement);
  }
  if (tester.transition() != nullptr) {
    return testTransitionNeighbours(tester.transition(), tester.unifiedMedia(), ray, time,
                                    placement);
  }
  return answerOf(tester, media);
}

// The tracks of `mixer` from the last to the first: the answer of the first track that shows a
// media at `time` and whose media is hit.
HitTestResult searchMixer(Mixer const& mixer, Ray const& ray, OrvTime time,
                          std::optional<TransformMatrix> const& enclosing) {
  std::vector<std::shared_ptr<Track const>> const tracks(mixer.trackBegin(), mixer.trackEnd());
  for (auto track = tracks.rbegin(); track != tracks.rend(); ++track) {
    if ((*track)->mediaAtTime(time).second == nullptr) {
      continue;
    }
    HitTestResult result = testTrack(**track, ray, time, enclosing);
    if (result.media != nullptr) {
      return result;
    }
  }
  return {};
}

// The eye position at `time`.
Point eyeAt(Timeline const& timeline, OrvTime time) {
  std::shared_ptr<VectorParam const> const eye = timeline.eyePositionParam();
  SafeRational const at(time);
  return Point(timeline.parameterValueAtTime<double>(eye->at(0), at),
               timeline.parameterValueAtTime<double>(eye->at(1), at),
               timeline.parameterValueAtTime<double>(eye->at(2), at));
}

// The mixer searched when the caller names none: the first named by `mixerNames`, else the
// visual mixer.
std::shared_ptr<Mixer const> defaultMixer(Timeline const& timeline) {
  if (std::shared_ptr<Mixer const> named = timeline.greatestNamedMixer()) {
    return named;
  }
  return timeline.visualMixer();
}

}  // namespace

HitTestResult HitTester::hitTestAtLocation(std::shared_ptr<Timeline const> const& timeline,
                                           Point const& location, OrvTime time,
                                           std::shared_ptr<Mixer const> const& mixer) {
  if (timeline == nullptr) {
    throw OrvantaException("Could not perform hitTest, timeline is null");
  }
  ProjectReadLock lock(timeline->projectMutex());
  Ray ray{eyeAt(*timeline, time), Point()};

  float const width = timeline->attributeWidth()->value();
  float const height = timeline->attributeHeight()->value();
  Rect<int> const viewport(static_cast<int>(-width * 0.5), static_cast<int>(-height * 0.5),
                           static_cast<int>(width), static_cast<int>(height));
  TransformMatrix const projection = timeline->projectionTransformAtTime(time, viewport);
  TransformMatrix const camera = timeline->cameraTransformAtTime(time);
  Point const near =
      GraphicsUtil::unProject(Point(location.x(), location.y(), 0), camera, projection, viewport);
  Point const far =
      GraphicsUtil::unProject(Point(location.x(), location.y(), 1), camera, projection, viewport);
  ray.direction = far - near;
  VectorUtil::normalize(ray.direction);

  std::shared_ptr<Mixer const> const searched = mixer != nullptr ? mixer : defaultMixer(*timeline);
  if (searched == nullptr) {
    throw OrvantaException("Could not perform hitTest, mixer not found");
  }
  return searchMixer(*searched, ray, time, std::nullopt);
}

std::shared_ptr<VisualMedia const> HitTester::mediaAtLocation(
    std::shared_ptr<Timeline const> const& timeline, Point const& location, OrvTime time,
    std::shared_ptr<Mixer const> const& mixer) {
  return hitTestAtLocation(timeline, location, time, mixer).media;
}

}  // namespace Orvanta
