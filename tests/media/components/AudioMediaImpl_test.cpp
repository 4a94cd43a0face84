/*
 * Exercises an audio media through a fake clip: its volume, attributes, markers and captions, its
 * effects, links and observers, and the XML it writes. Captions come from a replaceable generator
 * on the first request and are then kept, so many tests fix what has been requested before they
 * copy, write or read. Copies must get parts, effects and edge modifications of their own, and the
 * parts must keep working after their media is gone. Exact XML strings tie down order and
 * numbering, and the last tests let several threads make the first request together.
 */
#include "orvanta/media/components/AudioMediaImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/components/EmptyCaptionsParameterGenerator.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/ExtraDataProvider.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "support/media/Caption.h"
#include "support/media/FakeAudioClip.h"
#include "support/media/MemoProvider.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/ReadTogether.h"
#include "support/threads/Signal.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::caption;
using testing::FakeAudioClip;
using testing::FakeProject;
using testing::MemoProvider;
using testing::UpdateCounter;
using testing::writeXml;

// Checked at compile time, on a const media: a caller holding just the audio interface gets a
// pointer to that interface from clone and needs no cast.
static_assert(std::is_same_v<decltype(std::declval<AudioMedia const&>().clone()), AudioMedia*>,
              "an audio media clones as an audio media");

// A generator that counts what it is asked for and makes its captions with one keyframe, or
// throws while `failing` is set. Its clones share the counts.
class CountingGenerator : public CaptionsParameterGenerator {
 public:
  // The counters are atomic because the concurrent test may reach generate from several threads.
  // The flag is a plain bool, so it must not be changed while another thread could read it.
  struct Counts {
    std::atomic<int> generated{0};
    std::atomic<int> cloned{0};
    bool failing = false;
  };

  explicit CountingGenerator(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}

  // The caller owns the returned object. It shares the counts, so requests served by a copied
  // media's generator show up in the same numbers as the original's.
  [[nodiscard]] CountingGenerator* clone() const override {
    ++counts_->cloned;
    return new CountingGenerator(counts_);
  }

  // The failure check comes before the count, so a failed attempt leaves generated unchanged. The
  // keyframe at 0 tells these captions from the empty ones a clip makes by default.
  std::shared_ptr<LeftParameter<CaptionData>> generate(
      Media const* media, std::weak_ptr<ThreadSafe const> projectMutex) const override {
    if (counts_->failing) {
      throw OrvantaException("no captions today");
    }
    ++counts_->generated;
    auto captions = EmptyCaptionsParameterGenerator().generate(media, std::move(projectMutex));
    captions->setKeyFrame(0, caption("Hello"), 0);
    return captions;
  }

 private:
  std::shared_ptr<Counts> counts_;
};

// Each test gets a fresh fixture, and with it a project of its own which the clips and effects
// made here share.
class AudioMediaImplTest : public ::testing::Test {
 protected:
  // A range is a start and a duration, so the default clip covers media times 0 to 100.
  std::shared_ptr<FakeAudioClip> clip(Range<OrvTime> const& mediaRange = {0, 100}) {
    return FakeAudioClip::create(project, mediaRange);
  }

  std::shared_ptr<GenericEffect> effect(std::string const& name = "Glow") {
    return std::make_shared<GenericEffect>(name, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(AudioMediaImplTest, ANewMediaPlaysAtFullVolumeWithoutCaptions) {
  auto const media = FakeAudioClip::create(project, {10, 50}, {48000, 24, 2});

  EXPECT_EQ(media->attributeSampleRate()->value(), 48000u);
  EXPECT_EQ(media->attributeBitDepth()->value(), 24u);
  EXPECT_EQ(media->gain()->value(), 1.0);
  EXPECT_EQ(media->identAttribute()->value(), "");
  EXPECT_EQ(media->volume()->name(), "volume");
  ASSERT_EQ(media->volume()->numKeyFrames(), 1);
  auto const first = std::as_const(*media->volume()).keyFrameAtTime(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value(), 1.0);
  EXPECT_EQ(first->leadInLength(), RationalTime(0));
  EXPECT_EQ(media->toc()->numKeyFrames(), 0);
  EXPECT_EQ(media->quiz()->numKeyFrames(), 0);
  EXPECT_FALSE(media->hasCaptions());
  // The toc and the quiz were handed out just above, yet the count is one: markers without
  // keyframes and captions not made yet are left out, and the volume remains.
  EXPECT_EQ(media->numParameters(), 1);
  EXPECT_EQ(media->numAttributes(), 4);
  EXPECT_EQ(media->description(), "AudioMediaImpl\n");
  // The media range starts at 10, but a new clip lies at 0 on its track; it takes over just the
  // duration of 50.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 50));
}

TEST_F(AudioMediaImplTest, MakesItsCaptionsOnceOnFirstRequest) {
  auto const media = clip();
  auto const made = media->captions();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(media->hasCaptions());
  EXPECT_EQ(made->name(), "captions");
  EXPECT_EQ(made->numKeyFrames(), 0);
  // Later requests, const or not, must return this same object, or keyframes set through one
  // pointer would be missing from the next.
  EXPECT_EQ(media->captions(), made);
  EXPECT_EQ(std::as_const(*media).captions(), made);

  // Another generator serves only media whose captions are not made yet.
  auto const counts = std::make_shared<CountingGenerator::Counts>();
  media->setCaptionsParameterGenerator(std::make_shared<CountingGenerator>(counts));
  EXPECT_EQ(media->captions(), made);
  EXPECT_EQ(counts->generated, 0);

  // A const request makes them too, with the generator of the moment.
  auto const other = clip();
  other->setCaptionsParameterGenerator(std::make_shared<CountingGenerator>(counts));
  auto const generated = std::as_const(*other).captions();
  EXPECT_EQ(counts->generated, 1);
  EXPECT_EQ(generated->valueAtTime(0), caption("Hello"));
  EXPECT_EQ(other->captions(), generated);
  EXPECT_EQ(counts->generated, 1);
}

TEST_F(AudioMediaImplTest, AFailingOrMissingGeneratorLeavesTheMediaWithoutCaptions) {
  auto const media = clip();
  auto const counts = std::make_shared<CountingGenerator::Counts>();
  counts->failing = true;
  media->setCaptionsParameterGenerator(std::make_shared<CountingGenerator>(counts));
  // The generator's exception reaches the caller and nothing is stored, so hasCaptions stays false
  // and a later request can try again.
  EXPECT_THROW(std::as_const(*media).captions(), OrvantaException);
  EXPECT_FALSE(media->hasCaptions());

  // The same generator is now allowed to succeed. The earlier failure was not remembered, so this
  // request makes the captions.
  counts->failing = false;
  EXPECT_EQ(media->captions()->valueAtTime(0), caption("Hello"));

  auto const orphan = clip();
  // A null generator is accepted here; the error comes when captions are requested and there is
  // nothing to make them with.
  orphan->setCaptionsParameterGenerator(nullptr);
  try {
    orphan->captions();
    ADD_FAILURE() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_EQ(std::string(e.what()),
              "trying to make captions without a captions parameter generator");
  }
  EXPECT_FALSE(orphan->hasCaptions());
}

TEST_F(AudioMediaImplTest, VolumeAndCaptionsFollowTheMediaTimeScalar) {
  auto const media = clip();
  media->volume()->setKeyFrame(10, 0.0, 0);
  media->captions()->setKeyFrame(0, caption("A"), 0);
  media->captions()->setKeyFrame(10, caption("B"), 0);

  // Less than one scaled unit before a keyframe shows that keyframe.
  EXPECT_EQ(media->volume()->valueAtTime(RationalTime(19, 2)), 0.0);
  EXPECT_EQ(media->captions()->valueAtTime(RationalTime(19, 2)), caption("B"));
  // Played four times slower, half a unit scales to two.
  ParentlessMediaEditor(media).stretch(4.0);
  // Two scaled units are too far from the keyframe to show it, so the volume interpolates from 1.0
  // at 0 to 0.0 at 10, which gives 0.05 at 9.5. Captions do not interpolate and hold the one set
  // at 0.
  EXPECT_NEAR(media->volume()->valueAtTime(RationalTime(19, 2)), 0.05, 1e-12);
  EXPECT_EQ(media->captions()->valueAtTime(RationalTime(19, 2)), caption("A"));
}

TEST_F(AudioMediaImplTest, ACopyHasItsOwnStateAndNeitherObserversNorLinks) {
  auto const media = clip();
  auto const partner = clip();
  media->addLink(partner);
  media->addEffect(effect());
  media->volume()->setKeyFrame(10, 0.5, 0);
  media->gain()->setValue(2.0);
  media->identAttribute()->setValue("voice");
  media->toc()->setKeyFrame(0, "Intro", 0);
  // The modification refers to the original's volume. The copy has to point its own modification
  // at its own volume, which is checked further down.
  media->addLeftEdgeModification("fade", EdgeModification(media->volume(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 20);
  auto const counts = std::make_shared<CountingGenerator::Counts>();
  media->setCaptionsParameterGenerator(std::make_shared<CountingGenerator>(counts));
  UpdateCounter counter;
  // Attached after the set-up, so the count starts at zero and anything it shows comes from
  // copying or from edits made to the copy.
  media->attach(&counter);

  auto const copy = sharedClone(*media);
  EXPECT_EQ(counter.count(), 0);

  // The generator is cloned, the captions not made: there were none to copy.
  EXPECT_EQ(counts->cloned, 1);
  EXPECT_FALSE(copy->hasCaptions());
  // This request goes to the copy's cloned generator. The shared count rises to one while the
  // original still has no captions, so making them for a copy does not reach back.
  EXPECT_EQ(copy->captions()->valueAtTime(0), caption("Hello"));
  EXPECT_EQ(counts->generated, 1);
  EXPECT_FALSE(media->hasCaptions());

  EXPECT_NE(copy->volume(), media->volume());
  EXPECT_NE(copy->gain(), media->gain());
  EXPECT_NE(copy->identAttribute(), media->identAttribute());
  EXPECT_NE(copy->toc(), media->toc());
  EXPECT_NE(copy->attributeSampleRate(), media->attributeSampleRate());
  EXPECT_EQ(copy->volume()->valueAtTime(10), 0.5);
  EXPECT_EQ(copy->gain()->value(), 2.0);
  EXPECT_EQ(copy->identAttribute()->value(), "voice");
  EXPECT_EQ(copy->toc()->valueAtTime(0), "Intro");
  EXPECT_EQ(copy->attributeSampleRate()->value(), 44100u);
  // Equal values alone could come from a shared parameter; changing the copy's keyframe and
  // finding 0.5 still in the original shows they are separate.
  copy->volume()->setKeyFrameValue(10, 0.25);
  EXPECT_EQ(media->volume()->valueAtTime(10), 0.5);

  ASSERT_EQ(copy->numEffects(), 1);
  EXPECT_NE(copy->effectAtIndex(0), media->effectAtIndex(0));
  // The effect is a new object whose parent and time converter are both the copy. Were either
  // still the original, the effect would follow the timing of the wrong media.
  EXPECT_EQ(copy->effectAtIndex(0)->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  EXPECT_EQ(copy->effectAtIndex(0)->effectTimeConverter(), copy.get());
  auto const fades = copy->leftEdgeModifications("fade");
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].parameter(), copy->volume());

  EXPECT_EQ(copy->linkBegin(), copy->linkEnd());
  ParentlessMediaEditor(copy).move(1);
  EXPECT_EQ(counter.count(), 0);
  // The counter was attached by address and is declared after the media, so it is destroyed first
  // and has to be detached before the test ends.
  media->detach(&counter);

  // A media whose captions exist hands a clone of them to its copy.
  auto const second = sharedClone(*copy);
  ASSERT_TRUE(second->hasCaptions());
  EXPECT_NE(second->captions(), copy->captions());
  EXPECT_EQ(second->captions()->valueAtTime(0), caption("Hello"));
  // The count is still one from the first copy's request: the second copy received cloned captions
  // and did not call a generator.
  EXPECT_EQ(counts->generated, 1);
}

TEST_F(AudioMediaImplTest, ACopyOutlivesItsOriginalAndItsPartsOutliveBoth) {
  auto original = clip();
  original->volume()->setKeyFrame(10, 0.0, 0);
  original->captions()->setKeyFrame(0, caption("A"), 0);
  original->captions()->setKeyFrame(10, caption("B"), 0);
  auto copy = sharedClone(*original);
  // Held apart from their media.
  auto const volume = original->volume();
  auto const captions = original->captions();

  // The copy's parameters consult the copy: slowed down, half a unit before a keyframe is two.
  ParentlessMediaEditor(copy).stretch(4.0);
  // Drops the last owner of the original, so the reads that follow fail if the copy's parameters
  // still depend on it. The separately held volume and captions stay alive through their own
  // pointers.
  original.reset();
  EXPECT_NEAR(copy->volume()->valueAtTime(RationalTime(19, 2)), 0.05, 1e-12);
  EXPECT_EQ(copy->captions()->valueAtTime(RationalTime(19, 2)), caption("A"));
  EXPECT_EQ(copy->captions()->valueAtTime(10), caption("B"));

  // Parts whose media is gone consult nobody: plain steps and interpolation.
  EXPECT_NEAR(volume->valueAtTime(RationalTime(19, 2)), 0.05, 1e-12);
  // The original played at scalar 1, where half a unit before the keyframe would show B and a
  // volume of 0.0. Getting A and 0.05 shows that the media's time no longer takes part.
  EXPECT_EQ(captions->valueAtTime(RationalTime(19, 2)), caption("A"));
  auto const copiedCaptions = copy->captions();
  copy.reset();
  // The copy at scalar 4 gave A here as well, so this checks that the captions can still be read
  // without their media, not that the answer changes.
  EXPECT_EQ(copiedCaptions->valueAtTime(RationalTime(19, 2)), caption("A"));
}

TEST_F(AudioMediaImplTest, IsTheParentOfItsEffects) {
  auto const media = clip();
  auto const glow = effect();
  EXPECT_EQ(media->addEffect(glow), 0);
  EXPECT_EQ(glow->parentEffectable().lock(), std::shared_ptr<Effectable>(media));
  EXPECT_EQ(glow->effectTimeConverter(), media.get());
  auto const blur = effect("Captions");
  // Inserting at 0 pushes the first effect to index 1, which is the index removed further down.
  media->insertEffect(blur, 0);
  EXPECT_EQ(blur->parentEffectable().lock(), std::shared_ptr<Effectable>(media));

  // A refused index gives the effect back its previous parent.
  auto const other = clip();
  auto const wandering = effect();
  other->addEffect(wandering);
  // The list holds two effects, so 7 is out of range. The effect must not end up claiming a parent
  // that refused it, hence the check that the other clip is still its parent.
  EXPECT_THROW(media->insertEffect(wandering, 7), IndexException);
  EXPECT_EQ(wandering->parentEffectable().lock(), std::shared_ptr<Effectable>(other));

  media->removeEffect(1);
  // Removal clears the parent and the time converter together; an effect kept by its caller must
  // not go on using a media it has left.
  EXPECT_EQ(glow->parentEffectable().lock(), nullptr);
  EXPECT_EQ(glow->effectTimeConverter(), nullptr);
  media->removeEffect(std::shared_ptr<Effect const>(blur));
  EXPECT_EQ(blur->parentEffectable().lock(), nullptr);
  EXPECT_EQ(media->numEffects(), 0);

  // A media no shared pointer owns cannot be a parent: refused before anything changes.
  std::unique_ptr<FakeAudioClip> unowned(media->clone());
  // Becoming a parent needs a shared pointer to the media itself, which a media held by a
  // unique_ptr cannot give. The empty effect list and the null parent below show that neither side
  // was half changed.
  EXPECT_THROW(unowned->addEffect(glow), std::bad_weak_ptr);
  EXPECT_THROW(unowned->insertEffect(glow, 0), std::bad_weak_ptr);
  EXPECT_EQ(unowned->numEffects(), 0);
  EXPECT_EQ(glow->parentEffectable().lock(), nullptr);
}

TEST_F(AudioMediaImplTest, ReportsEachChangeOnce) {
  auto const media = clip();
  auto const partner = clip();
  UpdateCounter counter;
  media->attach(&counter);

  ParentlessMediaEditor(media).move(5);
  ParentlessMediaEditor(media).trimStart(10);
  ParentlessMediaEditor(media).stretch(2.0);
  EXPECT_EQ(counter.count(), 3);
  {
    // While the collection is open, changes are held back, so the count stays at 3 inside the
    // block. Its end reports the link, the trim and the new effect as one update, which makes 4.
    UpdateCollector::Collection collection;
    media->joinLinkGroup(partner);
    ParentlessMediaEditor(media).trimEnd(10);
    media->addEffect(effect());
    EXPECT_EQ(counter.count(), 3);
  }
  EXPECT_EQ(counter.count(), 4);
  EXPECT_TRUE(media->isLinked(partner));

  // Captions and parameters report to their own observers, not to the media's.
  media->captions()->setKeyFrame(0, caption("x"), 0);
  media->volume()->setKeyFrame(5, 0.5, 0);
  media->gain()->setValue(3.0);
  EXPECT_EQ(counter.count(), 4);
  media->detach(&counter);
}

// What a new clip of 50 at media time 10, at 48000 Hz and 24 bits, writes.
constexpr char const* kNewClipXml =
    "<FakeAudioClip id=\"1\" start=\"0\" duration=\"50\" scalar=\"1/1\" mediaStart=\"10/1\" "
    "mediaDuration=\"50/1\" >\n"
    " <Parameters>\n"
    "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
    " </Parameters>\n"
    " <Attributes>\n"
    "  <Attribute id=\"3\" value=\"\" name=\"ident\"/>\n"
    "  <Attribute id=\"4\" value=\"48000\" name=\"sampleRate\"/>\n"
    "  <Attribute id=\"5\" value=\"24\" name=\"bitDepth\"/>\n"
    "  <Attribute id=\"6\" value=\"1\" name=\"gain\"/>\n"
    " </Attributes>\n"
    "</FakeAudioClip>\n";

TEST_F(AudioMediaImplTest, WritesANewMediaWithItsVolumeAndFourAttributes) {
  auto const media = FakeAudioClip::create(project, {10, 50}, {48000, 24, 2});
  EXPECT_EQ(writeXml(*media), kNewClipXml);
  // Writing must not make the captions as a side effect, since made captions would then appear in
  // the next output.
  EXPECT_FALSE(media->hasCaptions());
}

// The volume is made when first handed out, and writes then what the media wrote before; a
// copy of a media that had not made it writes the same too.
TEST_F(AudioMediaImplTest, TheVolumeMadeLateWritesWhatTheMediaWroteBefore) {
  auto const media = FakeAudioClip::create(project, {10, 50}, {48000, 24, 2});
  // Copied before the volume of either media is requested, so the copy has to write the default
  // volume without having been given one.
  auto const copy = sharedClone(*media);
  std::string const unmade = writeXml(*media);
  EXPECT_EQ(writeXml(*copy), unmade);
  EXPECT_EQ(media->volume()->numKeyFrames(), 1);
  EXPECT_EQ(writeXml(*media), unmade);
  EXPECT_NE(copy->volume(), media->volume());
  EXPECT_EQ(writeXml(*copy), unmade);
}

// The volume, the three attributes and the markers are each made when first asked for. A copy
// copies only the made ones, so that a media with any of them made, and its copy, write what a
// new media writes, numbered alike.
TEST_F(AudioMediaImplTest, ACopyWithSomePartsMadeWritesWhatTheOriginalWrites) {
  using Ask = void (*)(FakeAudioClip&);
  // The position in this array is the bit that selects the part in the loop below. Lambdas without
  // captures convert to the plain function pointer type, so they fit in one array.
  Ask const asks[] = {
      [](FakeAudioClip& media) { media.volume(); },
      [](FakeAudioClip& media) { media.attributeSampleRate(); },
      [](FakeAudioClip& media) { media.attributeBitDepth(); },
      [](FakeAudioClip& media) { media.gain(); },
      [](FakeAudioClip& media) { media.identAttribute(); },
      [](FakeAudioClip& media) { media.toc(); },
      [](FakeAudioClip& media) { media.quiz(); },
  };
  // Seven parts give 128 subsets. With made at 9, for instance, bits 0 and 3 are set, and the
  // volume and the gain are requested before the copy is taken.
  constexpr unsigned kSubsets = 1U << std::size(asks);
  for (unsigned made = 0; made < kSubsets; ++made) {
    SCOPED_TRACE(made);
    auto const media = FakeAudioClip::create(project, {10, 50}, {48000, 24, 2});
    for (std::size_t part = 0; part < std::size(asks); ++part) {
      if ((made & (1U << part)) != 0) {
        asks[part](*media);
      }
    }
    // The copy is taken before either media is written, so that writing cannot influence which
    // parts exist at the moment of copying.
    auto const copy = sharedClone(*media);
    EXPECT_EQ(writeXml(*media), kNewClipXml);
    EXPECT_EQ(writeXml(*copy), kNewClipXml);
  }

  // Made and changed, a part is copied with its value; the copy's unmade parts still write
  // their defaults.
  auto const media = FakeAudioClip::create(project, {10, 50}, {48000, 24, 2});
  media->gain()->setValue(0.5);
  media->identAttribute()->setValue("voice");
  auto const copy = sharedClone(*media);
  EXPECT_EQ(writeXml(*copy), writeXml(*media));
  EXPECT_EQ(copy->gain()->value(), 0.5);
  EXPECT_EQ(copy->identAttribute()->value(), "voice");
  // The test had not requested this attribute from either media. The copy still answers with the
  // 48000 the original was created with, not the 44100 of a default clip.
  EXPECT_EQ(copy->attributeSampleRate()->value(), 48000u);
}

TEST_F(AudioMediaImplTest, WritesKeyframesCaptionsEffectsLinksAndEdgeModificationsInOrder) {
  auto const media = FakeAudioClip::create(project, {10, 50}, {48000, 24, 2});
  auto const partner = FakeAudioClip::create(project, {10, 50});
  // With a second keyframe the volume no longer fits the one-line form of a new clip; it is
  // written with its interpolater and a list of keyframes.
  media->volume()->setKeyFrame(20, 0.25, 0);
  media->toc()->setKeyFrame(0, "Intro", 0);
  // The ampersand in the text checks that caption values are escaped when they become XML
  // attributes.
  media->captions()->setKeyFrame(0, caption("Hi & bye", 2), 0);
  media->identAttribute()->setValue("voice");
  media->gain()->setValue(0.5);
  media->addEffect(effect("Captions"));
  media->addLink(partner);
  media->addLeftEdgeModification("fade", EdgeModification(media->volume(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 10);
  media->addMetaData("title", "T");
  media->addExtraDataProvider(std::make_shared<MemoProvider>());

  // Ids are given in the order of writing, and a repeated reference reuses the number: the edge
  // modification names the volume as 2. The partner gets 16 through its link although it is not
  // written out here.
  EXPECT_EQ(
      writeXml(*media),
      "<FakeAudioClip id=\"1\" start=\"0\" duration=\"50\" scalar=\"1/1\" mediaStart=\"10/1\" "
      "mediaDuration=\"50/1\" >\n"
      " <Parameters>\n"
      "  <InterpolatingParam id=\"2\"  name=\"volume\">\n"
      "   <Parameters>\n"
      "    <Parameter id=\"3\"  name=\"interpolater\">\n"
      "     <Keyframes>\n"
      "     <Keyframe id=\"4\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
      "     </Keyframes>\n"
      "    </Parameter>\n"
      "   </Parameters>\n"
      "   <Keyframes>\n"
      "   <Keyframe id=\"5\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" />\n"
      "   <Keyframe id=\"6\"  time=\"20/1\" value=\"0.25\" leadInLength=\"0/1\" />\n"
      "   </Keyframes>\n"
      "  </InterpolatingParam>\n"
      "  <Parameter id=\"7\"  name=\"toc\">\n"
      "   <Keyframes>\n"
      "   <Keyframe id=\"8\"  time=\"0/1\" value=\"Intro\" leadInLength=\"0/1\" />\n"
      "   </Keyframes>\n"
      "  </Parameter>\n"
      "  <Parameter id=\"9\"  name=\"captions\">\n"
      "   <Keyframes>\n"
      "   <Keyframe id=\"10\"  time=\"0/1\" value=\"{8,Hi &amp; bye,2}\" leadInLength=\"0/1\" "
      "/>\n"
      "   </Keyframes>\n"
      "  </Parameter>\n"
      " </Parameters>\n"
      " <Effects>\n"
      "  <GenericEffect id=\"11\" name = \"Captions\" >\n"
      "   <Parameters>\n"
      "   </Parameters>\n"
      "  </GenericEffect>\n"
      " </Effects>\n"
      " <Attributes>\n"
      "  <Attribute id=\"12\" value=\"voice\" name=\"ident\"/>\n"
      "  <Attribute id=\"13\" value=\"48000\" name=\"sampleRate\"/>\n"
      "  <Attribute id=\"14\" value=\"24\" name=\"bitDepth\"/>\n"
      "  <Attribute id=\"15\" value=\"0.5\" name=\"gain\"/>\n"
      " </Attributes>\n"
      " <MetaData>\n"
      "  <entry key=\"title\" val=\"T\"/>\n"
      " </MetaData>\n"
      " <LinkedMedia>\n"
      "  <MediaLink link=\"16\"/>\n"
      " </LinkedMedia>\n"
      " <LeftEdgeMods length=\"10/1\" groupName=\"fade\">\n"
      "  <EdgeMod parameter=\"2\">\n"
      "   <FadeInFunc id=\"17\"  />\n"
      "  </EdgeMod>\n"
      " </LeftEdgeMods>\n"
      " <ExtraData>\n"
      "  <Entry key=\"memo\">\n"
      "  </Entry>\n"
      " </ExtraData>\n"
      "</FakeAudioClip>\n");

  // The toc disappears again without keyframes; the captions stay once made.
  media->toc()->removeKeyFrame(0);
  media->captions()->removeKeyFrame(0);
  // Numbering starts again for each writing. Without the toc, the captions move up from id 9 to 7
  // and are written as an empty parameter, because captions once made are kept even with no
  // keyframes.
  std::string const xml = writeXml(*media);
  EXPECT_EQ(xml.find("name=\"toc\""), std::string::npos);
  EXPECT_NE(xml.find("  </InterpolatingParam>\n"
                     "  <Parameter id=\"7\"  name=\"captions\"/>\n"
                     " </Parameters>\n"),
            std::string::npos)
      << xml;
}

// Readers that ask a new media for its captions at once all get the one parameter, made once.
TEST_F(AudioMediaImplTest, ConcurrentFirstReadsOfTheCaptionsMakeThemOnce) {
  constexpr int kThreads = 8;
  auto const media = clip();
  auto const counts = std::make_shared<CountingGenerator::Counts>();
  media->setCaptionsParameterGenerator(std::make_shared<CountingGenerator>(counts));
  std::shared_ptr<FakeAudioClip const> const reader = media;

  // Sized in advance so that each thread writes its own element and the vector needs no lock.
  std::vector<LeftParameter<CaptionData> const*> seen(kThreads, nullptr);
  std::atomic<int> arrived{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      arrived.fetch_add(1);
      // Holds each thread until all eight have arrived, so that the first requests overlap. A
      // thread that gives up waiting leaves its slot null, which the comparison at the end
      // reports.
      if (!testing::eventually([&] { return arrived.load() == kThreads; })) {
        return;
      }
      auto const captions = reader->captions();
      seen[i] = captions.get();
      EXPECT_TRUE(reader->hasCaptions());
      EXPECT_EQ(captions->valueAtTime(0), caption("Hello"));
    });
  }
  // All threads must be joined before seen is read, since nothing else orders their writes before
  // the checks.
  for (std::thread& thread : threads) {
    thread.join();
  }

  EXPECT_EQ(counts->generated, 1);
  for (auto const* got : seen) {
    EXPECT_EQ(got, media->captions().get());
  }
}

// Readers that ask a new media for a part it has not made yet, all at once, all get the one
// object: the volume, each attribute and each marker.
TEST_F(AudioMediaImplTest, ConcurrentFirstRequestsOfEachPartGetOneObject) {
  constexpr int kThreads = 8;
  constexpr int kParts = 7;
  auto const media = clip();
  std::shared_ptr<FakeAudioClip const> const reader = media;
  // Only addresses are kept and the returned shared pointers are dropped at once. Comparing them
  // later is meaningful because the media holds on to the parts it has made.
  auto const partsOf = [](FakeAudioClip const& readMedia) {
    return std::vector<void const*>{readMedia.volume().get(),
                                    readMedia.attributeSampleRate().get(),
                                    readMedia.attributeBitDepth().get(),
                                    readMedia.gain().get(),
                                    readMedia.identAttribute().get(),
                                    readMedia.toc().get(),
                                    readMedia.quiz().get()};
  };

  auto const seen =
      testing::readTogether(*project->mutex(), kThreads, [&] { return partsOf(*reader); });

  // Read after the threads are done, so the first requests really were the concurrent ones and
  // this list is what each of theirs is measured against.
  std::vector<void const*> const parts = partsOf(*reader);
  ASSERT_EQ(parts.size(), static_cast<std::size_t>(kParts));
  for (void const* part : parts) {
    // Without this check, readers that all received null would agree with each other and pass.
    EXPECT_NE(part, nullptr);
  }
  for (auto const& got : seen) {
    EXPECT_EQ(got, parts);
  }
}

}  // namespace
}  // namespace Orvanta
