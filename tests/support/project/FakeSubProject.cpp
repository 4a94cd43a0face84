#include "support/project/FakeSubProject.h"

#include <utility>

#include "orvanta/model/XMLOptions.h"

namespace Orvanta::testing {

FakeSubProject::FakeSubProject(std::weak_ptr<ThreadSafe const> project, Providers providers)
    : SubProject(std::move(project)), providers_(providers) {}

FakeSubProject::FakeSubProject(FakeSubProject const& other)
    : SubProject(other),
      providers_(other.providers_),
      metaData_(cloneMetaData(other.currentMetaData())),
      extraData_(cloneExtraDataProviders(other.extraData_.get())) {}

int FakeSubProject::metaDataMapsMade() const {
  return metaDataMapsMade_;
}

void FakeSubProject::generateMetaDataMap() const {
  metaData_ = std::make_unique<MetaDataMap>();
  ++metaDataMapsMade_;
}

SubProject::MetaDataMap* FakeSubProject::metaDataPtr() const {
  return metaData_.get();
}

void FakeSubProject::generateExtraDataProvidersList() {
  if (providers_ == Providers::Kept) {
    extraData_ = std::make_unique<ExtraDataProviderList>();
  }
}

SubProject::ExtraDataProviderList* FakeSubProject::extraDataPtr() const {
  return extraData_.get();
}

void FakeSubProject::xmlName(XMLOptions& options) const {
  options << "Thing";
}

void FakeSubProject::xmlAttributes(XMLOptions&) const {}

void FakeSubProject::xmlBody(XMLOptions& options, int indentation) const {
  metaDataXML(options, indentation);
  extraDataXML(options, indentation);
}

}  // namespace Orvanta::testing
