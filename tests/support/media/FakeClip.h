#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/components/MediaImpl.h"
#include "orvanta/media/editors/MediaEditor.h"
#include "orvanta/media/editors/RationalMediaEditor.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "support/media/TestMediaEditors.h"

namespace Orvanta::testing {

// A small concrete media on the shared timing implementation, standing in for the library's
// media kinds: time-based (temporal editors) or a still (static editors with running sums of
// start trims, which its snapshots carry). It has one parameter, "opacity" (1.0 at time 0);
// parameter time is its parametric time plus the start trims of its double editor (0 unless a
// test trims through that editor). Its clone carries the edge modifications over to the
// clone's own opacity. It dispatches to nothing, shows no source and has no toc, quiz or
// attributes. It is written as "FakeClip" with the timing attributes and the shared media
// body.
//
//   auto project = std::make_shared<FakeProject>();
//   auto clip = FakeClip::create(project, Range<OrvTime>(10, 50), 0, 100);
class FakeClip : public MediaImpl {
 public:
  using Kind = TestMediaKind;

  static std::shared_ptr<FakeClip> create(std::weak_ptr<ThreadSafe const> project,
                                          Range<OrvTime> const& mediaRange = {0, 100},
                                          double minMediaStart = 0, double maxMediaEnd = 100,
                                          Kind kind = Kind::TimeBased);

  FakeClip(std::weak_ptr<ThreadSafe const> project, Range<OrvTime> const& mediaRange,
           double minMediaStart, double maxMediaEnd, Kind kind);
  ~FakeClip() override;

  std::shared_ptr<InterpolatingParam<double>> const& opacity() const { return opacity_; }
  // A still's running sums of start trims: in source time for the exact editor, in track
  // units for the double editor.
  RationalTime const& trimStartSum() const { return trimStartSum_; }
  OrvTime& orvTrimStartSum() { return orvTrimStartSum_; }

  // Made under the project's read lock.
  [[nodiscard]] FakeClip* clone() const override;

  MediaEditor const* mediaEditor() const override;
  MediaEditor* mediaEditor() override;
  RationalMediaEditor const* rationalMediaEditor() const override;

  // A still's snapshot carries its exact trim-start sum.
  std::shared_ptr<MediaState> state() const override;

  void receiveDispatcher(MediaDispatcher* dispatcher) override;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;
  std::shared_ptr<Parameter<std::string> const> toc() const override;
  std::shared_ptr<Parameter<std::string>> toc() override;
  std::shared_ptr<Parameter<std::string> const> quiz() const override;
  std::shared_ptr<Parameter<std::string>> quiz() override;
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;

  // No parameters block and no attributes block: the parameters are found by name only.
  int numParameters() const override;
  int numAttributes() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;

  void xmlName(XMLOptions& options) const override;
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 protected:
  FakeClip(FakeClip const& other);

  RationalMediaEditor* rationalMediaEditor() override;

  // A new copy of this media made by its own kind's copy constructor; `clone` completes it.
  [[nodiscard]] virtual FakeClip* copy() const;

  // The editors the media edits through.
  TestMediaEditors& editors() { return editors_; }

 private:
  Kind kind_;
  RationalTime trimStartSum_;
  OrvTime orvTrimStartSum_ = 0;
  TestMediaEditors editors_;
  std::shared_ptr<Attribute<std::string>> ident_;
  std::shared_ptr<InterpolatingParam<double>> opacity_;
};

}  // namespace Orvanta::testing
