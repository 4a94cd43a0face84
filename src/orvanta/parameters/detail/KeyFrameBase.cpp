#include "orvanta/parameters/detail/KeyFrameBase.h"

#include <ostream>
#include <utility>

namespace Orvanta::detail {

KeyFrameBase::KeyFrameBase(std::weak_ptr<ThreadSafe const> projectMutex, RationalTime time,
                           RationalTime leadInLength)
    : SubProject(std::move(projectMutex)), time_(time), leadInLength_(leadInLength) {}

KeyFrameBase::KeyFrameBase(KeyFrameBase const& other)
    : SubProject(other),
      Cloneable(other),
      time_(other.time_),
      leadInLength_(other.leadInLength_),
      metaData_(cloneMetaData(other.currentMetaData())) {}

KeyFrameBase::~KeyFrameBase() = default;

void KeyFrameBase::generateMetaDataMap() const {
  metaData_ = std::make_unique<MetaDataMap>();
}

SubProject::MetaDataMap* KeyFrameBase::metaDataPtr() const {
  return metaData_.get();
}

void KeyFrameBase::xmlName(XMLOptions& options) const {
  options.writeName("Keyframe");
}

void KeyFrameBase::xmlBody(XMLOptions& options, int indentation) const {
  metaDataXML(options, indentation);
}

}  // namespace Orvanta::detail
