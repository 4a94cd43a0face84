/*
 * Presents the medias held by a mixer as one media with its own timing, effects, crops and links.
 * The mixer stores the children and the effects, and most calls about them are passed on to it;
 * the group adds the links back to itself and reports the changes. Two kinds of link exist: raw
 * pointers for time conversion, set in the constructors and when an effect is added, and cleared
 * on removal or destruction; and weak pointers to the owner, which can be set only once a shared
 * pointer owns the group. `create` and `setupSharedClone` do that second step, so a group from
 * `clone` alone is not complete.
 */
#include "orvanta/media/kinds/Group.h"

#include <array>
#include <stdexcept>

#include "orvanta/effects/edges/EdgeModifiableForwardingImpl.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/components/GroupMediaState.h"
#include "orvanta/media/components/VisualMediaUnionizer.h"
#include "orvanta/media/components/detail/LinkForwardingImpl.h"
#include "orvanta/media/components/detail/MediaOwnStateImpl.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/media/core/detail/MediaNesting.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

constexpr int kGroupParameterCount = 28;

}  // namespace

// ---- Life

Group::Group(Range<OrvTime> const& trackRange, std::weak_ptr<ThreadSafe const> const& projectMutex)
    : GroupParameters(projectMutex),
      GroupTiming(trackRange),
      EdgeModifiableForwarding(this, this),
      mixer_(GroupMixer::create(projectMutex)),
      childrensConverter_(std::make_unique<GroupChildrensTimeConverter>(this)) {
  bindProject(projectMutex);
  // The mixer gets a raw pointer to an object this group owns, which is why the destructor has to
  // take it back.
  mixer_->setTimeConverterParent(childrensConverter_.get());
}

// Members that point back to their group are built anew on `this` instead of being copied from
// `other`: the edge modification forwarding and the children's time converter. The mixer is
// copied, so the two groups do not share their list of effects.
Group::Group(Group const& other)
    : Media(other),
      AudioMedia(other),
      VisualMedia(other),
      AbstractUnifiedMedia(other),
      GroupParameters(other),
      GroupTiming(other),
      EffectIteratorsByIndex(other),
      MediaMarkers(other),
      EdgeModifiableForwarding(this, this),
      LinkForwarding(other),
      MediaOwnState(other),
      ObservableForwarding(other),
      mixer_(other.mixer_->sharedCopy()),
      childrensConverter_(std::make_unique<GroupChildrensTimeConverter>(this)) {
  // The effects of the copied mixer must convert time through this group; through `other` they
  // would follow the wrong timing and could outlive it.
  for (int i = 0, count = mixer_->numEffects(); i < count; ++i) {
    mixer_->effectAtIndex(i)->setEffectTimeConverter(this);
  }
  mixer_->setTimeConverterParent(childrensConverter_.get());
}

std::shared_ptr<Group> Group::create(Range<OrvTime> const& trackRange,
                                     std::weak_ptr<ThreadSafe const> const& projectMutex) {
  // Checked before anything is built, so a refused range makes neither a group nor a mixer.
  detail::requireMediaRange(trackRange);
  std::shared_ptr<Group> group(new Group(trackRange, projectMutex));
  // Not possible in the constructor, where no shared pointer owns the group yet.
  group->mixer_->setParentGroup(group);
  return group;
}

Group::~Group() {
  // Raw members only: a destructor never locks. A mixer that outlives the group must not
  // convert time through its converter any more, nor its effects through the group. (Its
  // parameters let go of it in `GroupParameters`.)
  if (mixer_->timeConverterParent() == childrensConverter_.get()) {
    // Taken back only while it is still this group's converter; a mixer that has been given
    // another one since keeps it.
    mixer_->setTimeConverterParent(nullptr);
  }
  for (auto effect = mixer_->effectBegin(), end = mixer_->effectEnd(); effect != end; ++effect) {
    if ((*effect)->effectTimeConverter() == static_cast<EffectTimeConverter const*>(this)) {
      (*effect)->setEffectTimeConverter(nullptr);
    }
  }
}

std::shared_ptr<MTVector<std::shared_ptr<Media const>>> Group::allMedias() const {
  return std::as_const(*mixer_).allMedias();
}

Group* Group::clone() const {
  // Held through the whole copy, so that children, effects and parameters are copied from one
  // state. The parent links of the copy are left to `setupSharedClone`.
  ProjectReadLock lock(projectMutex());
  return new Group(*this);
}

void Group::setupSharedClone(std::shared_ptr<Media> const& clone) const {
  DecoratedCloneable<Media>::setupSharedClone(clone);
  std::shared_ptr<Group> const group = std::dynamic_pointer_cast<Group>(clone);
  // The copy constructor had no shared owner to point to, so the mixer and then each effect learn
  // here which group they belong to.
  group->mixer_->setParentGroup(group);
  std::weak_ptr<Effectable> const parent = std::shared_ptr<Effectable>(group);
  for (int i = 0; i < group->numEffects(); ++i) {
    group->effectAtIndex(i)->setParentEffectable(parent);
  }
}

bool Group::holdsMedia() const {
  // This answer lets `anyGroupWithin` look inside; a media that answers false is passed over there
  // without a further test.
  return true;
}

bool Group::anyMediaInside(FunctionRef<bool(Media const&)> visit) const {
  return mixer_->anyMedia(visit);
}

// ---- Links

bool Group::canLink(std::shared_ptr<Media const> const& other) const {
  return MediaUtil::canLink(shared_from_this(), other);
}

// ---- Timing

bool Group::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  return mixer_->hasInstanceOf(source);
}

std::shared_ptr<MediaState> Group::state() const {
  return std::make_shared<GroupMediaState>(this, trimStartAmount());
}

// ---- Effects

int Group::addEffect(std::shared_ptr<Effect> effect) {
  // Taken first: `shared_from_this` throws for an unowned group, and at this point neither the
  // mixer nor the effect has been touched.
  std::weak_ptr<Effectable> const self = std::shared_ptr<Effectable>(shared_from_this());
  // Stored first, so that a refused effect is left as it was.
  int const index = mixer_->addEffect(effect);
  effect->setEffectTimeConverter(this);
  effect->setParentEffectable(self);
  // Reported last, when the effect is stored and both its links are set.
  reportChange();
  return index;
}

void Group::insertEffect(std::shared_ptr<Effect> effect, int index) {
  std::weak_ptr<Effectable> const self = std::shared_ptr<Effectable>(shared_from_this());
  // The same order as in `addEffect`: an index the mixer refuses by throwing leaves the effect
  // without links to this group.
  mixer_->insertEffect(effect, index);
  effect->setEffectTimeConverter(this);
  effect->setParentEffectable(self);
  reportChange();
}

void Group::swapEffectOrder(int first, int second) {
  mixer_->swapEffectOrder(first, second);
  reportChange();
}

std::pair<std::shared_ptr<Effect>, int> Group::removeEffect(int index) {
  std::pair<std::shared_ptr<Effect>, int> removed = mixer_->removeEffect(index);
  // The caller now holds the effect and may keep it longer than the group. The destructor clears
  // only effects still in the mixer, so the raw pointer to this group has to go here.
  removed.first->setEffectTimeConverter(nullptr);
  reportChange();
  return removed;
}

std::pair<std::shared_ptr<Effect>, int> Group::removeEffect(std::shared_ptr<Effect const> effect) {
  std::pair<std::shared_ptr<Effect>, int> removed = mixer_->removeEffect(std::move(effect));
  removed.first->setEffectTimeConverter(nullptr);
  reportChange();
  return removed;
}

std::shared_ptr<Effect const> Group::effectAtIndex(int index) const {
  return std::as_const(*mixer_).effectAtIndex(index);
}

std::shared_ptr<Effect> Group::effectAtIndex(int index) {
  return mixer_->effectAtIndex(index);
}

int Group::numEffects() const {
  return mixer_->numEffects();
}

std::vector<std::shared_ptr<Effect const>> Group::allEffects() const {
  return mixer_->allEffects();
}

// ---- Parameters

double Group::doubleParametricTransform(ParameterPointer const& parameter, double value,
                                        SafeRational time) const {
  return MediaUtil::edgeModifiedValue(*this, parameter, value, time);
}

int Group::numParameters() const {
  // A constant, so the count is answered without building the parameter vector.
  return kGroupParameterCount;
}

std::unique_ptr<Parametric::ParameterVector> Group::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  Transformer::addTransformerParametersToParameters(&forwardedTransformer(), parameters.get());
  addVectorParamToParameters(storedSourceCrop(), parameters.get());
  addVectorParamToParameters(storedGeometryCrop(), parameters.get());
  parameters->push_back(storedOpacity());
  parameters->push_back(storedVolume());
  addTocAndQuiz(parameters.get());
  // The captions come last in this list, while `xmlOfParameters` writes them before the volume;
  // the two orders are independent.
  parameters->push_back(captions());
  return parameters;
}

// ---- Transformer

void Group::genXMLForTransformer(XMLOptions& /*options*/, int /*indentation*/) const {}

// ---- Visual geometry

Rect<double> Group::cropRect(SafeRational time, TransformMatrix const& matrix, bool centred) const {
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<GroupMixer::MediaVector const> const medias = mixer_->allMedias();
  // The bounding box takes a global time, which it carries into each media's own time.
  Rect<double> const box =
      VisualMediaUnionizer::unionize(matrix, fromParametricToGlobalTime(time), *medias);
  std::array<double, kCropDimensions> c{};
  for (int i = 0; i < kCropDimensions; ++i) {
    // The crops are the group's own parameters and are read at its parametric time, unlike the box
    // above, which needs the global one.
    c[static_cast<std::size_t>(i)] =
        parameterValueAtTime<double>(storedGeometryCrop()->at(i), time);
  }
  double const width = box.width();
  double const height = box.height();
  // Only the size of the box counts, not its position. For a box of 200 by 100 and crops 10, 5,
  // 20, 15 the result is 170 wide and 80 high; its corner is at (10, 15), or at (-90, -35) when
  // centred, where the origin is the middle of the box. Crops 0 and 2 thus cut the width, 1 and 3
  // the height. Crops larger than the box give a negative size, which is not clamped.
  double const x = centred ? c[0] - width * 0.5 : c[0];
  double const y = centred ? c[3] - height * 0.5 : c[3];
  return Rect<double>(x, y, width - c[0] - c[2], height - c[1] - c[3]);
}

Rect<double> Group::sourceCropRectAtTime(OrvTime /*time*/) const {
  throw std::runtime_error("deprecated call sourceCropRectAtTime on Group");
}

Rect<double> Group::sourceCropRectAtTime(OrvTime time, TransformMatrix const& /*matrix*/) const {
  // The caller's matrix is left out: the children are measured with a default-constructed one, and
  // the corner is not centred.
  return cropRect(SafeRational(time), TransformMatrix(), false);
}

Rect<double> Group::geometryCropRectAtTime(SafeRational /*time*/) const {
  // Without a matrix the crops are not consulted and the rectangle is empty at every time; the
  // overload below computes the cropped one.
  return Rect<double>(0.0, 0.0, 0.0, 0.0);
}

Rect<double> Group::geometryCropRectAtTime(SafeRational time, TransformMatrix const& matrix) const {
  return cropRect(time, matrix, true);
}

// ---- Observable

void Group::reportChange() const {
  // `weak_from_this` gives an empty pointer for an unowned group where `shared_from_this` would
  // throw, so a change can be reported before the group has an owner.
  ObservableForwarding::reportChange(weak_from_this());
}

void Group::timingChanged() const {
  reportChange();
}

// ---- XML

void Group::xmlName(XMLOptions& options) const {
  options.writeName("Group");
}

void Group::xmlAttributes(XMLOptions& options) const {
  // One lock for all the attributes, so that the track range, the scalar and the media range
  // written belong together.
  ProjectReadLock lock(projectMutex());
  // The doubles and floats in the stream's own format, not the writer's full precision.
  options.attribute("start", storedTrackRange().start);
  options.attribute("duration", storedTrackRange().duration);
  options.attribute("scalar", storedScalar(), XmlNumber::stream);
  options.attribute("mediaStart", storedMediaRange().start, XmlNumber::stream);
  options.attribute("mediaDuration", storedMediaRange().duration, XmlNumber::stream);
  options.attribute("baseWidthAttr", baseWidth().value(), XmlNumber::stream);
  options.attribute("baseHeightAttr", baseHeight().value(), XmlNumber::stream);
  options.writeSpacer();
}

void Group::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  parametersXML(options, indentation);
  // Called on the transformer itself, because the group's own `genXMLForTransformer` writes
  // nothing.
  forwardedTransformer().genXMLForTransformer(options, indentation);
  mixer_->writeXML(options, indentation);
  linksXML(options, indentation);
  metaDataXML(options, indentation);
  extraDataXML(options, indentation);
}

void Group::xmlOfParameters(XMLOptions& options, int indentation) const {
  storedSourceCrop()->toXML(options, indentation, "name=\"sourceCrop\"");
  storedGeometryCrop()->toXML(options, indentation, "name=\"geometryCrop\"");
  storedOpacity()->toXML(options, indentation, "name=\"opacity\"");
  // This parameter may be absent, and then no element is written for it; the stored ones around it
  // are written without a test.
  if (std::shared_ptr<LeftParameter<CaptionData> const> const captions = madeCaptions()) {
    captions->toXML(options, indentation, "name=\"captions\"");
  }
  storedVolume()->toXML(options, indentation, "name=\"volume\"");
  xmlOfTocAndQuiz(options, indentation);
}

// The bodies of these templates come from the `Impl` headers included above; instantiating them
// here gives other users of `Group` the definitions to link to.
template class EdgeModifiableForwarding<Group, EdgeModifiableReads::kLengthsAndLists>;

template class LinkForwarding<Group, LinkRules::kQuiet>;
template class MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>;

}  // namespace Orvanta

namespace Orvanta::detail {

// Searches depth first and stops at the first group that passes: a group is tested before its
// contents, and `media` itself counts. The cheap virtual call comes before the cast, so plain
// clips cost little. A media that holds others without being a `Group` is not tested, but its
// parts are still searched.
bool anyGroupWithin(Media const& media, FunctionRef<bool(Group const&)> test) {
  if (!media.holdsMedia()) {
    return false;
  }
  auto const* const group = dynamic_cast<Group const*>(&media);
  if (group != nullptr && test(*group)) {
    return true;
  }
  return media.anyMediaInside([&](Media const& part) { return anyGroupWithin(part, test); });
}

void refuseDeepNesting(int above, Media const& media) {
  // The sum may equal the limit. Were the limit 10, a nesting of 3 under 7 levels would pass and
  // under 8 would throw. It has to be called before `media` is put in place, since it only refuses
  // and undoes nothing.
  if (above + nestingWithin(media) > kMaxGroupNesting) {
    throw OrvantaException("groups nested too deeply");
  }
}

}  // namespace Orvanta::detail
