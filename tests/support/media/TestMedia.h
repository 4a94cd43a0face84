#pragma once

#include <memory>

#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"

namespace Orvanta::testing {

// The timing a `TestMedia` starts with. Defaults: track (0, 100), media (0, 100), scalar 1,
// limits 0 and 100.
struct TestTiming {
  Range<OrvTime> track{0, 100};
  Range<SafeRational> media{SafeRational(0), SafeRational(100)};
  SafeRational scalar{1};
  SafeRational minMediaStart{0};
  SafeRational maxMediaEnd{100};
};

// A `FakeClip` that starts at any timing, consistent or not (put in place unchanged, as a
// still restores a snapshot, and without a report), and that keeps its own project alive:
// the media the tests of the editors and snapshots work on. It is written as "TestMedia".
//
//   TestMedia media(TestMedia::Kind::TimeBased, TestTiming{});
class TestMedia : public FakeClip {
 public:
  explicit TestMedia(Kind kind = Kind::TimeBased, TestTiming const& timing = {},
                     std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>());
  ~TestMedia() override;

  std::shared_ptr<FakeProject> const& project() const { return project_; }

  [[nodiscard]] TestMedia* clone() const override;

  void xmlName(XMLOptions& options) const override;

 protected:
  TestMedia(TestMedia const& other);

  [[nodiscard]] TestMedia* copy() const override;

 private:
  std::shared_ptr<FakeProject> project_;
};

}  // namespace Orvanta::testing
