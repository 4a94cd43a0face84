/*
 * Implements what keyframes of every value type share: construction, copying, the element's name
 * and body, and the check made before a parameter stores one.
 */
#include "orvanta/parameters/detail/KeyFrameBase.h"

#include <ostream>
#include <utility>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta::detail {

KeyFrameBase::KeyFrameBase(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
                           RationalTime leadInLength)
    : MetaDataOwner(std::move(projectMutex)), time_(time), leadInLength_(leadInLength) {}

// holds_ is left out and starts at 0, so a copy of a stored keyframe can itself be stored.
KeyFrameBase::KeyFrameBase(KeyFrameBase const& other)
    : MetaDataOwner(other),
      Cloneable(other),
      time_(other.time_),
      leadInLength_(other.leadInLength_) {
  copyMetaDataOf(other);
}

KeyFrameBase::~KeyFrameBase() = default;

void requireStorable(KeyFrameBase const& keyFrame, ProjectBound const& holder, RationalTime time,
                     KeyFrameBase const* replacing) {
  keyFrame.requireBoundAs(holder, "keyframe");
  // Putting a keyframe back in its own place passes; with a null replacing, a held keyframe is
  // refused.
  if (keyFrame.held() && &keyFrame != replacing) {
    throw KeyFrameException(time);
  }
}

void KeyFrameBase::xmlName(XMLOptions& options) const {
  options.writeName("Keyframe");
}

void KeyFrameBase::xmlBody(XMLOptions& options, int indentation) const {
  metaDataXML(options, indentation);
}

}  // namespace Orvanta::detail
