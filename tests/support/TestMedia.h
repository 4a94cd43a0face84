/*
 * Declares a configurable media object for tests, together with the struct that sets its initial
 * timing. The constructor takes that timing, and the timing reads and previews compute from the
 * fields holding it, while edits go through the held editors, change those same fields and then
 * notify observers. Effects and edge modifications live in helper objects that the media owns. The
 * track is only referred to weakly and the time converter parent by plain pointer, so both have to
 * be managed from outside.
 */
#pragma once

#include <memory>
#include <string>

#include "orvanta/effects/DefaultEdgeModifiable.h"
#include "orvanta/effects/VectorEffectable.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/MediaEditor.h"
#include "orvanta/media/RationalMediaEditor.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/Subject.h"
#include "support/FakeProject.h"
#include "support/TestMediaEditors.h"

namespace Orvanta::testing {

// The timing a `TestMedia` starts with. Defaults: track (0, 100), media (0, 100), scalar 1,
// limits 0 and 100.
struct TestTiming {
  // A range is a start and a length, not a start and an end: a media of duration 10 placed at 25
  // has the range (25, 10).
  Range<OrvTime> track{0, 100};
  Range<SafeRational> media{SafeRational(0), SafeRational(100)};
  SafeRational scalar{1};
  // The limits are positions in the media, not lengths. With the defaults the media range starts
  // at 0 and ends at 0 + 100 = 100, so it already fills the limits exactly; a test that needs
  // spare media at either end must widen them or shorten `media`.
  SafeRational minMediaStart{0};
  SafeRational maxMediaEnd{100};
};

// A small media kind standing in for the concrete kinds: a time-based media (temporal
// editors) or a still (static editors, with running sums of start trims). Its timing reads,
// previews and edits follow the shared media timing rules: the previews and scalar searches
// compute from its fields, the edits go through its exact editor and notify once, and a still
// snapshots itself with its trim-start sum. The parameter time of any parameter is the
// parametric time plus the double editor's trim-start sum. It dispatches to nothing (it is
// none of the library's kinds), owns its effects and edge modifications, and keeps links in
// a plain list without checks. It takes no lock; it keeps its own project alive.
//
//   auto media = std::make_shared<TestMedia>(TestMedia::Kind::TimeBased, TestTiming{});
class TestMedia : public Media {
 public:
  using Kind = TestMediaKind;

  // The default project is created anew at each call, so two media made without one belong to
  // different projects. Pass the same pointer to both when a test needs them in one project.
  explicit TestMedia(Kind kind = Kind::TimeBased, TestTiming const& timing = {},
                     std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>());
  ~TestMedia() override;

  Kind kind() const { return kind_; }
  std::shared_ptr<FakeProject> const& project() const { return project_; }
  // The editors the media was made with.
  MediaEditor& editor() { return *editors_.editor; }
  // Both editor accessors dereference without a check, so `editors_` must hold both editors for as
  // long as the media is used.
  RationalMediaEditor& rationalEditor() { return *editors_.rationalEditor; }
  // A still's running sums of start trims: in source time for the exact editor, in track
  // units for the double editor.
  RationalTime const& trimStartSum() const { return trimStartSum_; }
  // Unlike `trimStartSum()`, this hands out a writable reference. Writing through it changes only
  // the double editor's sum: the exact sum keeps its value and no observer is notified.
  OrvTime& orvTrimStartSum() { return orvTrimStartSum_; }

  // ---- Media
  [[nodiscard]] TestMedia* clone() const override;
  void receiveDispatcher(MediaDispatcher* dispatcher) override;
  void receiveDispatcher(ConstMediaDispatcher* dispatcher) const override;
  // The track shares ownership of the media placed on it, so an owning pointer back would keep
  // both alive for good. Callers of `parentTrack()` must lock the result and expect null, both
  // before placement and after the track is gone.
  void setParentTrack(std::weak_ptr<Track> track) override;
  std::weak_ptr<Track const> parentTrack() const override;
  std::weak_ptr<Track> parentTrack() override;
  void joinLinkGroup(std::shared_ptr<Media> const& other) override;
  void addLink(std::shared_ptr<Media const> const& other) override;
  void removeLink(std::shared_ptr<Media const> const& other) override;
  bool isLinked(std::shared_ptr<Media const> const& other) const override;
  LinkIterator linkBegin() override;
  ConstLinkIterator linkBegin() const override;
  LinkIterator linkEnd() override;
  ConstLinkIterator linkEnd() const override;
  bool canLink(std::shared_ptr<Media const> const& other) const override;
  // The `trackRangeWith...` methods are const previews: they return the range an edit would give
  // and leave the media as it is. From (0, 100), a move by 25 previews as (25, 100), while
  // `trackRange()` still returns (0, 100).
  Range<OrvTime> trackRangeWithMove(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimStart(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimEnd(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithStretch(double scalar) const override;
  // The double accessors are conversions of exact fields. A scalar of 1/3 is rounded in `scalar()`
  // but stays exact in `rationalScalar()`, so compare exact results through the rational methods.
  Range<double> mediaRange() const override;
  double minMediaStart() const override;
  double maxMediaEnd() const override;
  Range<OrvTime> trackRange() const override;
  double scalar() const override;
  double findScalar(double scalar) const override;
  OrvTime trimEndLimit() const override;
  OrvTime trimStartLimit() const override;
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;
  bool validTrimStart(OrvTime offset) const override;
  bool validTrimEnd(OrvTime offset) const override;
  ConstEffectIterator effectBegin() const override;
  EffectIterator effectBegin() override;
  EffectIterator effectEnd() override;
  ConstEffectIterator effectEnd() const override;
  std::shared_ptr<Parameter<std::string> const> toc() const override;
  std::shared_ptr<Parameter<std::string>> toc() override;
  std::shared_ptr<Parameter<std::string> const> quiz() const override;
  std::shared_ptr<Parameter<std::string>> quiz() override;
  Range<SafeRational> rationalMediaRange() const override;
  SafeRational minRationalMediaStart() const override;
  SafeRational maxRationalMediaEnd() const override;
  Range<OrvTime> trackRangeWithRationalStretch(SafeRational const& scalar) const override;
  SafeRational findRationalScalar(SafeRational const& scalar) const override;
  std::shared_ptr<MediaState> state() const override;
  // The empty snapshot.
  std::shared_ptr<MediaState> defaultState() const override;
  // Counterpart of `state()`: take the snapshot before an edit and hand it back here to undo it.
  // Without the trim-start sum in a still's snapshot, the ranges would go back while the sum kept
  // the trimmed amount.
  void restoreState(std::shared_ptr<MediaState> const& state) override;
  void move(OrvTime offset) override;
  void trimStart(OrvTime offset) override;
  void trimEnd(OrvTime offset) override;
  void setTrackStart(OrvTime start) override;
  double stretch(double scalar) override;
  SafeRational rationalStretch(SafeRational const& scalar) override;

  // ---- SubProject, XML
  std::weak_ptr<ThreadSafe const> projectMutex() const override;
  void generateMetaDataMap() const override;
  MetaDataMap* metaDataPtr() const override;
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;
  void xmlOfParameters(XMLOptions& options, int indentation) const override;
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;
  int numAttributes() const override;

  // ---- Observable
  void attach(Observer* observer) const override;
  void attachWithoutNotifyDelay(Observer* observer) const override;
  void detach(Observer* observer) const override;
  void notify() const override;

  // ---- Parametric, Scalable
  int numParameters() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  // The using-declarations above are needed because an override declared here hides the base class
  // overloads of the same name. As an example of the mapping, a parametric time of 10 with a
  // trim-start sum of 5 gives the parameter time 15.
  RationalTime toParameterTime(ParameterPointer const& parameter,
                               SafeRational const& time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational const& time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational const& time) const override;
  SafeRational rationalScalar() const override;

  // ---- Effectable
  int addEffect(std::shared_ptr<Effect> effect) override;
  void insertEffect(std::shared_ptr<Effect> effect, int index) override;
  void swapEffectOrder(int first, int second) override;
  // Returns the index along with the effect, so that a caller can undo the removal by passing both
  // to `insertEffect()`.
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;
  std::shared_ptr<Effect const> effectAtIndex(int index) const override;
  std::shared_ptr<Effect> effectAtIndex(int index) override;
  int numEffects() const override;
  std::vector<std::shared_ptr<Effect const>> allEffects() const override;

  // ---- Temporal, Identified
  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;

  // ---- EdgeModifiable
  void setLeftEdgeModificationLength(std::string const& group, SafeRational length) override;
  void setRightEdgeModificationLength(std::string const& group, SafeRational length) override;
  SafeRational leftEdgeModificationLength(std::string const& group) const override;
  SafeRational rightEdgeModificationLength(std::string const& group) const override;
  std::vector<EdgeModification> leftEdgeModifications(std::string const& group) const override;
  std::vector<EdgeModification> rightEdgeModifications(std::string const& group) const override;
  // A span only views the stored modifications, so do not keep it across a call that adds or
  // removes some. The vector returned by `leftEdgeModifications()` is the caller's own and stays
  // valid.
  std::span<EdgeModification const> storedLeftEdgeModifications(
      std::string const& group) const override;
  std::span<EdgeModification const> storedRightEdgeModifications(
      std::string const& group) const override;
  void addLeftEdgeModification(std::string const& group,
                               EdgeModification const& modification) override;
  void addRightEdgeModification(std::string const& group,
                                EdgeModification const& modification) override;
  EdgeModification removeLeftEdgeModification(
      std::string const& group, std::shared_ptr<Parameter<double> const> parameter) override;
  EdgeModification removeRightEdgeModification(
      std::string const& group, std::shared_ptr<Parameter<double> const> parameter) override;
  std::shared_ptr<std::vector<std::string>> edgeModGroupNames() const override;

  // ---- EffectTimeConverter
  SafeRational parentTimeToEffectTime(SafeRational const& t) const override;
  SafeRational parentTimeToThisTime(SafeRational const& t) const override;
  SafeRational clippingParentTimeToThisTime(SafeRational const& t) const override;
  EffectTimeConverter* timeConverterParent() const override;
  void setTimeConverterParent(EffectTimeConverter* parent) override;

 private:
  // Private so that copies are made through `clone()`. The unique_ptr members rule out a defaulted
  // copy, so this constructor is written by hand, and a new field has to be considered there too.
  TestMedia(TestMedia const& other);

  Kind kind_;
  std::shared_ptr<FakeProject> project_;
  Range<OrvTime> track_;
  Range<SafeRational> media_;
  SafeRational scalar_;
  SafeRational minMediaStart_;
  SafeRational maxMediaEnd_;
  RationalTime trimStartSum_;
  OrvTime orvTrimStartSum_ = 0;
  // Declared after the project and the timing fields, so it is constructed when they already have
  // their values and destroyed before them. Keep that order when adding fields.
  TestMediaEditors editors_;
  Subject subject_;
  VectorEffectable effects_;
  std::unique_ptr<DefaultEdgeModifiable> edgeModifications_;
  LinkList links_;
  std::weak_ptr<Track> parentTrack_;
  // Not owned: whoever sets the parent must keep it alive, or reset this pointer, for as long as
  // the media may use it.
  EffectTimeConverter* timeConverterParent_ = nullptr;
  std::shared_ptr<Attribute<std::string>> ident_;
  // Mutable because `generateMetaDataMap()` is const.
  mutable std::unique_ptr<MetaDataMap> metaData_;
};

}  // namespace Orvanta::testing
