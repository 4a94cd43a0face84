/*
 * Builds a test media with an arbitrary timing by borrowing the restore path. The constructor
 * starts from an empty clip, swaps in an editor that ignores its snapshot and writes the chosen
 * timing, restores once, then puts the media's own editor back. Copies share the project.
 */
#include "support/media/TestMedia.h"

#include <utility>

#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/editors/RationalStaticEditor.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta::testing {

namespace {

// A still's exact editor whose restore puts a chosen timing in place instead of the snapshot
// it is given.
class TimingPlacer : public RationalStaticEditor {
 public:
  TimingPlacer(Media const* media, TestTiming const& timing)
      : RationalStaticEditor(media, nullptr), timing_(timing) {}

  void restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange, SafeRational* scalar,
                    SafeRational* minMediaStart, SafeRational* maxMediaEnd,
                    std::shared_ptr<MediaState> const& /*state*/) override {
    *track = timing_.track;
    *mediaRange = timing_.media;
    *scalar = timing_.scalar;
    *minMediaStart = timing_.minMediaStart;
    *maxMediaEnd = timing_.maxMediaEnd;
  }

 private:
  TestTiming timing_;
};

}  // namespace

// Bases are initialised before members, so FakeClip gets its copy of project before project_ moves
// from it.
TestMedia::TestMedia(Kind kind, TestTiming const& timing, std::shared_ptr<FakeProject> project)
    : FakeClip(project, Range<OrvTime>(0, 0), 0, 0, kind), project_(std::move(project)) {
  std::unique_ptr<RationalMediaEditor> own =
      std::exchange(editors().rationalEditor, std::make_unique<TimingPlacer>(this, timing));
  {
    auto const quiet = disableNotifies();
    // The empty snapshot is only a placeholder, since TimingPlacer ignores it.
    restoreState(std::make_shared<MediaState>());
  }
  editors().rationalEditor = std::move(own);
}

// Media is a virtual base, so the most derived class must copy it itself; the initialiser FakeClip
// has for it is skipped here.
TestMedia::TestMedia(TestMedia const& other)
    : Media(other), FakeClip(other), project_(other.project_) {}

TestMedia::~TestMedia() = default;

TestMedia* TestMedia::clone() const {
  return static_cast<TestMedia*>(FakeClip::clone());
}

void TestMedia::xmlName(XMLOptions& options) const {
  options.outStream() << "TestMedia";
}

TestMedia* TestMedia::copy() const {
  return new TestMedia(*this);
}

}  // namespace Orvanta::testing
