#include "orvanta/timeline/TypedMediaMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FailingAllocations;
using testing::FakeClip;
using testing::FakeProject;

// What a lookup of the view answered: the start and the media there, none at the end.
template <typename T>
std::optional<std::pair<OrvTime, T const*>> entryAt(TypedMediaMap<T> const& view,
                                                    typename TypedMediaMap<T>::const_iterator at) {
  if (at == view.end()) {
    return std::nullopt;
  }
  return std::make_pair(at->first, at->second.get());
}

template <typename T>
std::vector<std::pair<OrvTime, T const*>> walk(TypedMediaMap<T> const& view) {
  std::vector<std::pair<OrvTime, T const*>> walked;
  for (auto const& [start, media] : view) {
    walked.emplace_back(start, media.get());
  }
  return walked;
}

class TypedMediaMapTest : public ::testing::Test {
 protected:
  std::shared_ptr<TextBox> textBox(OrvTime duration) {
    return std::make_shared<TextBox>("Title", duration, 320.0F, 240.0F, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

// Every lookup reads the track as it is now, after placements, edits and removals, with a
// media of another kind as an empty pointer.
TEST_F(TypedMediaMapTest, LooksUpTheTrackAsItIsNow) {
  auto const track = VisualTrack::create(project);
  TypedMediaMap<VisualMedia> const& view = track->visualMediaMap();
  EXPECT_TRUE(view.empty());
  EXPECT_EQ(view.begin(), view.end());

  auto const first = textBox(10);
  auto const second = textBox(10);
  auto const other = FakeClip::create(project, Range<OrvTime>(0, 5));
  track->addMedia(first, 0);
  track->addMedia(second, 20);
  track->addMediaSansTypeCheck(other, 40);
  track->move(second, 5, false);

  using Entry = std::optional<std::pair<OrvTime, VisualMedia const*>>;
  EXPECT_EQ(view.size(), 3u);
  EXPECT_FALSE(view.empty());
  struct Lookup {
    OrvTime at;
    Entry found;
    Entry lower;
    Entry upper;
  };
  for (Lookup const& lookup : std::vector<Lookup>{
           {0, Entry({0, first.get()}), Entry({0, first.get()}), Entry({25, second.get()})},
           {20, std::nullopt, Entry({25, second.get()}), Entry({25, second.get()})},
           {25, Entry({25, second.get()}), Entry({25, second.get()}), Entry({40, nullptr})},
           {40, Entry({40, nullptr}), Entry({40, nullptr}), std::nullopt},
           {41, std::nullopt, std::nullopt, std::nullopt}}) {
    SCOPED_TRACE(lookup.at);
    EXPECT_EQ(entryAt(view, view.find(lookup.at)), lookup.found);
    EXPECT_EQ(entryAt(view, view.lower_bound(lookup.at)), lookup.lower);
    EXPECT_EQ(entryAt(view, view.upper_bound(lookup.at)), lookup.upper);
    EXPECT_EQ(view.contains(lookup.at), lookup.found.has_value());
    EXPECT_EQ(view.count(lookup.at), lookup.found.has_value() ? 1u : 0u);
  }

  track->removeMedia(first, false);
  EXPECT_EQ(walk(view), (std::vector<std::pair<OrvTime, VisualMedia const*>>{{25, second.get()},
                                                                             {40, nullptr}}));
}

// The first read after an edit, and a whole walk, take no memory: the view is read from the
// track's own store, never rebuilt. The iterators of a mutable track take no lock, so the
// reads below allocate nothing at all.
TEST_F(TypedMediaMapTest, AReadAfterAnEditAllocatesNothing) {
  auto const visual = VisualTrack::create(project);
  auto const audio = AudioTrack::create(project);
  std::vector<std::shared_ptr<TextBox>> boxes;
  std::vector<std::shared_ptr<AudioTransition>> sounds;
  for (OrvTime start = 0; start < 1000; start += 20) {
    boxes.push_back(textBox(10));
    visual->addMedia(boxes.back(), start);
    sounds.push_back(AudioTransition::create(10, project));
    audio->addMedia(sounds.back(), start);
  }
  // Read once, so that nothing remains to be made for a first read.
  ASSERT_EQ(walk(visual->visualMediaMap()).size(), boxes.size());
  ASSERT_NE(audio->audioMediaBegin(), audio->audioMediaEnd());

  visual->move(boxes[10], 5, false);
  audio->move(sounds[10], 5, false);
  FailingAllocations const noMemory(0);
  auto const firstVisual = visual->visualMediaBegin();
  ASSERT_NE(firstVisual, visual->visualMediaEnd());
  EXPECT_EQ(firstVisual->second.get(), boxes[0].get());
  EXPECT_EQ(visual->visualMediaMap().find(205)->second.get(), boxes[10].get());
  auto const firstAudio = audio->audioMediaBegin();
  ASSERT_NE(firstAudio, audio->audioMediaEnd());
  EXPECT_EQ(firstAudio->second.get(), sounds[0].get());
  std::size_t walked = 0;
  for (auto entry = audio->audioMediaBegin(); entry != audio->audioMediaEnd(); ++entry) {
    walked += entry->second != nullptr ? 1 : 0;
  }
  EXPECT_EQ(walked, sounds.size());
  EXPECT_EQ(noMemory.refused(), 0);
}

}  // namespace
}  // namespace Orvanta
