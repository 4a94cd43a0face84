/*
 * Builds a media that carries one text with its position in a keyframed parameter and leaves
 * timing and editing to its base classes. The constructor fixes the bounds of the media range from
 * the trim flag and then stores the text as a keyframe; the caption getters, the parameter list
 * and the XML all read that one parameter. A clone gets a parameter object of its own, so a change
 * of text in one caption does not reach the other.
 */
#include "orvanta/media/kinds/Caption.h"

#include <limits>

#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

namespace {

// The bounds of a caption's media range: unlimited (beyond every 64-bit time, which the media
// holds at the smallest and the largest one), or the length it was made with.
double lowestMediaStart(bool allowTrimOut) {
  // The negated maximum, because `min()` of a double is the smallest positive value, not the
  // lowest one.
  return allowTrimOut ? -std::numeric_limits<double>::max() : 0.0;
}

double highestMediaEnd(OrvTime length, bool allowTrimOut) {
  return allowTrimOut ? std::numeric_limits<double>::max() : static_cast<double>(length);
}

}  // namespace

std::shared_ptr<Caption> Caption::create(std::string const& text, CaptionData::Position position,
                                         OrvTime length,
                                         std::weak_ptr<ThreadSafe const> const& projectMutex,
                                         bool allowTrimOut) {
  // The constructor is private, out of reach of `std::make_shared`, so the object is made here and
  // owned at once.
  return std::shared_ptr<Caption>(new Caption(text, position, length, projectMutex, allowTrimOut));
}

Caption::Caption(std::string const& text, CaptionData::Position position, OrvTime length,
                 std::weak_ptr<ThreadSafe const> const& projectMutex, bool allowTrimOut)
    : MediaImpl(Range<OrvTime>(0, length), lowestMediaStart(allowTrimOut),
                highestMediaEnd(length, allowTrimOut), projectMutex),
      TemporalEditors(this),
      captionData_(
          std::make_shared<LeftParameter<CaptionData>>(projectMutex, "captionData", nullptr)),
      allowTrimOut_(allowTrimOut) {
  // This keyframe is what makes `hasCaptions` true for a new caption, even one with an empty text.
  captionData_->setKeyFrame(RationalTime(0), CaptionData(text, position), RationalTime(0));
}

// `Media` is a virtual base, so the most derived class must copy it itself; left out, it would be
// default-constructed. The editors are built on `this` so that they act on the copy, not on
// `other`.
Caption::Caption(Caption const& other)
    : Media(other),
      MediaImpl(other),
      CaptionableMedia(other),
      MediaMarkers(other),
      TemporalEditors(this),
      captionData_(sharedClone(*other.captionData_)),
      allowTrimOut_(other.allowTrimOut_) {}

Caption::~Caption() = default;

Caption* Caption::clone() const {
  return cloneCarryingEdgeModifications([this] { return new Caption(*this); });
}

// ---- Captions

std::shared_ptr<LeftParameter<CaptionData> const> Caption::captions() const {
  ProjectReadLock lock(projectMutex());
  return captionData_;
}

std::shared_ptr<LeftParameter<CaptionData>> Caption::captions() {
  return captionData_;
}

bool Caption::hasCaptions() const {
  // In a const member this picks the const `captions`, the overload that takes the read lock.
  return captions()->numKeyFrames() > 0;
}

// ---- Parameters

int Caption::numParameters() const {
  return 2;
}

std::unique_ptr<Parametric::ParameterVector> Caption::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  // The member is read directly: the vector made above already holds the read lock.
  parameters->push_back(captionData_);
  addTocAndQuiz(parameters.get());
  return parameters;
}

int Caption::numAttributes() const {
  return 4;
}

// ---- XML

void Caption::xmlName(XMLOptions& options) const {
  options.writeName("Caption");
}

void Caption::xmlAttributes(XMLOptions& options) const {
  MediaImpl::xmlAttributes(options);
  options.attribute("maxMediaDuration", maxMediaEnd(), XmlNumber::stream);
  options.writeSpacer();
  options.attribute("allowTrimOut", allowTrimOut_);
  options.writeSpacer();
}

void Caption::xmlOfParameters(XMLOptions& options, int indentation) const {
  captions()->toXML(options, indentation, "name=\"captionData\"");
  xmlOfEveryTocAndQuiz(options, indentation);
}

}  // namespace Orvanta
