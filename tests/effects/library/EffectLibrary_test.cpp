/*
 * Tests the catalogue that maps effect names to EffectDef objects and groups some of them into
 * categories. Tests that only read use the process-wide instance through library(), while tests
 * that add definitions work on a freshEffectLibrary(), so the shared catalogue keeps its built-in
 * content. Lookups cover names, categories, parameters and limits; additions are refused for a
 * duplicate name or an unknown category, with a line on standard output. The last tests compare
 * the full text listing, including under a different global locale and with mistyped values.
 */
#include "orvanta/effects/library/EffectLibrary.h"

#include <gtest/gtest.h>

#include <any>
#include <latch>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/Point.h"
#include "support/parameters/FreshEffectLibrary.h"
#include "support/text/CoutCapture.h"

namespace Orvanta {
namespace {

using Names = std::vector<std::string>;
using testing::CoutCapture;
using testing::freshEffectLibrary;

// Returns a const reference so that tests reading the shared instance cannot change it by
// accident; an effect added there would break the exact lists and the listing expected by other
// tests.
EffectLibrary const& library() {
  return *EffectLibrary::instance();
}

// Only the first call in a process can build the library, so the race is exercised only if no
// earlier test has called instance(). Keep this test ahead of the others.
TEST(EffectLibrary, FirstUseFromManyThreadsMakesOneLibrary) {
  constexpr int kThreads = 8;
  // The latch counts one arrival per thread and releases them together when the eighth arrives, so
  // the calls to instance() overlap as closely as possible.
  std::latch start(kThreads);
  // Sized before the threads start, so that each one writes only its own element and no lock is
  // needed.
  std::vector<EffectLibrary*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing i while the threads run;
    // the latch and the vector are shared by reference.
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = EffectLibrary::instance();
    });
  }
  for (std::thread& thread : threads) {
    // Joining makes the writes to seen visible here and keeps the captured locals alive until the
    // last thread is done with them.
    thread.join();
  }
  for (EffectLibrary* library : seen) {
    EXPECT_EQ(library, seen.front());
  }
  EXPECT_TRUE(seen.front()->hasEffect("Glow"));
}

TEST(EffectLibrary, CategoryKeysAreTheirFunctionNames) {
  EXPECT_EQ(EffectLibrary::categoryVisualTransitions(), "categoryVisualTransitions");
  EXPECT_EQ(EffectLibrary::categorySourceOverlays(), "categorySourceOverlays");
  EXPECT_EQ(EffectLibrary::categoryVisualEffects(), "categoryVisualEffects");
  EXPECT_EQ(EffectLibrary::categoryVisualGenerators(), "categoryVisualGenerators");
  EXPECT_EQ(EffectLibrary::categoryScreenRecordingEffects(), "categoryScreenRecordingEffects");
  EXPECT_EQ(EffectLibrary::categoryAudioEffects(), "categoryAudioEffects");
  EXPECT_EQ(EffectLibrary::categoryCursorEffects(), "categoryCursorEffects");
  EXPECT_EQ(EffectLibrary::categoryClickEffects(), "categoryClickEffects");
  // The key comes back as a reference to one lasting object, not as a new string for each call.
  EXPECT_EQ(&EffectLibrary::categoryAudioEffects(), &EffectLibrary::categoryAudioEffects());
}

// The lists are compared as whole vectors, so order counts as well as membership. It is not
// alphabetical: \"Reflection\" comes before \"Glow\" and \"Border\". The text listing further down
// is sorted by name instead.
TEST(EffectLibrary, BuiltInCategoriesListTheirMembersInOrder) {
  EXPECT_EQ(library().visualTransitions(), Names{"VisualTransition"});
  EXPECT_EQ(library().sourceOverlays(), Names{});
  EXPECT_EQ(library().visualEffects(),
            (Names{"Reflection", "Glow", "TextEffect", "TintEffect", "FlipEffect", "DropShadow",
                   "Colorize", "Border", "ChromaKey"}));
  EXPECT_EQ(library().visualGenerators(), Names{});
  EXPECT_EQ(library().screenRecordingEffects(), Names{});
  EXPECT_EQ(library().audioEffects(), (Names{"Pitch", "Captions", "NoiseReduction", "Declipper",
                                             "Declicker", "WinCompression", "AudioTransition"}));
  EXPECT_EQ(library().cursorEffects(), Names{"CursorBaseEffectName"});
  EXPECT_EQ(library().clickEffects(), Names{});

  EXPECT_TRUE(library().isVisualTransitionName("VisualTransition"));
  EXPECT_TRUE(library().isVisualEffectName("Glow"));
  EXPECT_TRUE(library().isAudioEffectName("AudioTransition"));
  EXPECT_TRUE(library().isAudioEffectName("Captions"));
  EXPECT_TRUE(library().isCursorEffectName(EffectDef::winCursorEffectName));
  // Names are matched case-sensitively, so \"glow\" is not \"Glow\".
  EXPECT_FALSE(library().isVisualEffectName("glow"));
  EXPECT_FALSE(library().isAudioEffectName("VisualTransition"));
}

// Being stored and being categorised are separate facts: hasEffect() and effectDef() find these
// four definitions, while each of the category tests answers false for them.
TEST(EffectLibrary, DefinitionsOfNoCategoryAreStoredButInNoList) {
  for (std::string const name : {"blur", "foo", "WindowsOnlyFX", "fakeStringFX"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(library().hasEffect(name));
    ASSERT_NE(library().effectDef(name), nullptr);
    EXPECT_EQ(library().effectDef(name)->name(), name);
    EXPECT_FALSE(library().isVisualTransitionName(name));
    EXPECT_FALSE(library().isSourceOverlayName(name));
    EXPECT_FALSE(library().isVisualEffectName(name));
    EXPECT_FALSE(library().isVisualGeneratorName(name));
    EXPECT_FALSE(library().isScreenRecordingEffect(name));
    EXPECT_FALSE(library().isAudioEffectName(name));
    EXPECT_FALSE(library().isCursorEffectName(name));
    EXPECT_FALSE(library().isClickEffectName(name));
  }
  // A name constant in EffectDef does not imply a definition in the library: these two have
  // constants but no entry.
  EXPECT_FALSE(library().hasEffect(EffectDef::peakLimiterEffectName));
  EXPECT_FALSE(library().hasEffect(EffectDef::matrixReverbEffectName));
  // The stored name is \"blur\" in lower case; an unknown name gives a null pointer and does not
  // throw.
  EXPECT_EQ(library().effectDef("Blur"), nullptr);
}

TEST(EffectLibrary, BuiltInDefinitionsHaveTheirParameters) {
  struct Count {
    std::string effect;
    unsigned int parameters;
  };
  // \"Captions\" has a definition with zero parameters, which is not the same as an unknown
  // effect, whose definition pointer would be null.
  for (Count const& c : {Count{"CursorBaseEffectName", 27}, Count{"ChromaKey", 10},
                         Count{"TextEffect", 9}, Count{"Captions", 0}}) {
    ASSERT_NE(library().effectDef(c.effect), nullptr) << c.effect;
    EXPECT_EQ(library().effectDef(c.effect)->numParameters(), c.parameters) << c.effect;
  }

  // Integer and text values, which the listing does not show.
  struct Typed {
    std::string effect;
    std::string parameter;
    std::string type;
    // Held as std::any so that one table can mix int and text rows; the type column tells the loop
    // below which cast to use.
    std::any defaultValue, maxValue, minValue;
  };
  // Values are in the order default, maximum, minimum, as in addParamDef. Text limits imply no
  // ordering: \"eleven\" is the maximum and \"wimpy\" the minimum, although \"eleven\" sorts
  // first.
  std::vector<Typed> const typed = {
      {"CursorBaseEffectName", "highlightType", "int", 0, 5, 0},
      {"CursorBaseEffectName", "rightClickType", "int", 0, 3, 0},
      {"CursorBaseEffectName", "leftClickSoundFilename", "string", std::string(), std::string(),
       std::string()},
      {"TextEffect", "textVerticalAlign", "int", 0, 1, -1},
      {"WinCompression", "preset", "int", 1, 3, 0},
      {"DropShadow", "enabled", "int", 1, 1, 0},
      {"fakeStringFX", "intensity", "string", std::string("rockin"), std::string("eleven"),
       std::string("wimpy")},
  };
  for (Typed const& t : typed) {
    SCOPED_TRACE(t.effect + " " + t.parameter);
    EffectDef const* const def = library().effectDef(t.effect);
    // Has to stop the test here, since the next statement dereferences the pointer.
    ASSERT_NE(def, nullptr);
    EffectDef::ParamDef const* const param = library().paramDef(*def, t.parameter);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->type(), t.type);
    // std::any has no equality operator, so both sides are cast to the same type before they are
    // compared.
    if (t.type == "int") {
      EXPECT_EQ(std::any_cast<int>(param->defaultValue()), std::any_cast<int>(t.defaultValue));
      EXPECT_EQ(std::any_cast<int>(param->maxValue()), std::any_cast<int>(t.maxValue));
      EXPECT_EQ(std::any_cast<int>(param->minValue()), std::any_cast<int>(t.minValue));
    } else {
      // Every row that is not \"int\" is read as a string, so adding a row of another type, such
      // as double, needs a branch of its own or the cast throws.
      EXPECT_EQ(std::any_cast<std::string>(param->defaultValue()),
                std::any_cast<std::string>(t.defaultValue));
      EXPECT_EQ(std::any_cast<std::string>(param->maxValue()),
                std::any_cast<std::string>(t.maxValue));
      EXPECT_EQ(std::any_cast<std::string>(param->minValue()),
                std::any_cast<std::string>(t.minValue));
    }
  }
}

// A missing effect and a missing parameter both answer 0.0, which is also a valid limit. A caller
// that must tell them apart has to look up the definition first.
TEST(EffectLibrary, LimitsAreReadAsStoredOrZeroWhenMissing) {
  struct Limits {
    std::string effect;
    std::string parameter;
    double max;
    double min;
  };
  for (Limits const& l : {
           // Columns are maximum, then minimum. The last three rows are the missing cases: an
           // effect without that parameter, an unknown effect, and an effect with no parameters at
           // all.
           Limits{"Glow", "radius", 100.0, 0.0},
           Limits{"blur", "intensity", 0.0, 1.0},  // stored with the maximum below the minimum
           Limits{"WindowsOnlyFX", "bar", 0.0, 100.0},
           Limits{"TextEffect", "textDimensionTime", 1e11, 0.0},
           Limits{"Pitch", "pitch", 2400.0, -2400.0},
           Limits{"Glow", "width", 0.0, 0.0},
           Limits{"Glare", "radius", 0.0, 0.0},
           Limits{"Captions", "radius", 0.0, 0.0},
       }) {
    SCOPED_TRACE(l.effect + " " + l.parameter);
    // Exact comparison is right for these doubles, because the stored limits come back without
    // arithmetic.
    EXPECT_EQ(library().effectParamMax(l.effect, l.parameter), l.max);
    EXPECT_EQ(library().effectParamMin(l.effect, l.parameter), l.min);
  }
}

// A parameter that exists but whose limit is not a double throws instead of falling back to zero.
// \"highlightType\" stores the ints 5 and 0, and \"fakeStringFX\" stores text.
TEST(EffectLibrary, LimitsThatAreNotDoublesThrowBadAnyCast) {
  EXPECT_THROW(library().effectParamMax(EffectDef::winCursorEffectName, "highlightType"),
               std::bad_any_cast);
  EXPECT_THROW(library().effectParamMin(EffectDef::winCursorEffectName, "highlightType"),
               std::bad_any_cast);
  EXPECT_THROW(library().effectParamMax("fakeStringFX", "intensity"), std::bad_any_cast);

  auto fresh = freshEffectLibrary();
  EffectDef empty("Hollow");
  empty.addParamDef("level", "double", {}, {}, {});
  ASSERT_TRUE(fresh->addEffect(empty, EffectLibrary::categoryVisualEffects()));
  // An empty limit belongs to a parameter that was found, so it throws too; the 0.0 answer is kept
  // for names that are not found.
  EXPECT_THROW(fresh->effectParamMin("Hollow", "level"), std::bad_any_cast);
}

TEST(EffectLibrary, ParamDefFindsTheFirstOfTheName) {
  EffectDef def("Twice");
  def.addParamDef("level", "double", 1.0, 2.0, 0.0).addParamDef("level", "int", 5, 9, 1);
  EffectDef::ParamDef const* const found = library().paramDef(def, "level");
  ASSERT_NE(found, nullptr);
  // The result is the address of the entry inside the definition passed in, not a copy. It
  // therefore lasts no longer than that entry, and adding more parameters may invalidate it.
  EXPECT_EQ(found, &*def.begin());
  EXPECT_EQ(library().paramDef(def, "Level"), nullptr);
}

TEST(EffectLibrary, AddEffectRefusesADuplicateNameWithALine) {
  auto fresh = freshEffectLibrary();
  EffectDef glow("Glow");
  glow.addParamDef("spread", "double", 1.0, 1.0, 0.0);

  // Captures standard output from here on; the text accumulates, so the check below sees the lines
  // of both refused calls.
  CoutCapture out;
  // The duplicate test comes first: an unknown category adds no second line.
  EXPECT_FALSE(fresh->addEffect(glow, EffectLibrary::categoryVisualEffects()));
  EXPECT_FALSE(fresh->addEffect(glow, "categoryFoo"));
  EXPECT_EQ(out.text(),
            "Attempting to add an effect that already exists: Glow\n"
            "Attempting to add an effect that already exists: Glow\n");

  EffectDef const* const stored = fresh->effectDef("Glow");
  ASSERT_NE(stored, nullptr);
  // The refused definition had the single parameter \"spread\". Finding the built-in two, with
  // \"radius\" first, shows that the stored one was neither replaced nor merged.
  ASSERT_EQ(stored->numParameters(), 2U);
  EXPECT_EQ(stored->begin()->name(), "radius");
  EXPECT_EQ(std::any_cast<double>(stored->begin()->defaultValue()), 10.0);
  // The name must not be listed a second time in its category either.
  EXPECT_EQ(fresh->visualEffects(), library().visualEffects());
}

TEST(EffectLibrary, AddEffectRefusesAnUnknownCategoryWithALine) {
  auto fresh = freshEffectLibrary();
  CoutCapture out;
  EXPECT_FALSE(fresh->addEffect(EffectDef("New"), "categoryFoo"));
  // Differs from the real key only in letter case, so category keys are matched exactly.
  EXPECT_FALSE(fresh->addEffect(EffectDef("New"), "categoryclickeffects"));
  // An empty key counts as unknown, not as a request for no category, so it cannot be used to
  // store a definition outside the lists.
  EXPECT_FALSE(fresh->addEffect(EffectDef("New"), ""));
  EXPECT_EQ(out.text(),
            "Attempting to add an effect to an unknown category: categoryFoo\n"
            "Attempting to add an effect to an unknown category: categoryclickeffects\n"
            "Attempting to add an effect to an unknown category: \n");
  // The category has to be checked before anything is stored. A leftover definition would appear
  // in no list and would make a later, correct attempt fail as a duplicate.
  EXPECT_FALSE(fresh->hasEffect("New"));
  EXPECT_EQ(fresh->clickEffects(), Names{});
}

TEST(EffectLibrary, AddEffectStoresACopyAndListsItsName) {
  auto fresh = freshEffectLibrary();
  EffectDef added("New");
  added.addParamDef("level", "double", 0.25, 1.0, 0.0);

  CoutCapture out;
  EXPECT_TRUE(fresh->addEffect(added, EffectLibrary::categoryClickEffects()));
  EXPECT_EQ(out.text(), "");
  // Changes the caller's object after it was added: it now has two parameters, while the stored
  // copy must still report one.
  added.addParamDef("later", "int", 0, 1, 0);

  EXPECT_EQ(fresh->clickEffects(), Names{"New"});
  EXPECT_TRUE(fresh->isClickEffectName("New"));
  ASSERT_NE(fresh->effectDef("New"), nullptr);
  EXPECT_EQ(fresh->effectDef("New")->numParameters(), 1U);
  EXPECT_EQ(fresh->effectParamMax("New", "level"), 1.0);

  // Names are unique across the whole library and not per category, so \"New\" is refused here
  // although the audio list does not contain it.
  EXPECT_FALSE(fresh->addEffect(added, EffectLibrary::categoryAudioEffects()));
  EXPECT_EQ(out.text(), "Attempting to add an effect that already exists: New\n");
  EXPECT_EQ(fresh->clickEffects(), Names{"New"});
  EXPECT_FALSE(fresh->isAudioEffectName("New"));
}

// The whole listing of the built-in catalogue.
constexpr char const* kBuiltInListing =
    "EffectsLibrary\n"
    "\tEffect: AudioTransition\n"
    "\t\tParameter: audioTransitionType:string\n"
    "\t\tParameter: audioEdgeModType:int\n"
    "\tEffect: Border\n"
    "\t\tParameter: enabled:int\n"
    "\t\tParameter: color-red:double:0:1:0\n"
    "\t\tParameter: color-green:double:0:1:1\n"
    "\t\tParameter: color-blue:double:0:1:0\n"
    "\t\tParameter: color-alpha:double:0:1:1\n"
    "\t\tParameter: width:double:0:1:1\n"
    "\tEffect: Captions\n"
    "\tEffect: ChromaKey\n"
    "\t\tParameter: enabled:int\n"
    "\t\tParameter: tolerance:double:0:1:0.1\n"
    "\t\tParameter: softness:double:0:1:0.1\n"
    "\t\tParameter: clrCompensation:double:0:1:0\n"
    "\t\tParameter: defringe:double:-1:1:0\n"
    "\t\tParameter: color-red:double:0:1:0\n"
    "\t\tParameter: color-green:double:0:1:1\n"
    "\t\tParameter: color-blue:double:0:1:0\n"
    "\t\tParameter: color-alpha:double:0:1:1\n"
    "\t\tParameter: invertEffect:double:0:1:0\n"
    "\tEffect: Colorize\n"
    "\t\tParameter: enabled:int\n"
    "\t\tParameter: color-red:double:0:1:0\n"
    "\t\tParameter: color-green:double:0:1:1\n"
    "\t\tParameter: color-blue:double:0:1:0\n"
    "\t\tParameter: color-alpha:double:0:1:1\n"
    "\t\tParameter: amount:double:0:1:1\n"
    "\t\tParameter: mode:int\n"
    "\tEffect: CursorBaseEffectName\n"
    "\t\tParameter: opacity:double:0:1:1\n"
    "\t\tParameter: cursorSize:double:0:1:1\n"
    "\t\tParameter: highlightType:int\n"
    "\t\tParameter: highlightSize:double:0:1:1\n"
    "\t\tParameter: highlightFeatherSize:double:0:1:1\n"
    "\t\tParameter: highlightColorRed:double:0:1:1\n"
    "\t\tParameter: highlightColorGreen:double:0:1:1\n"
    "\t\tParameter: highlightColorBlue:double:0:1:1\n"
    "\t\tParameter: highlightOpacity:double:0:1:1\n"
    "\t\tParameter: highlightBlurRadius:double:0:1:1\n"
    "\t\tParameter: highlightMagnification:double:0:1:1\n"
    "\t\tParameter: leftClickType:int\n"
    "\t\tParameter: leftClickColorRed:double:0:1:1\n"
    "\t\tParameter: leftClickColorGreen:double:0:1:1\n"
    "\t\tParameter: leftClickColorBlue:double:0:1:1\n"
    "\t\tParameter: leftClickSize:double:0:1:1\n"
    "\t\tParameter: leftClickDuration:double:0:1:1\n"
    "\t\tParameter: leftClickSoundFilename:string\n"
    "\t\tParameter: leftClickSoundVolume:double:0:1:1\n"
    "\t\tParameter: rightClickType:int\n"
    "\t\tParameter: rightClickColorRed:double:0:1:1\n"
    "\t\tParameter: rightClickColorGreen:double:0:1:1\n"
    "\t\tParameter: rightClickColorBlue:double:0:1:1\n"
    "\t\tParameter: rightClickSize:double:0:1:1\n"
    "\t\tParameter: rightClickDuration:double:0:1:1\n"
    "\t\tParameter: rightClickSoundFilename:string\n"
    "\t\tParameter: rightClickSoundVolume:double:0:1:1\n"
    "\tEffect: Declicker\n"
    "\t\tParameter: sensitivity:double:1:10:3\n"
    "\tEffect: Declipper\n"
    "\t\tParameter: sensitivity:double:-9:0:-1\n"
    "\tEffect: DropShadow\n"
    "\t\tParameter: enabled:int\n"
    "\t\tParameter: angle:double:0:360:315\n"
    "\t\tParameter: opacity:double:0:1:0.75\n"
    "\t\tParameter: offset:double:0:100:20\n"
    "\t\tParameter: blur:double:0:50:10\n"
    "\tEffect: FlipEffect\n"
    "\t\tParameter: flipOnXAxis:int\n"
    "\t\tParameter: flipOnYAxis:int\n"
    "\tEffect: Glow\n"
    "\t\tParameter: radius:double:0:100:10\n"
    "\t\tParameter: intensity:double:0:1:1\n"
    "\tEffect: NoiseReduction\n"
    "\t\tParameter: denoiserThreshold:double:-6:6:0\n"
    "\t\tParameter: denoiserAmount:double:0:40:20\n"
    "\t\tParameter: noiseProfile:string\n"
    "\tEffect: Pitch\n"
    "\t\tParameter: pitch:double:-2400:2400:-200\n"
    "\t\tParameter: effectBlend:double:0:100:100\n"
    "\t\tParameter: smoothness:double:0:100:50\n"
    "\t\tParameter: tightness:double:0:100:50\n"
    "\tEffect: Reflection\n"
    "\t\tParameter: distance:double:0:50:0\n"
    "\t\tParameter: opacity:double:0:1:0.4\n"
    "\tEffect: TextEffect\n"
    "\t\tParameter: text:string\n"
    "\t\tParameter: textRectX:double:0:1:0\n"
    "\t\tParameter: textRectY:double:0:1:0\n"
    "\t\tParameter: textRectWidth:double:0:1:1\n"
    "\t\tParameter: textRectHeight:double:0:1:1\n"
    "\t\tParameter: textDropShadow:int\n"
    "\t\tParameter: textVerticalAlign:int\n"
    "\t\tParameter: textIgnoresOpacity:int\n"
    "\t\tParameter: textDimensionTime:double:0:1e+11:0\n"
    "\tEffect: TintEffect\n"
    "\t\tParameter: blackMaskRedComponent:double:0:1:0\n"
    "\t\tParameter: blackMaskGreenComponent:double:0:1:0\n"
    "\t\tParameter: blackMaskBlueComponent:double:0:1:0\n"
    "\t\tParameter: whiteMaskRedComponent:double:0:1:1\n"
    "\t\tParameter: whiteMaskGreenComponent:double:0:1:1\n"
    "\t\tParameter: whiteMaskBlueComponent:double:0:1:1\n"
    "\t\tParameter: opacity:double:0:1:1\n"
    "\tEffect: VisualTransition\n"
    "\t\tParameter: visualTransitionType:string\n"
    "\t\tParameter: visualEdgeModType:int\n"
    "\t\tParameter: leftFramePercentage:double:0:1:0.5\n"
    "\t\tParameter: rightFramePercentage:double:0:1:0.5\n"
    "\tEffect: WinCompression\n"
    "\t\tParameter: ratio:double:1:30:10\n"
    "\t\tParameter: threshold:double:-60:0:-20\n"
    "\t\tParameter: gain:double:-30:30:9\n"
    "\t\tParameter: preset:int\n"
    "\t\tParameter: attack:double:0:500:0\n"
    "\t\tParameter: release:double:0:5000:3500\n"
    "\tEffect: WindowsOnlyFX\n"
    "\t\tParameter: bar:double:100:0:50\n"
    "\t\tParameter: opacity:double:0:1:0.5\n"
    "\tEffect: blur\n"
    "\t\tParameter: intensity:double:1:0:0.5\n"
    "\tEffect: fakeStringFX\n"
    "\t\tParameter: intensity:string\n"
    "\tEffect: foo\n"
    "\t\tParameter: bar:double:100:0:50\n";

// Effects are sorted by character code, so \"WindowsOnlyFX\" comes before \"blur\", while
// parameters keep the order in which they were added. Doubles print as minimum:maximum:default,
// unlike the argument order of addParamDef: Glow's radius, with default 10, maximum 100 and
// minimum 0, reads 0:100:10. Int and string parameters show only their type.
TEST(EffectLibrary, DescriptionListsTheBuiltInCatalogue) {
  EXPECT_EQ(library().description(), kBuiltInListing);
}

// A numeric punctuation that groups thousands, to show that the listing ignores the global
// locale.
class GroupingPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return ','; }
  // The string holds one character of value 3, not the digit, which means groups of three: 2400
  // would print as 2,400.
  std::string do_grouping() const override { return "\3"; }
};

// Swaps the global locale for the length of a scope and puts the old one back in the destructor,
// so later tests run under the locale they expect even if this scope is left by an exception.
class GlobalLocale {
 public:
  // std::locale::global installs the new locale and returns the one it replaces, so a single call
  // both sets and saves.
  explicit GlobalLocale(std::locale const& locale) : previous_(std::locale::global(locale)) {}
  ~GlobalLocale() { std::locale::global(previous_); }
  // Copying is ruled out because each copy would restore the saved locale at its own end of life,
  // possibly in the middle of another scope.
  GlobalLocale(GlobalLocale const&) = delete;
  GlobalLocale& operator=(GlobalLocale const&) = delete;

 private:
  std::locale previous_;
};

TEST(EffectLibrary, DescriptionIgnoresTheGlobalLocale) {
  // The locale takes ownership of the facet and deletes it with its last reference, so the bare
  // new needs no matching delete.
  GlobalLocale grouping(std::locale(std::locale::classic(), new GroupingPunct));
  // The listing holds values such as 2400 and 5000, which would gain a comma if the global locale
  // were used for formatting.
  EXPECT_EQ(library().description(), kBuiltInListing);
}

TEST(EffectLibrary, DescriptionListsAHostDefinitionWithAPoint) {
  auto fresh = freshEffectLibrary();
  EffectDef lens("0Lens");  // a digit sorts before every built-in name
  // Only the default of a \"point\" is listed, so its limits may stay empty. Its numbers use the
  // short general format, which turns 1e-7 into 1e-07.
  lens.addParamDef("centre", "point", Point(0.5, -2, 1e-7), {}, {})
      .addParamDef("strength", "double", 0.25, 1.0, -1.0)
      .addParamDef("tint", "color", {}, {}, {})
      .addParamDef("POINT", "Point", {}, {}, {});  // only the exact type name is read
  ASSERT_TRUE(fresh->addEffect(lens, EffectLibrary::categoryVisualGenerators()));

  std::string const listing = fresh->description();
  std::string const header = "EffectsLibrary\n";
  // The new effect sorts first, so its block belongs between the header line and the rest of the
  // built-in listing; substr drops the header to avoid having it twice. The \"color\" and
  // \"Point\" entries have empty values, which are never read because only their type names are
  // printed.
  EXPECT_EQ(listing, header +
                         "\tEffect: 0Lens\n"
                         "\t\tParameter: centre:point:(0.5,-2,1e-07)\n"
                         "\t\tParameter: strength:double:-1:1:0.25\n"
                         "\t\tParameter: tint:color\n"
                         "\t\tParameter: POINT:Point\n" +
                         std::string(kBuiltInListing).substr(header.size()));
}

// Only \"double\" and \"point\" are tried, as these are the types whose values the listing reads;
// an int parameter prints its type alone.
TEST(EffectLibrary, DescriptionOfAMistypedParameterThrows) {
  for (std::string const type : {"double", "point"}) {
    SCOPED_TRACE(type);
    auto fresh = freshEffectLibrary();
    EffectDef mistyped("Mistyped");
    mistyped.addParamDef("level", type, 1, 2, 0);  // ints under the type name
    ASSERT_TRUE(fresh->addEffect(mistyped, EffectLibrary::categoryVisualEffects()));
    // Adding the definition succeeds because values are not checked at that point. The mismatch
    // surfaces here, and the one bad entry costs the caller the whole listing, not just its own
    // line.
    EXPECT_THROW(fresh->description(), std::bad_any_cast);
  }
}

}  // namespace
}  // namespace Orvanta
