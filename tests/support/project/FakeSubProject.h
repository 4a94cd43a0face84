#pragma once

#include <atomic>
#include <memory>

#include "orvanta/model/SubProject.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// A model object in miniature: a `SubProject` that keeps a metadata map and, unless made
// without one, an extra-data provider list. It writes itself as a "Thing" element whose body
// is its metadata block followed by its extra-data block:
//
//   auto project = std::make_shared<FakeProject>();
//   FakeSubProject thing(project);
//   thing.addMetaData("title", "A");
//
// Its copy clones the metadata and the providers, as every model object's copy does.
class FakeSubProject : public SubProject {
 public:
  enum class Providers { Kept, None };

  explicit FakeSubProject(std::weak_ptr<ThreadSafe const> project,
                          Providers providers = Providers::Kept);
  FakeSubProject(FakeSubProject const& other);

  // How often the metadata map was created.
  int metaDataMapsMade() const;

  void generateMetaDataMap() const override;
  MetaDataMap* metaDataPtr() const override;
  void generateExtraDataProvidersList() override;
  ExtraDataProviderList* extraDataPtr() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  Providers providers_;
  mutable std::unique_ptr<MetaDataMap> metaData_;
  std::unique_ptr<ExtraDataProviderList> extraData_;
  mutable std::atomic<int> metaDataMapsMade_{0};
};

}  // namespace Orvanta::testing
