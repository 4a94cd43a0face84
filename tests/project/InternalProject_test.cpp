#include "orvanta/project/InternalProject.h"

#include <gtest/gtest.h>

#include <boost/rational.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/CommandHistory.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "support/CommandObserverLog.h"
#include "support/ScriptedCommand.h"
#include "support/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandObserverLog;
using testing::ScriptedCommand;
using testing::writeXml;

std::shared_ptr<InternalProject> newProject() {
  return InternalProject::create(UnsignedRational(30, 1));
}

// A command that registers a generic mixer under `name`, and takes it off again on undo.
std::shared_ptr<ScriptedCommand> newMixerCommand(std::string const& name) {
  auto made = std::make_shared<std::shared_ptr<Mixer>>();
  return ScriptedCommand::create(
      [name, made](CommandHandler* handler) {
        *made = handler->newMixer(name);
        return true;
      },
      [made](CommandHandler* handler) {
        handler->removeMixer(*made);
        return true;
      });
}

TEST(ProjectCreate, MakesTheEditRateInLowestTerms) {
  EXPECT_EQ(Project::create(60, 2)->editRate(), UnsignedRational(30, 1));
  EXPECT_EQ(Project::create(0, 7)->editRate(), UnsignedRational(0, 1));
  EXPECT_EQ(Project::create(UnsignedRational(30000, 1001))->editRate(),
            UnsignedRational(30000, 1001));
  try {
    Project::create(30, 0);
    FAIL() << "a zero denominator was accepted";
  } catch (boost::bad_rational const& error) {
    EXPECT_STREQ(error.what(), "bad rational: zero denominator");
  }
}

TEST(ProjectCreate, OwnsItsPartsBoundToItsOwnLock) {
  auto const project = newProject();
  ASSERT_NE(project->mutex(), nullptr);
  ASSERT_NE(project->timeline(), nullptr);
  ASSERT_NE(project->commandHistory(), nullptr);
  ASSERT_NE(project->clipBoard(), nullptr);
  EXPECT_NE(project->edgeModCommandHandler(), nullptr);
  EXPECT_EQ(project->commandHistory()->handler(), static_cast<CommandHandler*>(project.get()));
  EXPECT_EQ(project->timeline()->projectMutex().lock()->mutex(), project->mutex());
  EXPECT_EQ(project->description(), "");
}

TEST(ProjectExecute, RunsRecordsUndoesAndRedoesACommand) {
  auto const project = newProject();
  CommandObserverLog observer;
  project->attachCommandObserver(&observer);
  auto const command = newMixerCommand("main");

  EXPECT_TRUE(project->execute(command));
  EXPECT_NE(project->timeline()->mixer("main"), nullptr);
  EXPECT_EQ(project->commandHistory()->undoCommands(),
            std::vector<std::shared_ptr<Command const>>{command});

  project->undo();
  EXPECT_EQ(project->timeline()->mixer("main"), nullptr);
  project->redo();
  EXPECT_NE(project->timeline()->mixer("main"), nullptr);

  EXPECT_EQ(observer.lines(), (std::vector<std::string>{"begin command", "end", "begin null", "end",
                                                        "begin null", "end"}));
}

TEST(ProjectXml, WritesANewProjectWhole) {
  EXPECT_EQ(
      writeXml(*Project::create(60, 2)),
      "<Project id=\"1\" editRate=\"30/1\" version=\"2.0\" >\n"
      " <Author></Author>\n"
      " <Comment></Comment>\n"
      " <System></System>\n"
      " <Timeline id=\"2\"  >\n"
      "  <Attributes>\n"
      "   <Attribute id=\"3\" value=\"0\" name=\"width\"/>\n"
      "   <Attribute id=\"4\" value=\"0\" name=\"height\"/>\n"
      "   <Attribute id=\"5\" value=\"(0,0,0,255)\" name=\"backgroundColor\"/>\n"
      "  </Attributes>\n"
      "  <CaptionAttributes id=\"6\"  >\n"
      "   <Attribute id=\"7\" value=\"1\" name=\"captionsEnabled\"/>\n"
      "   <Attribute id=\"8\" value=\"Arial\" name=\"captionsFontName\"/>\n"
      "   <Attribute id=\"9\" value=\"32\" name=\"captionsFontSize\"/>\n"
      "   <Attribute id=\"10\" value=\"(0,0,0,255)\" name=\"captionsBackgroundColor\"/>\n"
      "   <Attribute id=\"11\" value=\"(255,255,255,255)\" name=\"captionsForegroundColor\"/>\n"
      "   <Attribute id=\"12\" value=\"en\" name=\"lang\"/>\n"
      "   <Attribute id=\"13\" value=\"0\" name=\"captionsAlignment\"/>\n"
      "   <Attribute id=\"14\" value=\"1\" name=\"captionsDefaultFontSize\"/>\n"
      "   <Attribute id=\"15\" value=\"0.5\" name=\"captionsOpacity\"/>\n"
      "   <Attribute id=\"16\" value=\"1\" name=\"captionsBackgroundEnabled\"/>\n"
      "   <Attribute id=\"17\" value=\"1\" name=\"captionsBackgroundOnlyAroundText\"/>\n"
      "  </CaptionAttributes>\n"
      "  <Parameters>\n"
      "   <VectorParam id=\"18\"  name=\"eyePosition\">\n"
      "    <InterpolatingParam id=\"19\" interp=\"linr\" value=\"0\"  />\n"
      "    <InterpolatingParam id=\"20\" interp=\"linr\" value=\"0\"  />\n"
      "    <InterpolatingParam id=\"21\" interp=\"linr\" value=\"3000\"  />\n"
      "   </VectorParam>\n"
      "   <VectorParam id=\"22\"  name=\"eyeLookAtPosition\">\n"
      "    <InterpolatingParam id=\"23\" interp=\"linr\" value=\"0\"  />\n"
      "    <InterpolatingParam id=\"24\" interp=\"linr\" value=\"0\"  />\n"
      "    <InterpolatingParam id=\"25\" interp=\"linr\" value=\"0\"  />\n"
      "   </VectorParam>\n"
      "   <VectorParam id=\"26\"  name=\"eyeUpVector\">\n"
      "    <InterpolatingParam id=\"27\" interp=\"linr\" value=\"0\"  />\n"
      "    <InterpolatingParam id=\"28\" interp=\"linr\" value=\"1\"  />\n"
      "    <InterpolatingParam id=\"29\" interp=\"linr\" value=\"0\"  />\n"
      "   </VectorParam>\n"
      "   <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  name=\"fov\"/>\n"
      "   <InterpolatingParam id=\"31\" interp=\"linr\" value=\"1.5\"  "
      "name=\"nearClipDistance\"/>\n"
      "   <InterpolatingParam id=\"32\" interp=\"linr\" value=\"6000\"  "
      "name=\"farClipDistance\"/>\n"
      "  </Parameters>\n"
      " </Timeline>\n"
      "</Project>\n");
}

}  // namespace
}  // namespace Orvanta
