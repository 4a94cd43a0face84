#include "orvanta/parameters/detail/KeyFrameBase.h"

#include <ostream>
#include <utility>

namespace Orvanta::detail {

KeyFrameBase::KeyFrameBase(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
                           RationalTime leadInLength)
    : time_(time), leadInLength_(leadInLength), projectMutex_(std::move(projectMutex)) {}

KeyFrameBase::KeyFrameBase(KeyFrameBase const& other)
    : SubProject(other),
      Cloneable(other),
      time_(other.time_),
      leadInLength_(other.leadInLength_),
      projectMutex_(other.projectMutex_),
      metaData_(cloneMetaData(other.currentMetaData())) {}

KeyFrameBase::~KeyFrameBase() = default;

std::weak_ptr<ThreadSafe const> KeyFrameBase::projectMutex() const {
  return projectMutex_;
}

void KeyFrameBase::generateMetaDataMap() const {
  metaData_ = std::make_unique<MetaDataMap>();
}

SubProject::MetaDataMap* KeyFrameBase::metaDataPtr() const {
  return metaData_.get();
}

void KeyFrameBase::xmlName(XMLOptions& options) const {
  options.write("Keyframe");
}

void KeyFrameBase::xmlBody(XMLOptions& options, int indentation) const {
  metaDataXML(options, indentation);
}

}  // namespace Orvanta::detail
