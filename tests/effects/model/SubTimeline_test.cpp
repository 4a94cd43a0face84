/*
 * Tests how a timeline object writes its shared XML tail, using a minimal subclass that supplies
 * the content. Writing a Piece reaches its xmlBody, which hands over to the inherited contentXML;
 * that in turn calls back into the Piece for its parameters and attributes and writes the blocks
 * in a fixed order. A block with nothing to show is left out, and an object with no blocks at all
 * closes itself. The expected strings are exact, so spacing, indentation and the running ids are
 * part of what is checked.
 */
#include "orvanta/effects/model/SubTimeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/effects/model/VectorEffectable.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::writeXml;

// A timeline object written as "Piece" whose body is the shared tail: its parameters (each
// written with its name), its effects, its ident attribute, its metadata.
class Piece : public SubTimeline {
 public:
  explicit Piece(std::weak_ptr<ThreadSafe const> project)
      : SubTimeline(project), ident_(std::make_shared<Attribute<std::string>>("piece", project)) {}

  void addParameter(std::shared_ptr<ParameterInterface const> parameter) {
    parameters_.push_back(std::move(parameter));
  }
  // Overrides the count alone and leaves ident_ in place. Setting 0 is how a test gets rid of the
  // attributes block, since a Piece counts one attribute by default.
  void setNumAttributes(int count) { numAttributes_ = count; }

  // The map is made on demand, and metaDataPtr answers null until then. It is mutable because this
  // function is const. A second call would replace the map and lose its entries.
  void generateMetaDataMap() const override { metaData_ = std::make_unique<MetaDataMap>(); }
  MetaDataMap* metaDataPtr() const override { return metaData_.get(); }

  void xmlName(XMLOptions& options) const override { options.outStream() << "Piece"; }
  void xmlAttributes(XMLOptions& /*options*/) const override {}
  void xmlBody(XMLOptions& options, int indentation) const override {
    contentXML(options, indentation);
  }
  // Each parameter writes itself, and its name is passed in as extra attribute text, which ends up
  // after the id: id="2"  name="level".
  void xmlOfParameters(XMLOptions& options, int indentation) const override {
    for (auto const& parameter : parameters_) {
      parameter->toXML(options, indentation, "name=\"" + parameter->name() + "\"");
    }
  }
  void xmlOfAttributes(XMLOptions& options, int indentation) const override {
    ident_->toXML(options, indentation, "name=\"ident\"");
  }

  void attach(Observer* observer) const override { subject_.attach(observer); }
  void attachWithoutNotifyDelay(Observer* observer) const override {
    subject_.attachWithoutNotifyDelay(observer);
  }
  void detach(Observer* observer) const override { subject_.detach(observer); }
  void notify() const override { subject_.notify(); }

  int numParameters() const override { return static_cast<int>(parameters_.size()); }
  // Returns a new vector that the caller owns, tied to the project's mutex. Adding to it or
  // removing from it leaves parameters_ alone, but the parameters it points to are shared.
  std::unique_ptr<ParameterVector> parameterVector() const override {
    auto vector = std::make_unique<ParameterVector>(projectMutex());
    vector->assign(parameters_.begin(), parameters_.end());
    return vector;
  }
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  // Parameter time equals the object's own time here, whichever parameter is asked about. The
  // using lines above are needed because declaring these overrides would otherwise hide the
  // inherited overloads of the same names.
  RationalTime toParameterTime(ParameterPointer const& /*parameter*/,
                               SafeRational time) const override {
    return RationalTime(time);
  }
  SafeRational fromParameterTime(ParameterPointer const& /*parameter*/,
                                 RationalTime time) const override {
    return time.asRational();
  }
  SafeRational fromGlobalToParametricTime(SafeRational time) const override { return time; }
  // Hands the time back as it is, without limiting it to the span from 0 to 10 given below.
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override { return time; }
  // A scale of 1 fits the conversions above, which change neither offset nor speed.
  SafeRational rationalScalar() const override { return SafeRational(1); }

  // The effect functions pass straight to the plain list. They do not touch subject_, so editing
  // effects on a Piece notifies nobody by itself.
  int addEffect(std::shared_ptr<Effect> effect) override { return effects_.addEffect(effect); }
  void insertEffect(std::shared_ptr<Effect> effect, int index) override {
    effects_.insertEffect(effect, index);
  }
  void swapEffectOrder(int first, int second) override { effects_.swapEffectOrder(first, second); }
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) override {
    return effects_.removeEffect(index);
  }
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override {
    return effects_.removeEffect(effect);
  }
  std::shared_ptr<Effect const> effectAtIndex(int index) const override {
    return effects_.effectAtIndex(index);
  }
  std::shared_ptr<Effect> effectAtIndex(int index) override {
    return effects_.effectAtIndex(index);
  }
  int numEffects() const override { return effects_.numEffects(); }
  std::vector<std::shared_ptr<Effect const>> allEffects() const override {
    return effects_.allEffects();
  }

  // The optional keeps "not set" apart from a count of 0: unset asks the base class, which answers
  // 1, while a stored 0 is returned as 0.
  int numAttributes() const override {
    return numAttributes_ ? *numAttributes_ : SubTimeline::numAttributes();
  }

  OrvTime startTime() const override { return 0; }
  OrvTime endTime() const override { return 10; }
  OrvTime duration() const override { return 10; }

  std::shared_ptr<Attribute<std::string> const> identAttribute() const override { return ident_; }
  std::shared_ptr<Attribute<std::string>> identAttribute() override { return ident_; }

 private:
  std::shared_ptr<Attribute<std::string>> ident_;
  mutable std::unique_ptr<MetaDataMap> metaData_;
  std::vector<std::shared_ptr<ParameterInterface const>> parameters_;
  VectorEffectable effects_;
  // Empty until setNumAttributes is called, and there is no way back to empty afterwards.
  std::optional<int> numAttributes_;
  Subject subject_;
};

class SubTimelineTest : public ::testing::Test {
 protected:
  // Must come before the piece, whose initializer reads it.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  Piece piece{project};
};

TEST_F(SubTimelineTest, AnObjectWithoutContentClosesItself) {
  EXPECT_EQ(piece.numAttributes(), 1);
  // Without this the ident attribute would count as content and the object would be written with
  // an opening and a closing tag.
  piece.setNumAttributes(0);
  EXPECT_EQ(writeXml(piece), "<Piece id=\"1\"  />\n");
}

TEST_F(SubTimelineTest, AnEffectAloneWritesOnlyTheEffectsBlock) {
  piece.setNumAttributes(0);
  auto const effect = std::make_shared<testing::FakeEffect>("Glow", project);
  // The range is written as fractions, so 0 and 5 become (0/1,5/1). Effects whose range is not
  // set, as in the next test, are written without that attribute.
  effect->setParameterRange({RationalTime(0), RationalTime(5)});
  piece.addEffect(effect);
  // The effect writes its Parameters block even when it is empty, whereas the Piece around it
  // leaves its own empty blocks out.
  EXPECT_EQ(writeXml(piece),
            "<Piece id=\"1\"  >\n"
            " <Effects>\n"
            "  <Effect id=\"2\" range=\"(0/1,5/1)\"  >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </Effect>\n"
            " </Effects>\n"
            "</Piece>\n");
}

TEST_F(SubTimelineTest, BlocksComeInTheirFixedOrder) {
  piece.addParameter(std::make_shared<LeftParameter<int>>(project, "level", nullptr));
  piece.addParameter(std::make_shared<LeftParameter<std::string>>(project, "caption", nullptr));
  piece.addEffect(std::make_shared<testing::FakeEffect>("Glow", project));
  piece.addEffect(std::make_shared<testing::FakeEffect>("Tint", project));
  piece.addMetaData("note", std::string("n"));
  // Ids are given out in writing order across the kinds of object: 1 for the piece, 2 and 3 for
  // the parameters, 4 and 5 for the effects, 6 for the attribute. Changing the order of the blocks
  // would therefore change the ids too. Metadata entries take no id.
  EXPECT_EQ(writeXml(piece),
            "<Piece id=\"1\"  >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"level\"/>\n"
            "  <Parameter id=\"3\"  name=\"caption\"/>\n"
            " </Parameters>\n"
            " <Effects>\n"
            "  <Effect id=\"4\"  >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </Effect>\n"
            "  <Effect id=\"5\"  >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </Effect>\n"
            " </Effects>\n"
            " <Attributes>\n"
            "  <Attribute id=\"6\" value=\"piece\" name=\"ident\"/>\n"
            " </Attributes>\n"
            " <MetaData>\n"
            "  <entry key=\"note\" val=\"n\"/>\n"
            " </MetaData>\n"
            "</Piece>\n");

  // Each block stands alone when the others are empty.
  Piece attributesOnly(project);
  // A separate write counts from 1 again, so the attribute that had id 6 above has id 2 here.
  EXPECT_EQ(writeXml(attributesOnly),
            "<Piece id=\"1\"  >\n"
            " <Attributes>\n"
            "  <Attribute id=\"2\" value=\"piece\" name=\"ident\"/>\n"
            " </Attributes>\n"
            "</Piece>\n");
  Piece parametersOnly(project);
  parametersOnly.setNumAttributes(0);
  parametersOnly.addParameter(std::make_shared<LeftParameter<int>>(project, "level", nullptr));
  std::ostringstream out;
  {
    // The options write into the stream, so they sit in an inner scope and are gone before the
    // text is read.
    XMLOptions options(out);
    // Calls the block writer directly with an indentation of 2: the block's tags get two spaces
    // and its parameter three. With no enclosing object written first, the parameter takes id 1.
    parametersOnly.parametersXML(options, 2);
  }
  EXPECT_EQ(out.str(),
            "  <Parameters>\n"
            "   <Parameter id=\"1\"  name=\"level\"/>\n"
            "  </Parameters>\n");
}

}  // namespace
}  // namespace Orvanta
