/*
 * Checks how a bin lists sources, looks files up and turns them away, with a scripted loader
 * standing in for real media decoding. Every test builds its own BinScene, so the bin and its
 * counter start empty and a count asserted later in a test is a running total since its start.
 * Sources get in through loadFile, which consults the loader and the sentries, or directly through
 * addSource and insertSource with sources made by scene.load. After refused loads, insertions and
 * removals the tests look at the listing or the counter again, because a refusal must leave them
 * as they were.
 */
#include "orvanta/project/SourceBin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IOException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBinSentry.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceScene.h"
#include "support/project/XmlWrite.h"
#include "support/text/CoutCapture.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::CoutCapture;
using testing::exactRefusal;
using testing::ScriptedStatsLoader;
using testing::SourceScene;
using testing::videoTrackStats;
using testing::writeXml;

// A sentry that lets in what its answer says and remembers the files it was asked about.
class RecordingSentry : public SourceBinSentry {
 public:
  RecordingSentry(std::string name, bool answer) : name_(std::move(name)), answer_(answer) {}
  std::string name() const override { return name_; }
  bool accept(MediaFileStats const* stats) override {
    // Recorded before the answer is given, so a refused file is listed too, and an empty list
    // means the sentry was not consulted.
    asked.push_back(stats->filename());
    return answer_;
  }
  std::vector<std::string> asked;

 private:
  std::string name_;
  bool answer_;
};

// One video track of 300 units at 30 per second, ten seconds in all. Files sharing these
// statistics are compatible, which the test that moves a source from file to file depends on.
ScriptedStatsLoader::File const kClip{Rect<int>(0, 0, 640, 480), {videoTrackStats({0, 300}, 30)}};

// A project with its bin, files on disk and a counter watching the bin.
struct BinScene : SourceScene {
  // The bin is handed the counter's address, so the destructor has to detach it: counter is
  // declared after bin and is destroyed first, which would otherwise leave the bin with a dangling
  // observer.
  BinScene() { bin->attach(&counter); }
  ~BinScene() { bin->detach(&counter); }

  std::vector<std::shared_ptr<Source const>> listed() const {
    std::vector<std::shared_ptr<Source const>> sources;
    // The const reference selects the const iterators, whose pointers to const sources are what
    // the returned vector holds.
    SourceBin const& reader = *bin;
    for (auto it = reader.begin(); it != reader.end(); ++it) {
      sources.push_back(*it);
    }
    return sources;
  }

  // The base part of the scene is built first, so project and editRate are ready here. The bin
  // does not keep the edit rate alive.
  std::shared_ptr<SourceBin> bin = std::make_shared<SourceBin>(project, editRate);
  testing::UpdateCounter counter;
};

TEST(SourceBin, LoadsAFileOnceAndFindsItAgainByItsExactName) {
  BinScene scene;
  auto const clip = scene.addFile("clip.avi", kClip);
  auto const first = scene.bin->loadFile(clip);
  EXPECT_EQ(first->mediaFileStats()->filename(), clip);
  EXPECT_EQ(scene.counter.count(), 1);
  // Taken after the first load because the number of calls one load needs is beside the point; the
  // second load must add none.
  int const asked = scene.loader.canOpenCalls();

  EXPECT_EQ(scene.bin->loadFile(clip), first);
  EXPECT_EQ(scene.loader.canOpenCalls(), asked);
  EXPECT_EQ(scene.counter.count(), 1);
  EXPECT_EQ(scene.listed(), (std::vector<std::shared_ptr<Source const>>{first}));
  EXPECT_TRUE(scene.bin->hasSource(first));
}

TEST(SourceBin, LoadsComparesNamesExactlyButFindsFilesByNormalisedNameOrIdentity) {
  BinScene scene;
  std::filesystem::create_directory(scene.folder.root() + "/dir");
  auto const clip = scene.addFile("dir/a.avi", kClip);
  auto const dotted = scene.folder.root() + "/dir/./a.avi";
  // The loader is scripted by name, so the dotted spelling needs its own entry although on disk it
  // is the same file as clip.
  scene.loader.setFile(dotted, kClip);
  auto const first = scene.bin->loadFile(clip);
  auto const second = scene.bin->loadFile(dotted);
  EXPECT_NE(first, second);
  // The lookup normalises the name and the earlier entry wins, even though second was loaded under
  // this very spelling.
  EXPECT_EQ(scene.bin->sourceForFile(dotted), first);

  // The same file under another name, found while either name exists.
  auto const linked = scene.folder.root() + "/link.avi";
  // A hard link has an unrelated name but the same file identity, so only the comparison on disk
  // can match it.
  std::filesystem::create_hard_link(clip, linked);
  EXPECT_EQ(scene.bin->sourceForFile(linked), first);
  // Comparing identities needs the source's own file on disk. With clip removed the link finds
  // nothing, although link.avi still exists, while the lookup by clip's name needs no file and
  // still succeeds.
  std::filesystem::remove(clip);
  EXPECT_EQ(scene.bin->sourceForFile(linked), nullptr);
  EXPECT_TRUE(scene.bin->isFileLoaded(clip));

  // Neither the name nor a file: nothing, without an error.
  EXPECT_EQ(scene.bin->sourceForFile(scene.folder.root() + "/none.avi"), nullptr);
  EXPECT_FALSE(scene.bin->isFileLoaded(scene.folder.root() + "/none.avi"));
}

TEST(SourceBin, TheFirstRefusingSentryKeepsTheFileOut) {
  BinScene scene;
  auto const clip = scene.addFile("clip.avi", kClip);
  auto const open = std::make_shared<RecordingSentry>("open", true);
  auto const strict = std::make_shared<RecordingSentry>("strict", false);
  auto const last = std::make_shared<RecordingSentry>("last", false);
  // Sentries are asked in the order they were added: open accepts, strict refuses, and last, which
  // would refuse as well, is never reached.
  scene.bin->addSentry(open);
  scene.bin->addSentry(strict);
  scene.bin->addSentry(last);
  // The rejection line goes to standard output before the exception arrives, so the capture must
  // be in place before the load.
  CoutCapture out;
  try {
    scene.bin->loadFile(clip);
    ADD_FAILURE() << "the sentry refuses";
  } catch (OrvantaException const& e) {
    EXPECT_STREQ(e.what(), "attempting to load a media not accepted by sentries.");
  }
  EXPECT_EQ(out.text(), "SourceBinSentry(strict) rejected file:" + clip + "\n");
  EXPECT_EQ(open->asked, std::vector<std::string>{clip});
  EXPECT_EQ(strict->asked, std::vector<std::string>{clip});
  EXPECT_TRUE(last->asked.empty());
  EXPECT_TRUE(scene.listed().empty());
  EXPECT_EQ(scene.counter.count(), 0);
}

TEST(SourceBin, RefusesFilesNoLoaderAcceptsAndLoadsWithoutAnEditRate) {
  BinScene scene;
  EXPECT_THROW(scene.bin->loadFile(scene.folder.root() + "/none.avi"), IOException);
  auto const clip = scene.addFile("clip.avi", kClip);
  // The file itself is acceptable to the loader, so the missing edit rate is the only reason left
  // for the load to fail.
  scene.editRate.reset();
  try {
    scene.bin->loadFile(clip);
    ADD_FAILURE() << "the edit rate is gone";
  } catch (DanglingWeakPtrException<ProjectEditRate> const& e) {
    EXPECT_STREQ(e.what(), "");
    EXPECT_TRUE(e.pointer().expired());
  }
  EXPECT_TRUE(scene.listed().empty());
  EXPECT_EQ(scene.counter.count(), 0);
}

TEST(SourceBin, AddsAndRemovesSourcesByIdentity) {
  BinScene scene;
  // scene.load makes a source without listing it in the bin, so the counter sees just the calls
  // made on the bin below.
  auto const a = scene.load(scene.addFile("a.avi", kClip));
  auto const b = scene.load(scene.addFile("b.avi", kClip));
  scene.bin->addSource(a);
  scene.bin->addSource(b);
  // Duplicates are allowed: the list is now a, b, a.
  scene.bin->addSource(a);
  EXPECT_EQ(scene.counter.count(), 3);
  // Removes the first matching entry only, turning a, b, a into b, a.
  scene.bin->removeSource(a);
  EXPECT_EQ(scene.listed(), (std::vector<std::shared_ptr<Source const>>{b, a}));
  EXPECT_EQ(scene.counter.count(), 4);
  scene.bin->removeSource(a);
  EXPECT_FALSE(scene.bin->hasSource(a));
  try {
    scene.bin->removeSource(a);
    ADD_FAILURE() << "a is not in the bin";
  } catch (ValueException<std::shared_ptr<Source const>> const& e) {
    EXPECT_STREQ(e.what(), "unable to remove clip");
    EXPECT_EQ(e.value(), a);
  }
  // Three additions and two removals; the refused third removal did not notify.
  EXPECT_EQ(scene.counter.count(), 5);
  // The plain iterators reach the sources themselves.
  EXPECT_EQ(*scene.bin->begin(), b);
  EXPECT_EQ(scene.bin->end() - scene.bin->begin(), 1);
}

TEST(SourceBin, PutsASourceAtAnIndexAndTakesOutItsLastEntry) {
  BinScene scene;
  auto const a = scene.load(scene.addFile("a.avi", kClip));
  auto const b = scene.load(scene.addFile("b.avi", kClip));
  using Sources = std::vector<std::shared_ptr<Source const>>;
  // The list grows as a; then b, a; then b, a, a; then b, a, a, b. The last index, 3, equals the
  // size at that moment and so appends.
  scene.bin->insertSource(a, 0);
  scene.bin->insertSource(b, 0);
  scene.bin->insertSource(a, 1);
  scene.bin->insertSource(b, 3);
  EXPECT_EQ(scene.listed(), (Sources{b, a, a, b}));
  EXPECT_EQ(scene.counter.count(), 4);
  SourceBin const& reader = *scene.bin;
  // With duplicates the index of the first entry is reported.
  EXPECT_EQ(reader.sourceIndex(a), 1U);
  EXPECT_EQ(reader.sourceIndex(b), 0U);

  // The last entry goes, the earlier ones keep their places.
  scene.bin->removeLastSource(b);
  scene.bin->removeLastSource(a);
  EXPECT_EQ(scene.listed(), (Sources{b, a}));
  EXPECT_EQ(scene.counter.count(), 6);
  scene.bin->removeLastSource(a);
  // One entry is left, so the answer 1 is the size, one past the last valid index. Callers must
  // compare with the size before using it.
  EXPECT_EQ(reader.sourceIndex(a), 1U) << "not listed: the number of sources";

  // Refused, changing nothing: past the end, a source the bin lacks.
  EXPECT_EQ(exactRefusal<IndexException>([&] { scene.bin->insertSource(a, 2); }),
            "Invalid index:2");
  EXPECT_EQ(exactRefusal<ValueException<std::shared_ptr<Source const>>>(
                [&] { scene.bin->removeLastSource(a); }),
            "unable to remove clip");
  EXPECT_EQ(scene.listed(), Sources{b});
  EXPECT_EQ(scene.counter.count(), 7);
}

TEST(SourceBin, RefusesToPointASourceAtAFileItHoldsAlready) {
  BinScene scene;
  auto const a = scene.bin->loadFile(scene.addFile("a.avi", kClip));
  auto const b = scene.bin->loadFile(scene.addFile("b.avi", kClip));
  // The bin hands out pointers to const sources, while moving one to another file needs a mutable
  // one.
  auto const source = std::const_pointer_cast<Source>(a);
  std::string const message =
      "attempt to change sources filename with a source that is already loaded in the "
      "sourcebin.";
  // The source's own current file is refused just like another source's, by both the changing and
  // the renaming call.
  for (auto const& file : {a->mediaFileStats()->filename(), b->mediaFileStats()->filename()}) {
    try {
      scene.bin->changeSourcesFile(source, file);
      ADD_FAILURE() << file;
    } catch (OrvantaException const& e) {
      EXPECT_EQ(e.what(), message);
    }
    try {
      scene.bin->renameSourcesFile(source, file);
      ADD_FAILURE() << file;
    } catch (OrvantaException const& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  auto const moved = scene.addFile("c.avi", kClip);
  scene.bin->renameSourcesFile(source, moved);
  EXPECT_EQ(a->mediaFileStats()->filename(), moved);
  auto const back = scene.addFile("d.avi", kClip);
  // Changing the file of a source with video media prints a line, which is kept out of the test's
  // output.
  CoutCapture out;
  scene.bin->changeSourcesFile(source, back);
  EXPECT_EQ(a->mediaFileStats()->filename(), back);
  // Just the two loads. Moving a listed source to another file leaves the bin's list as it is and
  // does not notify the bin's observers.
  EXPECT_EQ(scene.counter.count(), 2);
}

TEST(SourceBin, WritesItsSourcesAsXml) {
  BinScene scene;
  // An empty bin is written as a single self-closed element.
  EXPECT_EQ(writeXml(*scene.bin), "<SourceBin id=\"1\"  />\n");
  // The file's rectangle is 64 by 48 while the track keeps the helper's 640 by 480, so the
  // expected text shows which one goes where.
  auto const clip =
      scene.addFile("clip.avi", {Rect<int>(0, 0, 64, 48), {videoTrackStats({0, 3}, 30)}});
  scene.bin->loadFile(clip);
  // Without the file the modification time has a fixed text, so the expected output does not
  // depend on when the test runs.
  std::filesystem::remove(clip);
  EXPECT_EQ(
      writeXml(*scene.bin,
               [&](XMLOptions& options) { options.setRelativePath(scene.folder.root()); }),
      "<SourceBin id=\"1\"  >\n"
      "  <Source id=\"2\" src=\".\\clip.avi\" lastMod=\"not-a-date-time\" rect=\"(0,0,64,48)\" >\n"
      "    <SourceTrack range=\"(0,3)\" type=\"0\" editRate=\"30/1\" trackRect=\"(0,0,640,480)\" "
      "sampleRate=\"0/1\" bitDepth=\"0\" numChannels=\"0\" filename=\"\" metaData=\"\" />\n"
      "  </Source>\n"
      "</SourceBin>\n");
}

}  // namespace
}  // namespace Orvanta
