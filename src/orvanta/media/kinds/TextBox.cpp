/*
 * Implements a media whose text is a keyframed parameter and whose width and height are attributes
 * holding one value for its whole duration. Copies clone all three, so editing one box leaves the
 * other as it was. The counts, the parameter list and the XML output each extend what `ImageMedia`
 * provides, so a new member has to be added to each of them that applies.
 */
#include "orvanta/media/kinds/TextBox.h"

#include <ostream>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

TextBox::TextBox(std::string const& text, OrvTime duration, float width, float height,
                 std::weak_ptr<ThreadSafe const> projectMutex)
    : ImageMedia(0, duration, 0, 1, projectMutex),
      text_(std::make_shared<LeftParameter<std::string>>(projectMutex, "text", nullptr)),
      width_(std::make_shared<Attribute<float>>(width, projectMutex)),
      height_(std::make_shared<Attribute<float>>(height, projectMutex)) {
  // The parameter is made without the string, which enters only here, as a keyframe at time 0;
  // without this step the constructor's `text` would be lost.
  text_->setKeyFrame(RationalTime(0), text, RationalTime(0));
}

TextBox::TextBox(TextBox const& other)
    : Media(other),
      ImageMedia(other),
      text_(other.text_->clone()),
      width_(other.width_->clone()),
      height_(other.height_->clone()) {}

TextBox::~TextBox() = default;

TextBox* TextBox::clone() const {
  return cloneCarryingEdgeModifications([this] { return new TextBox(*this); });
}

std::shared_ptr<LeftParameter<std::string> const> TextBox::text() const {
  ProjectReadLock lock(projectMutex());
  return text_;
}

// Unlike the const overload, this takes no lock. It hands out the live parameter, so edits made
// through it change this media.
std::shared_ptr<LeftParameter<std::string>> TextBox::text() {
  return text_;
}

std::shared_ptr<Attribute<float> const> TextBox::widthAttr() const {
  ProjectReadLock lock(projectMutex());
  return width_;
}

std::shared_ptr<Attribute<float>> TextBox::widthAttr() {
  return width_;
}

std::shared_ptr<Attribute<float> const> TextBox::heightAttr() const {
  ProjectReadLock lock(projectMutex());
  return height_;
}

std::shared_ptr<Attribute<float>> TextBox::heightAttr() {
  return height_;
}

// The time is ignored because the width has no keyframes: times 0 and 10 give the same answer.
float TextBox::width(SafeRational /*time*/) const {
  ProjectReadLock lock(projectMutex());
  return width_->value();
}

float TextBox::height(SafeRational /*time*/) const {
  ProjectReadLock lock(projectMutex());
  return height_->value();
}

Range<double> TextBox::visualMediaRange() const {
  return mediaRange();
}

int TextBox::numParameters() const {
  ProjectReadLock lock(projectMutex());
  // The extra one is `text_`, which `parameterVector` adds to the visual parameters; the two
  // methods must stay in step.
  return ImageMedia::numParameters() + 1;
}

int TextBox::numAttributes() const {
  ProjectReadLock lock(projectMutex());
  // Counts `width_` and `height_` on top of the inherited attributes.
  return ImageMedia::numAttributes() + 2;
}

std::unique_ptr<Parametric::ParameterVector> TextBox::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  // Pushed first, so the text comes ahead of the visual parameters; swapping these two steps would
  // change the position of each entry.
  parameters->push_back(text_);
  addVisualParameters(parameters.get());
  return parameters;
}

void TextBox::xmlName(XMLOptions& options) const {
  options.writeName("TextBox");
}

void TextBox::xmlAttributes(XMLOptions& options) const {
  ProjectReadLock lock(projectMutex());
  // Read once, so that the start and the duration written below belong to the same range.
  Range<OrvTime> const range = trackRange();
  // The size and the sum in the stream's own format, not the writer's full precision.
  options.attribute("start", range.start);
  options.attribute("duration", range.duration);
  options.attribute("width", width_->value(), XmlNumber::stream);
  options.attribute("height", height_->value(), XmlNumber::stream);
  // The exact rational sum is written as a decimal, so 1/2 becomes 0.5, while 1/3 can only be
  // approximated.
  options.attribute("trimStartSum", RationalUtil::toDouble(trimStartSum().asRational()),
                    XmlNumber::stream);
}

void TextBox::xmlOfParameters(XMLOptions& options, int indentation) const {
  ImageMedia::xmlOfParameters(options, indentation);
  // In the XML the text follows the parameters written by `ImageMedia`, although it leads in
  // `parameterVector`; the toc and quiz come last.
  text_->toXML(options, indentation, "name=\"text\"");
  xmlOfTocAndQuiz(options, indentation);
}

}  // namespace Orvanta
