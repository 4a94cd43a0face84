/*
 * Sets an attribute to a new value through a command and restores the previous value on undo,
 * using the screen metadata of a loaded video as the example. The command reads the old value when
 * it executes, not when it is created, so the latest execute decides what undo brings back. An
 * update counter attached to the attribute shows that each change is announced once and that a
 * refused command announces nothing. Metadata must belong to the same project as the attribute.
 */
#include "orvanta/commands/nodes/SetAttributeValueCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/Source.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::writeXml;
using MetaData = std::shared_ptr<ScreenMetaData const>;
using SetMetaDataCmd = SetAttributeValueCmd<MetaData>;

// The screen-metadata attribute of a video the project has loaded, watched by a counter.
class SetAttributeValueCmdTest : public ::testing::Test {
 protected:
  SetAttributeValueCmdTest() {
    // The scripted file has to be in place before `loadSource` asks for it; its one video track is
    // the media taken as track 0.
    loader.setFile("clip.avi",
                   {Rect<int>(0, 0, 640, 480),
                    {testing::videoTrackStats(Range<long long>(0, 300), UnsignedRational(30))}});
    video = std::dynamic_pointer_cast<VisualMedia const>(
        scene.project->loadSource("clip.avi")->mediaForTrackNumber(0));
    attribute = video->screenMetaData();
    attribute->attach(&updates);
  }
  // The counter is the last member and so is destroyed first; it has to be detached while it still
  // exists.
  ~SetAttributeValueCmdTest() override { attribute->detach(&updates); }

  // Makes a new object on every call. Values are compared as pointers, so two results are never
  // equal even with the same empty content.
  MetaData newMetaData() const { return MetaData(ScreenMetaData::create(scene.project, {}, {})); }

  // Declared ahead of the scope that points to it, and both ahead of the scene, so they outlive
  // the project that loads through them.
  testing::ScriptedStatsLoader loader;
  testing::ScopedStatsLoaders loaders{&loader};
  CommandScene scene;
  std::shared_ptr<VisualMedia const> video;
  std::shared_ptr<Attribute<MetaData> const> attribute;
  testing::UpdateCounter updates;
};

TEST_F(SetAttributeValueCmdTest, SetsTheValueAndPutsTheOldOneBackOnUndo) {
  MetaData const metaData = newMetaData();
  auto const command = SetMetaDataCmd::create(attribute, metaData);
  EXPECT_EQ(writeXml(*command), "<SetAttributeValueCmd id=\"1\" attribute=\"" +
                                    Command::pointerText(attribute.get()) + "\" value=\"" +
                                    Command::pointerText(metaData.get()) + "\" />\n");
  EXPECT_EQ(command->description(), "");

  MetaData const initial = attribute->value();
  ASSERT_TRUE(scene.project->execute(command));
  EXPECT_EQ(attribute->value(), metaData);
  // Execute, undo and redo each bring exactly one notification, so the count goes 1, 2, 3.
  EXPECT_EQ(updates.count(), 1);
  scene.project->undo();
  EXPECT_EQ(attribute->value(), initial);
  EXPECT_EQ(updates.count(), 2);
  scene.project->redo();
  EXPECT_EQ(attribute->value(), metaData);
  EXPECT_EQ(updates.count(), 3);
}

TEST_F(SetAttributeValueCmdTest, RemembersWhatTheAttributeHeldAtTheLatestExecute) {
  // Held because `execute` and `unexecute` are called on the commands directly here, without going
  // through the project.
  ProjectWriter::Claim const writer;
  MetaData const metaData = newMetaData();
  auto const never = SetMetaDataCmd::create(attribute, metaData);
  ASSERT_TRUE(scene.project->execute(SetMetaDataCmd::create(attribute, newMetaData())));
  // This command has never executed, so it remembers no old value and resets the attribute to
  // null, even though another command has just set it.
  ASSERT_TRUE(never->unexecute(scene.project.get()));
  EXPECT_EQ(attribute->value(), nullptr);

  auto const twice = SetMetaDataCmd::create(attribute, metaData);
  ASSERT_TRUE(twice->execute(scene.project.get()));
  // The first execute remembered null; this one remembers `metaData`, which the first had set.
  // Undoing therefore gives `metaData`, not null.
  ASSERT_TRUE(twice->execute(scene.project.get()));
  ASSERT_TRUE(twice->unexecute(scene.project.get()));
  EXPECT_EQ(attribute->value(), metaData);
}

TEST_F(SetAttributeValueCmdTest, ACommandWithoutAnAttributeIsRefused) {
  auto const command = SetMetaDataCmd::create(attribute, newMetaData());
  command->setName("load");
  // The clone carries neither name, attribute nor value, and both pointers are written as zeros.
  std::shared_ptr<SetMetaDataCmd> const blank(command->clone());
  EXPECT_EQ(blank->name(), "");
  EXPECT_EQ(writeXml(*blank),
            "<SetAttributeValueCmd id=\"1\" attribute=\"0000000000000000\" "
            "value=\"0000000000000000\" />\n");
  scene.expectRefusal<OrvantaException>(blank, "attempting to use a null attribute");
  scene.expectRefusal<OrvantaException>(SetMetaDataCmd::create(nullptr, newMetaData()),
                                        "attempting to use a null attribute");
  // Undoing without an attribute is refused just like executing.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              blank->unexecute(scene.project.get());
            }),
            "attempting to use a null attribute");
  EXPECT_EQ(updates.count(), 0);
}

// Metadata made for another project, or for none, is refused before any change: the attribute
// keeps its value and tells no one, and the document and the history stay as they were.
TEST_F(SetAttributeValueCmdTest, RefusesTheMetadataOfAnotherProject) {
  CommandScene const elsewhere;
  MetaData const initial = attribute->value();
  // The second entry is made with an empty weak pointer, so it belongs to no project at all and is
  // refused with the same message.
  for (MetaData const& foreign :
       {MetaData(ScreenMetaData::create(elsewhere.project, {}, {})),
        MetaData(ScreenMetaData::create(std::weak_ptr<ThreadSafe const>(), {}, {}))}) {
    scene.expectRefusal<OrvantaException>(SetMetaDataCmd::create(attribute, foreign),
                                          "screen metadata doesn't belong to project");
  }
  EXPECT_EQ(attribute->value(), initial);
  EXPECT_EQ(updates.count(), 0);
}

}  // namespace
}  // namespace Orvanta
