/*
 * Adds to the basic media the wiring that makes it the parent of its effects, a change report on
 * linking, and an XML body with extra data. The effect hooks form a sequence: the check runs
 * before an effect is stored, the other two after it is taken or let go.
 */
#include "orvanta/media/components/ContentMediaImpl.h"

#include "orvanta/effects/model/Effect.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

ContentMediaImpl::ContentMediaImpl(Range<OrvTime> const& mediaRange, double minMediaStart,
                                   double maxMediaEnd,
                                   std::weak_ptr<ThreadSafe const> const& projectMutex)
    : MediaImpl(mediaRange, minMediaStart, maxMediaEnd, projectMutex) {}

ContentMediaImpl::ContentMediaImpl(ContentMediaImpl const& other)
    : Media(other), MediaImpl(other), MediaMarkers(other) {}

ContentMediaImpl::~ContentMediaImpl() = default;

// ---- Effects

void ContentMediaImpl::checkCanTakeEffect() const {
  // `weak_from_this()` does not throw for an unowned media, so without this test `effectTaken`
  // would quietly set an empty parent.
  if (weak_from_this().expired()) {
    throw std::bad_weak_ptr();
  }
}

void ContentMediaImpl::effectTaken(Effect& effect) {
  MediaImpl::effectTaken(effect);
  effect.setParentEffectable(std::weak_ptr<Effectable>(weak_from_this()));
}

void ContentMediaImpl::effectReleased(Effect& effect) {
  MediaImpl::effectReleased(effect);
  effect.setParentEffectable({});
}

// ---- Links

void ContentMediaImpl::joinLinkGroup(std::shared_ptr<Media> const& other) {
  MediaImpl::joinLinkGroup(other);
  // Reported after the join, so observers find the group already changed, and a join that throws
  // reports nothing.
  reportChange();
}

// ---- Counts

int ContentMediaImpl::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 1;
}

// ---- XML

void ContentMediaImpl::xmlBody(XMLOptions& options, int indentation) const {
  // One lock spans both parts, so the body and the extra data describe the same project state.
  ProjectReadLock lock(projectMutex());
  MediaImpl::xmlBody(options, indentation);
  extraDataXML(options, indentation);
}

}  // namespace Orvanta
