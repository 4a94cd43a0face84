/*
 * Checks the metadata map and the extra-data providers that a SubProject carries, largely through
 * the XML it writes. Metadata is a map from key to attribute, made at the first request for it.
 * Extra data is looked up by key, and the first provider in the list that responds to the key
 * decides. The fixture gives each test a fresh project with one object that refers to it weakly.
 * Metadata and extra-data calls need the project's mutex, so they throw once the project is gone,
 * while writing XML still works.
 */
#include "orvanta/model/SubProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ExtraDataProvider.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLableCloneable.h"
#include "orvanta/model/xml_representation.h"
#include "support/project/FakeProject.h"
#include "support/project/FakeSubProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::FakeSubProject;
using testing::Signal;
using testing::UpdateCounter;
using testing::writeXml;

// An extra-data value: writes itself as <Note id=".." text=".." />.
class Note : public XMLableCloneable {
 public:
  explicit Note(std::string text) : text(std::move(text)) {}
  // The result is a raw pointer that the caller has to own; Provider's copy constructor puts it
  // into a shared_ptr at once.
  Note* clone() const override { return new Note(*this); }

  void xmlName(XMLOptions& options) const override { options << "Note"; }
  void xmlAttributes(XMLOptions& options) const override {
    options << "text=\"" << xml_representation(text) << '"';
  }
  void xmlBody(XMLOptions&, int) const override {}

  std::string text;
};

// Gives "(none)" for a null value and also for a value of another type, since the dynamic cast
// yields null in both cases. A comparison with the expected text then fails instead of crashing
// the test.
std::string noteText(std::shared_ptr<XMLableCloneable const> const& value) {
  auto const note = std::dynamic_pointer_cast<Note const>(value);
  return note != nullptr ? note->text : "(none)";
}

// Holds values under a fixed list of keys and takes new values unless told to refuse them. Its
// copy clones the values; it records the copies it was asked to complete.
class Provider : public ExtraDataProvider {
 public:
  explicit Provider(std::vector<std::string> keys, bool accepts = true)
      : keys_(std::move(keys)), accepts_(accepts) {}
  // The base has to be named here, as a hand-written copy constructor would otherwise
  // default-construct it. completedCopies is left out, so a clone starts with an empty record.
  Provider(Provider const& other) : ExtraDataProvider(other), keys_(other.keys_) {
    accepts_ = other.accepts_;
    for (auto const& [key, value] : other.values_) {
      values_[key] = std::shared_ptr<XMLableCloneable>(value->clone());
    }
  }

  Provider* clone() const override { return new Provider(*this); }
  std::vector<std::string> keys() const override { return keys_; }
  bool respondsToKey(std::string const& key) const override {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  }
  // Gives null when nothing is stored under the key, whether or not the key is listed. Only
  // respondsToKey consults the list, so a provider can respond to a key and still have no value
  // for it.
  std::shared_ptr<XMLableCloneable const> valueForKey(std::string const& key) const override {
    auto const entry = values_.find(key);
    return entry != values_.end() ? entry->second : nullptr;
  }
  // The key isn't checked against the list, so a caller should ask respondsToKey first. A refusal
  // leaves the value stored before as it was.
  bool setValueForKey(std::string const& key, std::shared_ptr<XMLableCloneable> value) override {
    if (accepts_) {
      values_[key] = std::move(value);
    }
    return accepts_;
  }
  void setupSharedClone(std::shared_ptr<ExtraDataProvider> const& copy) const override {
    completedCopies.push_back(copy.get());
  }

  // Mutable because setupSharedClone is const. The pointers own nothing and serve to compare
  // addresses, so they must not be dereferenced once a copy may be gone.
  mutable std::vector<ExtraDataProvider const*> completedCopies;

 private:
  std::vector<std::string> keys_;
  bool accepts_;
  std::map<std::string, std::shared_ptr<XMLableCloneable>> values_;
};

class SubProjectTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Must stay below project: members are initialized in the order of declaration, and this
  // initializer reads project.
  FakeSubProject thing{project};
};

// ---- Metadata

TEST_F(SubProjectTest, TheMetaDataBlockAppearsOnceTheMapExistsEvenWhenEmpty) {
  EXPECT_EQ(writeXml(thing), "<Thing id=\"1\"  />\n");
  // Asking for the map creates it, so this line changes what the next writeXml gives: an empty
  // block where there was none.
  EXPECT_TRUE(thing.metaData().empty());
  EXPECT_EQ(writeXml(thing),
            "<Thing id=\"1\"  >\n"
            " <MetaData>\n"
            " </MetaData>\n"
            "</Thing>\n");
}

// Byte values decide the order: '<' is 0x3C, 'B' is 0x42 and 'a' is 0x61, so an upper-case key
// precedes the lower-case ones, and "a" precedes "ab" as its prefix. The double and the unsigned
// value get no type attribute, so in the document they look like text.
TEST_F(SubProjectTest, EntriesAreWrittenInByteOrderEscapedAndTypedOnlyForBoolAndInt) {
  thing.addMetaData("title", "A&B");
  thing.addMetaData("a", "lower");
  thing.addMetaData("B", "upper");
  thing.addMetaData("ab", "longer");
  thing.addMetaData("<\"key\">", "it's");
  thing.addMetaData<bool>("k", true);
  thing.addMetaData<int>("n", -5);
  thing.addMetaData<double>("d", 0.5);
  thing.addMetaData<unsigned int>("u", 7u);
  EXPECT_EQ(writeXml(thing),
            "<Thing id=\"1\"  >\n"
            " <MetaData>\n"
            "  <entry key=\"&lt;&quot;key&quot;&gt;\" val=\"it&apos;s\"/>\n"
            "  <entry key=\"B\" val=\"upper\"/>\n"
            "  <entry key=\"a\" val=\"lower\"/>\n"
            "  <entry key=\"ab\" val=\"longer\"/>\n"
            "  <entry key=\"d\" val=\"0.5\"/>\n"
            "  <entry key=\"k\" val=\"1\" type=\"bool\"/>\n"
            "  <entry key=\"n\" val=\"-5\" type=\"int\"/>\n"
            "  <entry key=\"title\" val=\"A&amp;B\"/>\n"
            "  <entry key=\"u\" val=\"7\"/>\n"
            " </MetaData>\n"
            "</Thing>\n");
}

TEST_F(SubProjectTest, ANulInAKeyOrValueIsWrittenSoThatTheDocumentParses) {
  // The lengths are needed: built from the bare literals, the strings would end at the NUL and
  // become "k" and "a". Each NUL comes out as one question mark.
  thing.addMetaData<std::string>(std::string("k\0", 2), std::string("a\0b", 3));
  // writeXml also checks that the document parses.
  EXPECT_EQ(writeXml(thing),
            "<Thing id=\"1\"  >\n"
            " <MetaData>\n"
            "  <entry key=\"k?\" val=\"a?b\"/>\n"
            " </MetaData>\n"
            "</Thing>\n");
}

TEST_F(SubProjectTest, AddingAKeyAgainReplacesItsEntryAndTextLookupsSkipOtherTypes) {
  auto const first = thing.addMetaData("k", "one");
  auto const second = thing.addMetaData("k", "two");
  thing.addMetaData<bool>("flag", true);
  thing.addMetaData("none", nullptr);

  // These are k, flag and none: the second add of k replaced its entry, and a null text still
  // makes one.
  EXPECT_EQ(thing.metaData().size(), 3u);
  EXPECT_EQ(thing.metaDataAttribute("k"), second);
  // Replacing puts a new attribute into the map and leaves the old one alone, so whoever still
  // holds it reads the old text.
  EXPECT_EQ(first->value(), "one");
  EXPECT_EQ(thing.metaDataValue("k"), "two");
  EXPECT_EQ(thing.metaDataValue("none"), "");
  // The entry exists but holds a bool. The text lookups answer as they do for an absent key, so
  // they can't tell the two apart.
  EXPECT_EQ(thing.metaDataAttribute("flag"), nullptr);
  EXPECT_EQ(thing.metaDataValue("flag"), "");
  EXPECT_EQ(thing.metaDataAttribute("absent"), nullptr);
  EXPECT_EQ(thing.metaDataValue("absent"), "");
}

TEST_F(SubProjectTest, RemovingAnAbsentKeyThrowsAndKeepsTheOtherEntries) {
  auto const kept = thing.addMetaData("kept", "x");
  thing.addMetaData("gone", "y");
  thing.removeMetaData("gone");
  // Written out instead of using EXPECT_THROW because the message is checked too.
  try {
    thing.removeMetaData("gone");
    FAIL() << "removing an absent key succeeded";
  } catch (OrvantaException const& error) {
    EXPECT_STREQ(error.what(), "Attempt to remove meta data that does not exist");
  }
  ASSERT_EQ(thing.metaData().size(), 1u);
  EXPECT_EQ(thing.metaData().begin()->second, kept);

  // A fresh object has no map yet: removing creates it, then refuses.
  FakeSubProject fresh(project);
  EXPECT_THROW(fresh.removeMetaData("k"), OrvantaException);
  EXPECT_EQ(fresh.metaDataMapsMade(), 1);
}

TEST_F(SubProjectTest, MetaDataIsChangedUnderTheWriteLockAndRefusedToAThreadThatOnlyReads) {
  {
    // Changes must also work inside a command whose thread already holds the write lock.
    ReadWriteMutex::ScopedWriteLock command(*project->mutex());
    thing.addMetaData("inside", "a command");
    thing.removeMetaData("inside");
  }
  // This thread now holds the read lock only. A change has to throw, because waiting for the write
  // lock would never end while the thread's own read lock stands in the way.
  ReadWriteMutex::ScopedReadLock reading(*project->mutex());
  EXPECT_THROW(thing.addMetaData("k", "v"), OrvantaException);
  EXPECT_THROW(thing.removeMetaData("k"), OrvantaException);
  // Asking for the map is allowed under the read lock, and it shows that the refused add left no
  // entry.
  EXPECT_TRUE(thing.metaData().empty());
}

TEST_F(SubProjectTest, ACopyHoldsCopiesOfTheMetaDataAttributes) {
  auto const original = thing.addMetaData("k", "original");
  FakeSubProject const copy(thing);
  auto const copied = copy.metaDataAttribute("k");
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, original);
  // Writes through the attribute found in the copy; if both objects shared it, the original's
  // value would change as well.
  copied->setValue("changed");
  EXPECT_EQ(thing.metaDataValue("k"), "original");
  EXPECT_EQ(copy.metaDataValue("k"), "changed");

  // Without a map, the copy has none either.
  FakeSubProject const bare(project);
  FakeSubProject const bareCopy(bare);
  // The XML is the right probe here, since a call of metaData() would itself make the map.
  EXPECT_EQ(writeXml(bareCopy), "<Thing id=\"1\"  />\n");
}

// Readers under the read lock may ask for the map at the same moment: it is made once and all
// of them get it.
TEST_F(SubProjectTest, ConcurrentReadersCreateTheMapOnce) {
  constexpr int kReaders = 8;
  Signal go;
  // Sized in advance, with one slot for each reader: the threads write different elements and the
  // vector never grows, so it needs no lock.
  std::vector<SubProject::MetaDataMap const*> seen(kReaders, nullptr);
  {
    std::vector<std::jthread> readers;
    for (int i = 0; i < kReaders; ++i) {
      readers.emplace_back([&, i] {
        ReadWriteMutex::ScopedReadLock lock(*project->mutex());
        // Waiting with the read lock already held lets the readers that have got this far ask for
        // the map close together.
        EXPECT_TRUE(go.wait());
        seen[i] = &thing.metaData();
      });
    }
    // Must come before the end of the block, where the jthreads are joined: readers still waiting
    // for the signal would hold up the join.
    go.set();
  }
  EXPECT_EQ(thing.metaDataMapsMade(), 1);
  for (auto const* map : seen) {
    EXPECT_EQ(map, thing.metaDataPtr());
  }
}

// ---- Extra data

TEST_F(SubProjectTest, ExtraDataIsWrittenPerProviderAndKeyWithEscapedKeys) {
  auto first = std::make_shared<Provider>(std::vector<std::string>{"a&b", "empty"});
  auto second = std::make_shared<Provider>(std::vector<std::string>{"<\"k\">"});
  first->setValueForKey("a&b", std::make_shared<Note>("x"));
  second->setValueForKey("<\"k\">", std::make_shared<Note>("y"));
  thing.addExtraDataProvider(first);
  thing.addExtraDataProvider(second);
  EXPECT_EQ(writeXml(thing),
            "<Thing id=\"1\"  >\n"
            " <ExtraData>\n"
            "  <Entry key=\"a&amp;b\">\n"
            "   <Note id=\"2\" text=\"x\" />\n"
            "  </Entry>\n"
            "  <Entry key=\"empty\">\n"
            "  </Entry>\n"
            "  <Entry key=\"&lt;&quot;k&quot;&gt;\">\n"
            "   <Note id=\"3\" text=\"y\" />\n"
            "  </Entry>\n"
            " </ExtraData>\n"
            "</Thing>\n");
}

// Makes a new value each time it is asked, holding none itself.
class MakingProvider : public Provider {
 public:
  MakingProvider() : Provider({"a", "b"}) {}
  std::shared_ptr<XMLableCloneable const> valueForKey(std::string const& key) const override {
    auto value = std::make_shared<Note>(key);
    made.push_back(value);
    return value;
  }

  // Weak pointers, so the list can show whether the writer keeps a value alive without keeping it
  // alive itself.
  mutable std::vector<std::weak_ptr<Note const>> made;
};

TEST_F(SubProjectTest, ValuesMadeWhenAskedKeepTheirIdentifiersToThemselves) {
  auto const provider = std::make_shared<MakingProvider>();
  thing.addExtraDataProvider(provider);
  std::ostringstream out;
  {
    // The values live as long as options does. The inner block ends that life before the expiry
    // check and before the text is compared.
    XMLOptions options(out);
    // Called directly and not through writeXml, because the values have to be looked at while
    // options still exists.
    thing.toXML(options, 0, std::string());
    // Every value written lives as long as the run, so none took another's address.
    ASSERT_EQ(provider->made.size(), 2U);
    EXPECT_FALSE(provider->made[0].expired());
    EXPECT_FALSE(provider->made[1].expired());
  }
  EXPECT_TRUE(provider->made[0].expired());
  EXPECT_EQ(out.str(),
            "<Thing id=\"1\"  >\n"
            " <ExtraData>\n"
            "  <Entry key=\"a\">\n"
            "   <Note id=\"2\" text=\"a\" />\n"
            "  </Entry>\n"
            "  <Entry key=\"b\">\n"
            "   <Note id=\"3\" text=\"b\" />\n"
            "  </Entry>\n"
            " </ExtraData>\n"
            "</Thing>\n");
}

TEST_F(SubProjectTest, AClassWithoutProviderListRefusesChangesAndReadsAsEmpty) {
  FakeSubProject plain(project, FakeSubProject::Providers::None);
  try {
    plain.addExtraDataProvider(std::make_shared<Provider>(std::vector<std::string>{"k"}));
    FAIL() << "a provider was added to a class without provider list";
  } catch (OrvantaException const& error) {
    EXPECT_STREQ(error.what(), "Subproject doesn't have extra data provider list");
  }
  // Calls that would change something throw, while the questions below answer as for an empty
  // list: false, null and no ExtraData block.
  EXPECT_THROW(plain.setExtraData("k", std::make_shared<Note>("x")), OrvantaException);
  EXPECT_FALSE(plain.respondsToExtraDataKey("k"));
  EXPECT_EQ(plain.genericExtraDataValue("k"), nullptr);
  EXPECT_EQ(writeXml(plain), "<Thing id=\"1\"  />\n");

  // Here the list exists, and it's the null provider that is refused; the size of 0 shows that
  // nothing was appended before the throw.
  EXPECT_THROW(thing.addExtraDataProvider(nullptr), OrvantaException);
  EXPECT_EQ(thing.extraDataPtr()->size(), 0u);
}

TEST_F(SubProjectTest, TheFirstRespondingProviderDecidesAndOnlyItsAcceptanceNotifies) {
  // The order of adding matters: both providers list "shared", and this one is asked first. Its
  // refusal is final, although the later provider would have taken the value.
  auto const refusing = std::make_shared<Provider>(std::vector<std::string>{"shared"}, false);
  auto const accepting = std::make_shared<Provider>(std::vector<std::string>{"shared", "own"});
  thing.addExtraDataProvider(refusing);
  thing.addExtraDataProvider(accepting);
  UpdateCounter sharedKey;
  UpdateCounter ownKey;
  UpdateCounter unknownKey;
  thing.attachToExtraDataByKey("shared", &sharedKey);
  thing.attachToExtraDataByKey("own", &ownKey);
  // Attaching is allowed for a key to which no provider responds; the counter then stays at 0.
  thing.attachToExtraDataByKey("unknown", &unknownKey);

  EXPECT_FALSE(thing.setExtraData("shared", std::make_shared<Note>("x")));
  EXPECT_EQ(accepting->valueForKey("shared"), nullptr);
  EXPECT_FALSE(thing.setExtraData("unknown", std::make_shared<Note>("x")));
  EXPECT_TRUE(thing.setExtraData("own", std::make_shared<Note>("mine")));
  EXPECT_EQ(sharedKey.count(), 0);
  EXPECT_EQ(unknownKey.count(), 0);
  EXPECT_EQ(ownKey.count(), 1);

  EXPECT_TRUE(thing.respondsToExtraDataKey("shared"));
  EXPECT_FALSE(thing.respondsToExtraDataKey("unknown"));
  EXPECT_EQ(noteText(thing.genericExtraDataValue("own")), "mine");
  // The refusing provider answers first for its key, and it holds nothing.
  EXPECT_EQ(thing.genericExtraDataValue("shared"), nullptr);

  thing.detachFromExtraDataByKey("own", &ownKey);
  // A key without observers is passed over quietly.
  thing.detachFromExtraDataByKey("never attached", &ownKey);
  // The value is accepted as before, but the detached counter stays at 1.
  EXPECT_TRUE(thing.setExtraData("own", std::make_shared<Note>("again")));
  EXPECT_EQ(ownKey.count(), 1);
}

TEST_F(SubProjectTest, ACopyClonesEveryProviderAndKeepsNoObserversByKey) {
  auto const provider = std::make_shared<Provider>(std::vector<std::string>{"k"});
  thing.addExtraDataProvider(provider);
  thing.setExtraData("k", std::make_shared<Note>("original"));
  UpdateCounter watcher;
  thing.attachToExtraDataByKey("k", &watcher);

  FakeSubProject copy(thing);
  ASSERT_NE(copy.extraDataPtr(), nullptr);
  ASSERT_EQ(copy.extraDataPtr()->size(), 1u);
  ExtraDataProvider const* const copiedProvider = copy.extraDataPtr()->front().get();
  EXPECT_NE(copiedProvider, provider.get());
  // The source provider is asked once to complete the copy, and it is handed the very provider
  // that the copy's list holds, not a further clone.
  EXPECT_EQ(provider->completedCopies, std::vector<ExtraDataProvider const*>{copiedProvider});

  // Tests two separations at once: the value goes into the cloned provider only, and the watcher
  // attached to the original hears nothing of it.
  EXPECT_TRUE(copy.setExtraData("k", std::make_shared<Note>("copy")));
  EXPECT_EQ(noteText(thing.genericExtraDataValue("k")), "original");
  EXPECT_EQ(noteText(copy.genericExtraDataValue("k")), "copy");
  EXPECT_EQ(watcher.count(), 0);
}

// ---- A project that is gone

TEST(SubProject, AnObjectWhoseProjectIsGoneThrowsInsteadOfCrashing) {
  auto project = std::make_shared<FakeProject>();
  FakeSubProject orphan(project);
  // Has to happen while the project is alive, since adding needs its mutex.
  orphan.addMetaData("k", "v");
  // Destroys the project, because the object's weak reference doesn't keep it alive.
  project.reset();
  // This object never had a project, whereas orphan had one that expired; both must fail in the
  // same way.
  FakeSubProject const neverSet{std::weak_ptr<ThreadSafe const>()};

  for (FakeSubProject const* object :
       std::initializer_list<FakeSubProject const*>{&orphan, &neverSet}) {
    EXPECT_THROW(object->mutex(), DanglingWeakPtrException<ThreadSafe const>);
    EXPECT_THROW(object->metaData(), OrvantaException);
    EXPECT_THROW(object->metaDataValue("k"), OrvantaException);
    EXPECT_THROW(object->removeMetaData("k"), OrvantaException);
    EXPECT_THROW(object->respondsToExtraDataKey("k"), OrvantaException);
    EXPECT_THROW(object->genericExtraDataValue("k"), OrvantaException);
  }
  EXPECT_THROW(orphan.addMetaData("k", "w"), OrvantaException);
  // Writing takes no lock of its own: the entry is still there.
  EXPECT_EQ(writeXml(orphan),
            "<Thing id=\"1\"  >\n"
            " <MetaData>\n"
            "  <entry key=\"k\" val=\"v\"/>\n"
            " </MetaData>\n"
            "</Thing>\n");
}

}  // namespace
}  // namespace Orvanta
