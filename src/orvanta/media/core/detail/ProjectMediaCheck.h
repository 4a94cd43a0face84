#pragma once

#include <memory>

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// What a project checks of a media that joins its model other than by a track's placement: a
// half swapped into a unified media. The project implements it as its placement of a media
// checks: the add-media guard's check against its source bin, then that nothing the media holds
// belongs to another project. A media asks it through its project lock (the `ThreadSafe` it is
// bound to); a lock owner that does not implement it checks nothing.
class ProjectMediaCheck {
 public:
  // Returns when `media` may join the project's model; throws the add-media guard's
  // `OrvantaException`, or "media doesn't belong to project", otherwise. Changes nothing.
  virtual void checkJoining(std::shared_ptr<Media const> const& media) const = 0;

 protected:
  ProjectMediaCheck() = default;
  ProjectMediaCheck(ProjectMediaCheck const&) = default;
  ProjectMediaCheck& operator=(ProjectMediaCheck const&) = default;
  ~ProjectMediaCheck() = default;
};

}  // namespace Orvanta::detail
