#pragma once

#include <memory>

#include "orvanta/model/ThreadSafe.h"
#include "support/media/FakeClip.h"

namespace Orvanta::testing {

// A clip of duration 10 that shows the source at one address and no other: what shows a
// source is only compared by address.
//
//   int const tag = 0;
//   auto const clip = std::make_shared<SourcedClip>(project, sourceAt(tag).get());
class SourcedClip : public FakeClip {
 public:
  SourcedClip(std::weak_ptr<ThreadSafe const> project, Source const* shown);

  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;

 private:
  Source const* shown_;
};

}  // namespace Orvanta::testing
