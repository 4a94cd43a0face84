#include "orvanta/media/kinds/UnifiedMedia.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/components/UMediaState.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/SharedCloneWithSourceWorker.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/NestedGroups.h"
#include "support/media/StatsSource.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/ExceptionMessage.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeEffect;
using testing::FakeProject;
using testing::freshTransformerXml;
using testing::messageOf;
using testing::nestedGroups;
using testing::writeXml;

// A sound or a picture that refuses its edits once told to ("balked"), so that the second half
// of an edit can refuse after the first was edited.
template <typename Half>
class Balking : public Half {
 public:
  using Half::Half;

  void move(OrvTime offset) override {
    balkOr([&] { Half::move(offset); });
  }
  void setTrackStart(OrvTime start) override {
    balkOr([&] { Half::setTrackStart(start); });
  }
  void trimStart(OrvTime offset) override {
    balkOr([&] { Half::trimStart(offset); });
  }
  void trimEnd(OrvTime offset) override {
    balkOr([&] { Half::trimEnd(offset); });
  }
  SafeRational rationalStretch(SafeRational scalar) override {
    balkOr([] {});
    return Half::rationalStretch(scalar);
  }

  bool balks = false;

 private:
  void balkOr(std::function<void()> const& edit) {
    if (balks) {
      throw OrvantaException("balked");
    }
    edit();
  }
};

using BalkingSound = Balking<AMFile>;
using BalkingPicture = Balking<TextBox>;

class UnifiedMediaTest : public ::testing::Test {
 protected:
  // A sound of the file "sound.wav" (0 to 5000) showing `duration` from `mediaStart`.
  std::shared_ptr<AMFile> sound(OrvTime duration = 1000, OrvTime mediaStart = 0) const {
    return std::make_shared<AMFile>(Range<OrvTime>(mediaStart, duration), 48000, 16, project,
                                    "sound.wav", 5000, 0, 1, 0);
  }
  // A picture of the file "video.avi" (0 to 5000) showing `duration` from 0.
  std::shared_ptr<StandardVMFile> picture(OrvTime duration = 1000) const {
    return std::shared_ptr<StandardVMFile>(StandardVMFile::create(
        Range<OrvTime>(0, duration), Rect<float>(), project, "video.avi", 5000, 0, 0));
  }
  std::shared_ptr<UnifiedMedia> unified(std::shared_ptr<AudioMedia> audio,
                                        std::shared_ptr<VisualMedia> visual) const {
    return std::make_shared<UnifiedMedia>(std::move(audio), std::move(visual), project, true);
  }

  // The halves of `media`.
  static std::pair<std::shared_ptr<AudioMedia const>, std::shared_ptr<VisualMedia const>> halvesOf(
      UnifiedMedia const& media) {
    std::pair<std::shared_ptr<AudioMedia const>, std::shared_ptr<VisualMedia const>> halves;
    media.accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                              std::shared_ptr<VisualMedia const> const& visual) {
      halves = {audio, visual};
    });
    return halves;
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(UnifiedMediaTest, BindsItsHalvesToOneDuration) {
  auto const audio = sound(1000);
  auto const visual = picture(1200);
  auto const media = unified(audio, visual);
  // The longer picture lost its last 200; the halves answer to the unified media.
  EXPECT_EQ(visual->trackRange(), Range<OrvTime>(0, 1000));
  EXPECT_EQ(visual->mediaRange(), Range<double>(0, 1000));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 1000));
  EXPECT_EQ(media->storedTrackRange(), Range<OrvTime>(0, 1000));
  EffectTimeConverter const* const converter = media.get();
  EXPECT_EQ(audio->timeConverterParent(), converter);
  EXPECT_EQ(visual->timeConverterParent(), converter);
  EXPECT_EQ(media->timeConverterParent(), nullptr);
  EXPECT_TRUE(media->parentTrack().expired());
  EXPECT_EQ(halvesOf(*media).first, audio);

  // Without sharing, the unified media binds copies and leaves the given halves alone.
  auto const longSound = sound(1500);
  auto const copied = std::make_shared<UnifiedMedia>(longSound, visual, project, false);
  auto const [audioCopy, visualCopy] = halvesOf(*copied);
  EXPECT_NE(audioCopy, longSound);
  EXPECT_NE(visualCopy, visual);
  EXPECT_EQ(audioCopy->trackRange(), Range<OrvTime>(0, 1000));
  EXPECT_EQ(longSound->trackRange(), Range<OrvTime>(0, 1500));

  // Halves of equal durations at different starts are not aligned: the range is their overlap.
  auto const late = sound(1000);
  ParentlessMediaEditor(late).setTrackStart(400);
  EXPECT_EQ(unified(late, picture(1000))->trackRange(), Range<OrvTime>(400, 600));
  auto const later = sound(100);
  ParentlessMediaEditor(later).setTrackStart(400);
  EXPECT_EQ(unified(later, picture(100))->trackRange(), Range<OrvTime>(0, 0));

  // Destroyed, it leaves no converter behind in a half that lives on, and nothing watching it.
  auto const kept = sound();
  unified(kept, picture()).reset();
  EXPECT_EQ(kept->timeConverterParent(), nullptr);
  ParentlessMediaEditor(kept).trimEnd(10);
  EXPECT_EQ(kept->trackRange(), Range<OrvTime>(0, 990));
}

TEST_F(UnifiedMediaTest, RefusesMissingHalvesAndHalvesOnATrack) {
  auto const tracked = GenericTrack::create(project);
  auto const placedSound = sound();
  auto const placedPicture = picture();
  tracked->addMedia(placedSound, 0);
  tracked->addMedia(placedPicture, 2000);
  struct Case {
    std::shared_ptr<AudioMedia> audio;
    std::shared_ptr<VisualMedia> visual;
    char const* message;
  };
  std::vector<Case> const cases = {
      {nullptr, nullptr, "created a unified media without an audiomedia"},
      {sound(), nullptr, "created a unified media without an visualmedia"},
      {placedSound, picture(),
       "unable to create unified media with audio media having a parent track"},
      {sound(), placedPicture,
       "unable to create unified media with video media having a parent track"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    for (bool const share : {true, false}) {
      EXPECT_EQ(messageOf([&] { UnifiedMedia(c.audio, c.visual, project, share); }), c.message);
    }
  }
}

TEST_F(UnifiedMediaTest, EditsBothHalvesAlike) {
  struct Case {
    char const* name;
    std::function<void(ParentlessMediaEditor&)> edit;
    Range<OrvTime> range;
  };
  std::vector<Case> const cases = {
      {"move", [](ParentlessMediaEditor& m) { m.move(50); }, {50, 1000}},
      {"setTrackStart", [](ParentlessMediaEditor& m) { m.setTrackStart(300); }, {300, 1000}},
      {"trimStart", [](ParentlessMediaEditor& m) { m.trimStart(100); }, {100, 900}},
      {"trimEnd", [](ParentlessMediaEditor& m) { m.trimEnd(-100); }, {0, 1100}},
      {"rationalStretch",
       [](ParentlessMediaEditor& m) {
         EXPECT_EQ(m.rationalStretch(SafeRational(2)), SafeRational(2));
       },
       {0, 2000}},
      {"stretch", [](ParentlessMediaEditor& m) { EXPECT_EQ(m.stretch(0.5), 0.5); }, {0, 500}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto const media = unified(sound(), picture());
    ParentlessMediaEditor editor(media);
    c.edit(editor);
    EXPECT_EQ(media->trackRange(), c.range);
    EXPECT_EQ(media->storedTrackRange(), c.range);
    auto const [audio, visual] = halvesOf(*media);
    EXPECT_EQ(audio->trackRange(), c.range);
    EXPECT_EQ(visual->trackRange(), c.range);
  }
}

TEST_F(UnifiedMediaTest, AnEditOneHalfRefusesChangesNeither) {
  struct Case {
    char const* name;
    std::function<void(ParentlessMediaEditor&)> edit;
    // Which half is edited second, and refuses.
    bool soundLast;
  };
  std::vector<Case> const cases = {
      {"move", [](ParentlessMediaEditor& m) { m.move(50); }, false},
      {"setTrackStart", [](ParentlessMediaEditor& m) { m.setTrackStart(300); }, false},
      {"trimStart", [](ParentlessMediaEditor& m) { m.trimStart(100); }, false},
      {"trimEnd", [](ParentlessMediaEditor& m) { m.trimEnd(100); }, false},
      {"rationalStretch", [](ParentlessMediaEditor& m) { m.rationalStretch(SafeRational(2)); },
       true},
      {"stretch", [](ParentlessMediaEditor& m) { m.stretch(0.5); }, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto const audio = std::make_shared<BalkingSound>(Range<OrvTime>(0, 1000), 48000, 16, project,
                                                      "sound.wav", 5000, 0, 1, 0);
    auto const visual = std::make_shared<BalkingPicture>("Title", 1000, 200.0F, 100.0F, project);
    auto const media = unified(audio, visual);
    (c.soundLast ? audio->balks : visual->balks) = true;
    std::string const before = writeXml(*media);
    ParentlessMediaEditor editor(media);
    EXPECT_EQ(messageOf([&] { c.edit(editor); }), "balked");
    EXPECT_EQ(writeXml(*media), before);
    EXPECT_EQ(media->storedTrackRange(), Range<OrvTime>(0, 1000));
  }

  // A trim the sound takes and the picture cannot: refused before either half changes.
  auto const media = unified(sound(1000, 100), picture());
  std::string const before = writeXml(*media);
  EXPECT_FALSE(media->validTrimStart(-50));
  EXPECT_EQ(messageOf([&] { ParentlessMediaEditor(media).trimStart(-50); }),
            "invalid trim of unified media");
  EXPECT_EQ(messageOf([&] { ParentlessMediaEditor(media).trimEnd(-5000); }),
            "invalid trim of unified media");
  EXPECT_EQ(writeXml(*media), before);

  // A half never lies on a track of its own, so the halves are always edited together.
  auto const track = GenericTrack::create(project);
  auto const audio = std::const_pointer_cast<AudioMedia>(halvesOf(*media).first);
  EXPECT_EQ(messageOf([&] { track->addMedia(audio, 0); }),
            "a half of a unified media cannot lie on a track");
  EXPECT_TRUE(audio->parentTrack().expired());
  EXPECT_EQ(track->numMedias(), 0);
}

TEST_F(UnifiedMediaTest, ReadsItsTimingFromBothHalves) {
  auto const media = unified(sound(1000, 100), picture());
  EXPECT_EQ(media->mediaRange(), Range<double>(0.0, 1.0));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(SafeRational(0), SafeRational(1)));
  EXPECT_EQ(media->maxRationalMediaEnd(), SafeRational(1));
  // The sound may grow its start by 100, the picture not at all: the tighter limit holds.
  EXPECT_EQ(media->trimStartLimit(), 0);
  EXPECT_EQ(media->trimEndLimit(), -3900);

  // The picture at twice the time, stretched before it is bound: 2000 of the track, of which
  // binding keeps the 1000 the sound covers.
  auto const slow = picture();
  ParentlessMediaEditor(slow).rationalStretch(SafeRational(2));
  auto const stretched = unified(sound(1000, 100), slow);
  EXPECT_EQ(stretched->trackRange(), Range<OrvTime>(0, 1000));
  EXPECT_EQ(stretched->trackRangeWithMove(20), Range<OrvTime>(20, 1000));
  EXPECT_EQ(stretched->trackRangeWithTrimEnd(100), Range<OrvTime>(0, 900));
  EXPECT_EQ(stretched->trackRangeWithTrimStart(1500), Range<OrvTime>(0, 0));
  EXPECT_EQ(stretched->clippingParentTimeToThisTime(SafeRational(5000)), SafeRational(1000));
  EXPECT_EQ(stretched->clippingParentTimeToThisTime(SafeRational(-5)), SafeRational(0));
  // Scalars 1 and 2: the mean. Media durations of 1000 and 500 find other whole scalars.
  EXPECT_EQ(stretched->rationalScalar(), SafeRational(3, 2));
  EXPECT_EQ(stretched->findRationalScalar(SafeRational(2)), SafeRational(2));
  EXPECT_EQ(stretched->findRationalScalar(SafeRational(1, 3)), SafeRational(0));
  EXPECT_EQ(stretched->numParameters(), 2);

  // The picture's size at time 0, whatever time is asked.
  auto const titled =
      unified(sound(), std::make_shared<TextBox>("Title", 1000, 200.0F, 100.0F, project));
  EXPECT_EQ(titled->width(SafeRational(500)), 200.0F);
  EXPECT_EQ(titled->height(SafeRational(-3)), 100.0F);
}

TEST_F(UnifiedMediaTest, RestoresItsSnapshots) {
  auto const media = unified(sound(), picture());
  std::string const before = writeXml(*media);
  std::shared_ptr<MediaState> const state = media->state();
  ParentlessMediaEditor(media).move(70);
  ParentlessMediaEditor(media).trimEnd(200);
  ParentlessMediaEditor(media).restoreState(state);
  EXPECT_EQ(writeXml(*media), before);
  EXPECT_EQ(media->storedTrackRange(), Range<OrvTime>(0, 1000));

  ParentlessMediaEditor(media).restoreState(nullptr);
  EXPECT_EQ(writeXml(*media), before);
  // A snapshot of another kind is refused before any change.
  ParentlessMediaEditor(media).move(70);
  std::string const moved = writeXml(*media);
  EXPECT_EQ(
      messageOf([&] { ParentlessMediaEditor(media).restoreState(std::make_shared<MediaState>()); }),
      "Cannot restore state with non-UMediaState MediaState");
  EXPECT_EQ(writeXml(*media), moved);

  // A still half is put back whole, its sum of start trims included.
  auto const titled =
      unified(sound(), std::make_shared<TextBox>("Title", 1000, 200.0F, 100.0F, project));
  std::string const untrimmed = writeXml(*titled);
  std::shared_ptr<MediaState> const beforeTrim = titled->state();
  ParentlessMediaEditor(titled).trimStart(40);
  ParentlessMediaEditor(titled).restoreState(beforeTrim);
  EXPECT_EQ(writeXml(*titled), untrimmed);

  // The default: an empty snapshot of its own and the halves' defaults.
  auto const defaults = std::dynamic_pointer_cast<UMediaState>(media->defaultState());
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->trackRange(), Range<OrvTime>(0, 0));
  EXPECT_EQ(defaults->visualState()->trackRange(), Range<OrvTime>(0, 5000));
  EXPECT_EQ(defaults->audioState()->trackRange(), Range<OrvTime>(0, 5000));
}

// The effects of a unified media, as one order across its two halves.
class UnifiedMediaEffectsTest : public UnifiedMediaTest {
 protected:
  // An audio effect ("Captions" is one) and a picture effect.
  std::shared_ptr<Effect> audioEffect() const {
    return std::make_shared<FakeEffect>("Captions", project);
  }
  std::shared_ptr<Effect> pictureEffect() const {
    return std::make_shared<FakeEffect>("Glow", project);
  }
  static std::string placeOf(std::shared_ptr<Effect const> const& effect) {
    return effect->metaDataValue(UnifiedMedia::effectIndexKeyName());
  }
  static std::vector<std::shared_ptr<Effect const>> order(
      std::initializer_list<std::shared_ptr<Effect>> effects) {
    return {effects.begin(), effects.end()};
  }

  std::shared_ptr<UnifiedMedia> media = unified(sound(), picture());
  std::shared_ptr<AudioMedia const> audio = halvesOf(*media).first;
  std::shared_ptr<VisualMedia const> visual = halvesOf(*media).second;
};

TEST_F(UnifiedMediaEffectsTest, KeepsOneOrderAcrossTheHalves) {
  auto const a = audioEffect();
  auto const b = pictureEffect();
  EXPECT_EQ(media->addEffect(a), 0);
  EXPECT_EQ(media->addEffect(b), 1);
  EXPECT_EQ(audio->allEffects(), order({a}));
  EXPECT_EQ(visual->allEffects(), order({b}));
  EXPECT_EQ(media->allEffects(), order({a, b}));
  EXPECT_EQ(a->parentEffectable().lock(), std::shared_ptr<Effectable>(media));
  EXPECT_EQ(b->parentEffectable().lock(), std::shared_ptr<Effectable>(media));

  // Inserted at the front: the others move up, whatever half they are in.
  auto const e = pictureEffect();
  media->insertEffect(e, 0);
  EXPECT_EQ(media->allEffects(), order({e, a, b}));
  EXPECT_EQ(placeOf(e) + placeOf(a) + placeOf(b), "012");
  EXPECT_EQ(visual->allEffects(), order({b, e}));

  // Inserted at the end: as added.
  auto const f = audioEffect();
  media->insertEffect(f, media->numEffects());
  EXPECT_EQ(placeOf(f), "3");

  // Swapped: the places change, the halves' own lists do not.
  media->swapEffectOrder(0, 2);
  EXPECT_EQ(media->allEffects(), order({b, a, e, f}));
  EXPECT_EQ(visual->allEffects(), order({b, e}));
  EXPECT_EQ(media->effectAtIndex(2), e);

  // Removed: the others keep their places, and the next one added comes after them all.
  auto const [removed, position] = media->removeEffect(0);
  EXPECT_EQ(removed, b);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(b->parentEffectable().lock(), nullptr);
  EXPECT_EQ(placeOf(a) + placeOf(e) + placeOf(f), "123");
  EXPECT_EQ(media->removeEffect(f), std::make_pair(f, 2));
  auto const g = pictureEffect();
  EXPECT_EQ(media->addEffect(g), 2);
  EXPECT_EQ(placeOf(g), "3");
  std::vector<std::shared_ptr<Effect>> walked(media->effectBegin(), media->effectEnd());
  EXPECT_EQ(walked, (std::vector<std::shared_ptr<Effect>>{a, e, g}));
}

TEST_F(UnifiedMediaEffectsTest, RefusesBeforeAnyChange) {
  auto const a = audioEffect();
  media->addEffect(a);
  std::string const before = writeXml(*media);
  EXPECT_EQ(messageOf<IndexException>([&] { media->effectAtIndex(1); }), "Invalid index:1");
  EXPECT_EQ(messageOf<IndexException>([&] { media->insertEffect(pictureEffect(), 2); }),
            "Invalid index:2");
  EXPECT_EQ(messageOf<IndexException>([&] { media->swapEffectOrder(0, -1); }), "Invalid index:-1");
  EXPECT_EQ(messageOf<IndexException>([&] { media->removeEffect(3); }), "Invalid index:3");
  using EffectRefusal = ValueException<std::shared_ptr<Effect const>>;
  EXPECT_EQ(messageOf<EffectRefusal>([&] { media->removeEffect(nullptr); }),
            "trying to remove a null effect");
  EXPECT_EQ(messageOf<EffectRefusal>([&] { media->addEffect(nullptr); }),
            "trying to add a null effect");
  EXPECT_EQ(messageOf<EffectRefusal>([&] { media->removeEffect(audioEffect()); }),
            "effect to remove isn't found");
  EXPECT_EQ(writeXml(*media), before);

  // A unified media no shared pointer owns takes no effect, and the effect is left unplaced.
  UnifiedMedia loose(sound(), picture(), project, true);
  auto const unplaced = pictureEffect();
  EXPECT_THROW(loose.addEffect(unplaced), std::bad_weak_ptr);
  EXPECT_EQ(loose.numEffects(), 0);
  EXPECT_EQ(placeOf(unplaced), "");
}

TEST_F(UnifiedMediaEffectsTest, UndoesARemovalAndAnInsertionExactly) {
  // d, a, b in the unified order, while the picture half lists b before d.
  auto const a = audioEffect();
  auto const b = pictureEffect();
  auto const d = pictureEffect();
  media->addEffect(a);
  media->addEffect(b);
  media->insertEffect(d, 0);
  ASSERT_EQ(visual->allEffects(), order({b, d}));
  std::string const before = writeXml(*media);

  // A slot is the place in the half's own list.
  EXPECT_EQ(media->effectSlot(a), 0);
  EXPECT_EQ(media->effectSlot(b), 0);
  EXPECT_EQ(media->effectSlot(d), 1);
  EXPECT_EQ(media->effectSlot(pictureEffect()), -1);
  EXPECT_EQ(media->effectSlot(nullptr), -1);

  // A removed effect goes back to its slot with its place, the unified media its parent again.
  for (auto const& removed : {a, b, d}) {
    int const slot = media->effectSlot(removed);
    media->removeEffect(removed);
    media->restoreEffect(removed, slot);
    EXPECT_EQ(writeXml(*media), before);
    EXPECT_EQ(removed->parentEffectable().lock(), std::shared_ptr<Effectable>(media));
  }

  // An inserted effect is withdrawn with the places its insertion raised, wherever it went.
  for (int position : {0, 1, 2, 3}) {
    SCOPED_TRACE(position);
    auto const e = position % 2 == 0 ? audioEffect() : pictureEffect();
    media->insertEffect(e, position);
    EXPECT_EQ(media->withdrawEffect(e), std::make_pair(e, position));
    EXPECT_EQ(writeXml(*media), before);
  }

  // Refused before any change.
  using EffectRefusal = ValueException<std::shared_ptr<Effect const>>;
  EXPECT_EQ(messageOf<EffectRefusal>([&] { media->restoreEffect(nullptr, 0); }),
            "trying to insert a null effect");
  EXPECT_EQ(messageOf<IndexException>([&] { media->restoreEffect(pictureEffect(), 3); }),
            "Invalid index:3");
  EXPECT_EQ(messageOf<EffectRefusal>([&] { media->withdrawEffect(nullptr); }),
            "trying to remove a null effect");
  EXPECT_EQ(messageOf<EffectRefusal>([&] { media->withdrawEffect(audioEffect()); }),
            "effect to remove isn't found");
  EXPECT_EQ(writeXml(*media), before);
}

TEST_F(UnifiedMediaEffectsTest, PlacesEffectsThatCameWithoutAPlaceLast) {
  auto const a = audioEffect();
  auto const b = pictureEffect();
  media->addEffect(a);
  // An effect added to a half behind the unified media's back has no place: it comes last.
  auto const stray = pictureEffect();
  std::const_pointer_cast<VisualMedia>(visual)->addEffect(stray);
  media->addEffect(b);
  EXPECT_EQ(media->allEffects(), order({a, b, stray}));
  EXPECT_EQ(placeOf(b), "1");

  // Swapping it gives it a place.
  media->swapEffectOrder(2, 0);
  EXPECT_EQ(media->allEffects(), order({stray, b, a}));
  EXPECT_EQ(placeOf(stray) + placeOf(b) + placeOf(a), "012");

  // A place that is no number cannot be ordered.
  b->metaDataAttribute(UnifiedMedia::effectIndexKeyName())->setValue("first");
  EXPECT_THROW(media->allEffects(), boost::bad_lexical_cast);
}

TEST_F(UnifiedMediaTest, PutsARemovedEdgeModificationBackAtItsPlaceInItsHalf) {
  auto const audio = sound();
  auto const visual = picture();
  auto const media = unified(audio, visual);
  // The picture's two modifications read first, then the sound's.
  std::vector<std::shared_ptr<Parameter<double> const>> const parameters{
      std::as_const(*visual).opacity(), std::as_const(*visual).translation()->at(0),
      std::as_const(*audio).volume()};
  for (auto const& parameter : parameters) {
    media->addLeftEdgeModification("fade", EdgeModification(parameter, FadeInFunc()));
    media->addRightEdgeModification("fade", EdgeModification(parameter, FadeOutFunc()));
  }
  std::string const before = writeXml(*media);
  for (std::size_t index = 0; index < parameters.size(); ++index) {
    SCOPED_TRACE(index);
    media->restoreLeftEdgeModification(
        "fade", media->removeLeftEdgeModification("fade", parameters[index]), index);
    media->restoreRightEdgeModification(
        "fade", media->removeRightEdgeModification("fade", parameters[index]), index);
    EXPECT_EQ(writeXml(*media), before);
  }

  // The sound's modification cannot go back into the picture's part of the list; refused, it
  // stays with the caller.
  EdgeModification removed = media->removeLeftEdgeModification("fade", parameters[2]);
  EXPECT_EQ(messageOf<IndexException>(
                [&] { media->restoreLeftEdgeModification("fade", std::move(removed), 1); }),
            "Invalid index:1");
  media->restoreLeftEdgeModification("fade", std::move(removed), 2);
  EXPECT_EQ(writeXml(*media), before);
}

TEST_F(UnifiedMediaTest, CopiesAreIndependentOfTheOriginal) {
  auto const partner = sound();
  auto const media = unified(sound(), picture());
  media->addLink(partner);
  media->addMetaData("note", "kept");
  media->addEffect(std::make_shared<FakeEffect>("Glow", project));
  auto const track = GenericTrack::create(project);
  track->addMedia(media, 0);

  std::shared_ptr<UnifiedMedia> const copy = sharedClone(*media);
  EXPECT_TRUE(copy->parentTrack().expired());
  EXPECT_EQ(copy->linkBegin(), copy->linkEnd());
  EXPECT_EQ(copy->metaDataValue("note"), "kept");
  EXPECT_NE(halvesOf(*copy).first, halvesOf(*media).first);
  EXPECT_EQ(copy->effectAtIndex(0)->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  EXPECT_EQ(copy->effectAtIndex(0)->metaDataValue("effectIndex"), "0");

  // Editing either leaves the other's document as it was.
  std::string const original = writeXml(*media);
  ParentlessMediaEditor(copy).move(300);
  ParentlessMediaEditor(copy).trimEnd(100);
  copy->addEffect(std::make_shared<FakeEffect>("Captions", project));
  EXPECT_EQ(writeXml(*media), original);
  std::string const copied = writeXml(*copy);
  track->move(media, 40, false);
  media->effectAtIndex(0)->addMetaData("extra", "x");
  EXPECT_EQ(writeXml(*copy), copied);
}

TEST_F(UnifiedMediaTest, IsRebuiltOnAnotherSource) {
  using testing::audioTrack;
  using testing::statsSource;
  using testing::videoTrack;
  auto const first = statsSource(project, {videoTrack({0, 900}), audioTrack({0, 900}, 2)}, "a");
  auto const second = statsSource(project, {videoTrack({0, 600}), audioTrack({0, 600}, 2)}, "b");
  auto const media = unified(
      std::make_shared<AMFile>(Range<OrvTime>(100, 300), project, first, 1, 0),
      std::shared_ptr<StandardVMFile>(StandardVMFile::create({100, 300}, project, first, 0)));
  media->addEffect(std::make_shared<FakeEffect>("Glow", project));
  std::string const original = writeXml(*media);

  std::shared_ptr<UnifiedMedia> const copy(media->cloneWithSource(second));
  ASSERT_TRUE(copy);
  media->setupSharedClone(copy);
  EXPECT_TRUE(copy->isInstanceOf(second));
  EXPECT_FALSE(copy->isInstanceOf(first));
  EXPECT_EQ(std::dynamic_pointer_cast<AMFile const>(halvesOf(*copy).first)->source(), second);
  EXPECT_EQ(std::dynamic_pointer_cast<StandardVMFile const>(halvesOf(*copy).second)->source(),
            second);
  EXPECT_EQ(copy->trackRange(), Range<OrvTime>(0, 300));
  EXPECT_EQ(copy->effectAtIndex(0)->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  ParentlessMediaEditor(copy).move(25);
  EXPECT_EQ(writeXml(*media), original);

  // The worker keeps the rebuilt unified media as both its results.
  SharedCloneWithSourceWorker worker(second);
  media->receiveDispatcher(&worker);
  ASSERT_TRUE(std::dynamic_pointer_cast<UnifiedMedia>(worker.media()));
  EXPECT_EQ(worker.media(), std::shared_ptr<Media>(worker.audioMedia()));
  EXPECT_EQ(worker.media(), std::shared_ptr<Media>(worker.visualMedia()));

  // A half that shows no file, or a source without a track for a half: no copy.
  auto const titled =
      unified(std::make_shared<AMFile>(Range<OrvTime>(100, 300), project, first, 1, 0),
              std::make_shared<TextBox>("Title", 300, 200.0F, 100.0F, project));
  EXPECT_EQ(std::unique_ptr<UnifiedMedia>(titled->cloneWithSource(second)), nullptr);
  auto const silent = statsSource(project, {videoTrack({0, 600})}, "c");
  EXPECT_EQ(std::unique_ptr<UnifiedMedia>(media->cloneWithSource(silent)), nullptr);
}

TEST_F(UnifiedMediaTest, WritesItsHalvesInItsElement) {
  auto const media = unified(sound(), picture());
  media->addMetaData("note", "a&b");
  // No attributes of its own: the sound's element, the picture's, then its metadata.
  EXPECT_EQ(writeXml(*media),
            "<UnifiedMedia id=\"1\"  >\n"
            " <AMFile id=\"2\" start=\"0\" duration=\"1000\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1000/1\" trackNumber=\"1\" src=\"-1\" channelNumber=\"0\" >\n"
            "  <Parameters>\n"
            "   <InterpolatingParam id=\"3\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
            "  </Parameters>\n"
            "  <Attributes>\n"
            "   <Attribute id=\"4\" value=\"\" name=\"ident\"/>\n"
            "   <Attribute id=\"5\" value=\"48000\" name=\"sampleRate\"/>\n"
            "   <Attribute id=\"6\" value=\"16\" name=\"bitDepth\"/>\n"
            "   <Attribute id=\"7\" value=\"1\" name=\"gain\"/>\n"
            "  </Attributes>\n"
            " </AMFile>\n"
            " <VMFile id=\"8\" start=\"0\" duration=\"1000\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1000/1\" trackNumber=\"0\" src=\"4294967295\" >\n" +
                freshTransformerXml(9, 2) +
                "  <Parameters>\n"
                "   <VectorParam id=\"29\"  name=\"sourceCrop\">\n"
                "    <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  />\n"
                "    <InterpolatingParam id=\"31\" interp=\"linr\" value=\"0\"  />\n"
                "    <InterpolatingParam id=\"32\" interp=\"linr\" value=\"0\"  />\n"
                "    <InterpolatingParam id=\"33\" interp=\"linr\" value=\"0\"  />\n"
                "   </VectorParam>\n"
                "   <VectorParam id=\"34\"  name=\"geometryCrop\">\n"
                "    <InterpolatingParam id=\"35\" interp=\"linr\" value=\"0\"  />\n"
                "    <InterpolatingParam id=\"36\" interp=\"linr\" value=\"0\"  />\n"
                "    <InterpolatingParam id=\"37\" interp=\"linr\" value=\"0\"  />\n"
                "    <InterpolatingParam id=\"38\" interp=\"linr\" value=\"0\"  />\n"
                "   </VectorParam>\n"
                "   <InterpolatingParam id=\"39\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
                "  </Parameters>\n"
                "  <Attributes>\n"
                "   <Attribute id=\"40\" value=\"\" name=\"ident\"/>\n"
                "  </Attributes>\n"
                " </VMFile>\n"
                " <MetaData>\n"
                "  <entry key=\"note\" val=\"a&amp;b\"/>\n"
                " </MetaData>\n"
                "</UnifiedMedia>\n");

  // Linked, it names its links first.
  auto const partner = sound();
  media->addLink(partner);
  std::string const linked = writeXml(*media);
  EXPECT_EQ(linked.substr(0, linked.find(" <AMFile")),
            "<UnifiedMedia id=\"1\"  >\n"
            " <LinkedMedia>\n"
            "  <MediaLink link=\"2\"/>\n"
            " </LinkedMedia>\n");
}

TEST_F(UnifiedMediaTest, OnlyGenericTracksTakeIt) {
  struct Case {
    char const* track;
    std::shared_ptr<Track> made;
    char const* refusal;
  };
  std::vector<Case> const cases = {
      {"GenericTrack", GenericTrack::create(project), nullptr},
      {"AudioTrack", AudioTrack::create(project), "Trying to add a UnifiedMedia to an AudioTrack"},
      {"ImageTrack", ImageTrack::create(project), "Trying to add a UnifiedMedia to an ImageTrack"},
      {"VisualTrack", VisualTrack::create(project), "can't add unified media to visual tracks"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.track);
    auto const media = unified(sound(), picture());
    if (c.refusal != nullptr) {
      EXPECT_EQ(messageOf<TypeException>([&] { c.made->addMedia(media, 250); }), c.refusal);
      EXPECT_TRUE(media->parentTrack().expired());
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 1000));
      continue;
    }
    c.made->addMedia(media, 250);
    EXPECT_EQ(media->parentTrack().lock(), c.made);
    EXPECT_EQ(media->timeConverterParent(), c.made.get());
    auto const [audio, visual] = halvesOf(*media);
    EXPECT_EQ(audio->trackRange(), Range<OrvTime>(250, 1000));
    EXPECT_EQ(visual->trackRange(), Range<OrvTime>(250, 1000));
    EXPECT_TRUE(audio->parentTrack().expired());

    // The track edits it as one clip.
    c.made->move(media, 50, false);
    c.made->trimStart(media, 100, false);
    c.made->trimEnd(media, 100, false);
    EXPECT_EQ(c.made->mediaAtTime(400).second, media);
    EXPECT_EQ(audio->trackRange(), Range<OrvTime>(400, 800));
    EXPECT_EQ(visual->trackRange(), Range<OrvTime>(400, 800));
    c.made->removeMedia(media, false);
    EXPECT_TRUE(media->parentTrack().expired());
  }
}

TEST_F(UnifiedMediaTest, ItsObserversHearItAndEachOfItsHalves) {
  auto const media = unified(sound(), picture());
  auto const track = GenericTrack::create(project);
  track->addMedia(media, 0);
  testing::UpdateCounter counter;
  media->attachWithoutNotifyDelay(&counter);
  // Taken off its track, it reports its parent track cleared.
  track->removeMedia(media, false);
  EXPECT_EQ(counter.count(), 1);
  // Each half reports its edit: once for the sound, once for the picture.
  ParentlessMediaEditor(media).move(10);
  EXPECT_EQ(counter.count(), 3);
  // A change a half reports of its own, an effect taken in, is heard too.
  auto const [audio, visual] = halvesOf(*media);
  std::const_pointer_cast<AudioMedia>(audio)->addEffect(
      std::make_shared<FakeEffect>("Glow", project));
  EXPECT_EQ(counter.count(), 4);

  // A half put out of its place reports to it no more; the one put in its place does (as long
  // as the picture, so that binding it trims neither).
  auto const replacement = sound(1000);
  media->accessInternals(
      [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>&) { a = replacement; });
  ParentlessMediaEditor(std::const_pointer_cast<AudioMedia>(audio)).trimEnd(5);
  EXPECT_EQ(counter.count(), 4);
  replacement->addEffect(std::make_shared<FakeEffect>("Glow", project));
  EXPECT_EQ(counter.count(), 5);
  media->detach(&counter);
}

TEST_F(UnifiedMediaTest, HandsItsHalvesOutAndTakesNewOnes) {
  auto const media = unified(sound(), picture());
  EXPECT_THROW(media->accessInternals(UnifiedMedia::HalvesAccess()), std::bad_function_call);
  EXPECT_EQ(messageOf<std::bad_function_call>(
                [&] { std::as_const(*media).accessInternals(UnifiedMedia::ConstHalvesAccess()); }),
            "call to empty boost::function");

  // A half put in the place of another: the old one no longer converts time through it.
  auto const [oldAudio, oldVisual] = halvesOf(*media);
  auto const replacement = sound(1000);
  ParentlessMediaEditor(replacement).setTrackStart(10);
  media->accessInternals([&](std::shared_ptr<AudioMedia>& audio, std::shared_ptr<VisualMedia>&) {
    audio = replacement;
  });
  EXPECT_EQ(halvesOf(*media).first, replacement);
  EXPECT_EQ(oldAudio->timeConverterParent(), nullptr);
  EXPECT_EQ(oldAudio->enclosingMedia(), nullptr);
  EXPECT_EQ(media->storedTrackRange(), Range<OrvTime>(10, 990));
  // The new one is bound as the halves made with it are.
  EXPECT_EQ(replacement->timeConverterParent(), static_cast<EffectTimeConverter*>(media.get()));
  EXPECT_EQ(replacement->enclosingMedia(), media.get());

  // Left without a half, it keeps the halves it had.
  EXPECT_EQ(messageOf([&] {
              media->accessInternals([](std::shared_ptr<AudioMedia>&,
                                        std::shared_ptr<VisualMedia>& visual) { visual.reset(); });
            }),
            "a unified media needs an audio half and a visual half");
  EXPECT_EQ(halvesOf(*media).second, oldVisual);
}

// The function writes into copies of the pointers to the halves, which the unified media takes
// back, checked, once it returns: a write through them reaches nothing of the unified media
// before, and a reference kept reaches nothing after.
TEST_F(UnifiedMediaTest, TakesTheHalvesItsFunctionLeftOnlyOnceItReturns) {
  auto const media = unified(sound(), picture());
  auto const halves = halvesOf(*media);
  std::string const before = writeXml(*media);
  auto const longer = sound(1500);
  media->accessInternals([&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>& v) {
    a = longer;
    EXPECT_EQ(halvesOf(*media), halves);
    EXPECT_EQ(writeXml(*media), before);
    EXPECT_EQ(longer->enclosingMedia(), nullptr);
    EXPECT_EQ(v, halves.second);
  });
  // Bound as a half put in is: trimmed to the picture's length, enclosed.
  EXPECT_EQ(halvesOf(*media).first, longer);
  EXPECT_EQ(longer->trackRange(), Range<OrvTime>(0, 1000));
  EXPECT_EQ(longer->enclosingMedia(), media.get());
  EXPECT_EQ(halves.first->enclosingMedia(), nullptr);
}

// A half put in while the unified media lies on a track keeps its range there; anything else `f`
// does that a placement would refuse puts both halves back as they were, unbound to nothing new.
TEST_F(UnifiedMediaTest, ChecksAHalfPutInAndPutsBothBackOnARefusal) {
  // Placed inside a group, so that the group holds it.
  auto const holder = Group::create(Range<OrvTime>(0, 5000), project);
  auto const track = holder->mixer()->newTrack<GenericTrack>(-1);
  auto const media = unified(sound(), picture());
  track->addMedia(media, 100);
  auto const [audio, visual] = halvesOf(*media);
  auto const both = Group::create(Range<OrvTime>(100, 1000), project);
  auto const other = sound();
  ParentlessMediaEditor(other).setTrackStart(100);

  struct Case {
    char const* name;
    UnifiedMedia::HalvesAccess f;
    char const* refusal;
  };
  std::vector<Case> const cases = {
      {"a throwing function",
       [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>&) {
         a = other;
         throw OrvantaException("the host gave up");
       },
       "the host gave up"},
      {"one media in both places",
       [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>& v) {
         a = both;
         v = both;
       },
       "the halves of a unified media must be two media"},
      {"the group that holds it",
       [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>&) { a = holder; },
       "a unified media cannot contain itself"},
      {"a half at another start",
       [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>&) { a = sound(); },
       "a half swapped into a placed unified media must keep its track range"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string const before = writeXml(*media);
    EXPECT_EQ(messageOf([&] { media->accessInternals(c.f); }), c.refusal);
    EXPECT_EQ(halvesOf(*media), std::make_pair(audio, visual));
    EXPECT_EQ(writeXml(*media), before);
    EXPECT_EQ(other->enclosingMedia(), nullptr);
    EXPECT_EQ(both->enclosingMedia(), nullptr);
    EXPECT_EQ(holder->enclosingMedia(), nullptr);
    EXPECT_TRUE(track->hasMedia(media));
  }

  // A half of the same range is taken in; the one it replaced may be edited on its own again, the
  // new one no longer.
  media->accessInternals(
      [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>&) { a = other; });
  EXPECT_EQ(halvesOf(*media).first, other);
  EXPECT_EQ(other->enclosingMedia(), media.get());
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(100, 1000));
  EXPECT_TRUE(track->hasMedia(media));
  ParentlessMediaEditor(std::const_pointer_cast<AudioMedia>(audio)).move(5);
  EXPECT_EQ(messageOf([&] { ParentlessMediaEditor(other).move(5); }),
            "trying to edit a part of a placed media like a parentless media");
}

// A unified media is a level of nesting above its halves: made of, or given, a half whose groups
// would then reach past the limit, it refuses it and keeps the halves it had.
TEST_F(UnifiedMediaTest, RefusesHalvesNestedPastTheLimit) {
  for (bool const share : {true, false}) {
    SCOPED_TRACE(share ? "shared halves" : "copied halves");
    EXPECT_EQ(messageOf([&] {
                UnifiedMedia(nestedGroups(project, kMaxGroupNesting).outermost, picture(100),
                             project, share);
              }),
              "groups nested too deeply");
    UnifiedMedia const atLimit(nestedGroups(project, kMaxGroupNesting - 1).outermost, picture(100),
                               project, share);
  }

  // A half of another unified media stands two levels down.
  auto const inner = unified(sound(100), picture(100));
  auto const outer = unified(inner, picture(100));
  auto const [audio, visual] = halvesOf(*inner);
  std::string const before = writeXml(*outer);
  auto const tooDeep = nestedGroups(project, kMaxGroupNesting - 1).outermost;
  EXPECT_EQ(messageOf([&] {
              inner->accessInternals([&](std::shared_ptr<AudioMedia>& a,
                                         std::shared_ptr<VisualMedia>&) { a = tooDeep; });
            }),
            "groups nested too deeply");
  EXPECT_EQ(halvesOf(*inner), std::make_pair(audio, visual));
  EXPECT_EQ(tooDeep->enclosingMedia(), nullptr);
  EXPECT_EQ(writeXml(*outer), before);

  auto const deepest = nestedGroups(project, kMaxGroupNesting - 2).outermost;
  inner->accessInternals(
      [&](std::shared_ptr<AudioMedia>& a, std::shared_ptr<VisualMedia>&) { a = deepest; });
  EXPECT_EQ(deepest->enclosingMedia(), inner.get());
}

}  // namespace
}  // namespace Orvanta
