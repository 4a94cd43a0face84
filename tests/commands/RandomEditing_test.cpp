// Random sequences of the editing commands on the tracks of one project (two visual tracks, an
// audio track and two generic tracks, which alone take groups, unified media and captions), of
// grouping and ungrouping, of the commands that make, remove and reorder its tracks and mixers,
// of those that edit the media's effects, edge modifications and links, and of the clipboard,
// project-asset and frame-extension commands: whatever the sequence, a refused command changes
// nothing, and undoing everything gives the first document byte for byte, redoing everything the
// last.
//
// The number of commands is ORVANTA_RANDOM_EDITS (default 800) and the seed
// ORVANTA_RANDOM_SEED (default 20240611); a failure names both and the step. The project is kept
// small (see `RandomEditor::lightening`), so a step costs about the same however long the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/AddEffectCmd.h"
#include "orvanta/commands/AddLeftEdgeModCmd.h"
#include "orvanta/commands/AddLinkCmd.h"
#include "orvanta/commands/AddMediaCmd.h"
#include "orvanta/commands/AddProjectAssetToTrackAsGroupCmd.h"
#include "orvanta/commands/AddRightEdgeModCmd.h"
#include "orvanta/commands/AddVectorNodeChildCmd.h"
#include "orvanta/commands/ChangeEffectParameterRangeCmd.h"
#include "orvanta/commands/CloneInsertMediasCmd.h"
#include "orvanta/commands/CopyRangeClippingCmd.h"
#include "orvanta/commands/CopySelectClippingCmd.h"
#include "orvanta/commands/CutSelectClippingCmd.h"
#include "orvanta/commands/ExtendFrameCmd.h"
#include "orvanta/commands/GroupCmd.h"
#include "orvanta/commands/InsertClippingCmd.h"
#include "orvanta/commands/InsertEffectCmd.h"
#include "orvanta/commands/InsertSpaceCmd.h"
#include "orvanta/commands/IntraMediaCutCmd.h"
#include "orvanta/commands/LinkCmd.h"
#include "orvanta/commands/MoveCmd.h"
#include "orvanta/commands/NewAudioMixerCmd.h"
#include "orvanta/commands/NewAudioTrackCmd.h"
#include "orvanta/commands/NewImageTrackCmd.h"
#include "orvanta/commands/NewMixerCmd.h"
#include "orvanta/commands/NewTrackCmd.h"
#include "orvanta/commands/NewVisualMixerCmd.h"
#include "orvanta/commands/NewVisualTrackCmd.h"
#include "orvanta/commands/PutClippingCmd.h"
#include "orvanta/commands/RemoveEffectCmd.h"
#include "orvanta/commands/RemoveLeftEdgeModCmd.h"
#include "orvanta/commands/RemoveLinkCmd.h"
#include "orvanta/commands/RemoveMediaCmd.h"
#include "orvanta/commands/RemoveMixerCmd.h"
#include "orvanta/commands/RemoveRangeMediaCmd.h"
#include "orvanta/commands/RemoveRightEdgeModCmd.h"
#include "orvanta/commands/RemoveSelectMediaCmd.h"
#include "orvanta/commands/RemoveTrackCmd.h"
#include "orvanta/commands/RemoveVectorNodeChildCmd.h"
#include "orvanta/commands/RippleMoveCmd.h"
#include "orvanta/commands/SplitCmd.h"
#include "orvanta/commands/SplittingRippleMoveCmd.h"
#include "orvanta/commands/StretchCmd.h"
#include "orvanta/commands/SwapEffectOrderCmd.h"
#include "orvanta/commands/SwapTrackOrderCmd.h"
#include "orvanta/commands/TrimEndCmd.h"
#include "orvanta/commands/TrimStartCmd.h"
#include "orvanta/commands/UnGroupCmd.h"
#include "orvanta/commands/UnlinkCmd.h"
#include "orvanta/effects/Effect.h"
#include "orvanta/effects/FadeInFunc.h"
#include "orvanta/effects/FadeOutFunc.h"
#include "orvanta/effects/RotateFunc.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/media/AudioMedia.h"
#include "orvanta/media/AudioTransition.h"
#include "orvanta/media/Callout.h"
#include "orvanta/media/Caption.h"
#include "orvanta/media/Group.h"
#include "orvanta/media/TextBox.h"
#include "orvanta/media/UnifiedMedia.h"
#include "orvanta/media/VisualMedia.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeAttribute.h"
#include "support/CommandScene.h"
#include "support/FakeEffect.h"
#include "support/ScriptedCommand.h"
#include "support/XmlCheck.h"
#include "support/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;

unsigned long long fromEnvironment(char const* name, unsigned long long fallback) {
  char const* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Draws the commands: mostly edits of media on the tracks, a share of commands that make and
// remove tracks and mixers or reorder tracks, with requests the project must refuse among both
// (a media on another track or on none, a collision, a visual media on the audio track, an
// empty track, a trim past the media's end, a group or a caption on any track but a generic one,
// grouping linked media or media on no track, ungrouping a group on no track, a position outside
// a mixer, a track or mixer that was taken off, a second visual or audio mixer, a cut or split
// outside a media), and pairs of them, some of whose second half the host refuses with an
// exception of its own.
class RandomEditor {
 public:
  RandomEditor(CommandScene const& scene, unsigned long long seed)
      : scene_(scene),
        random_(seed),
        decorating_(seed + 1),
        placing_(seed + 2),
        known_{scene.pictures, scene.overlays, scene.sounds},
        knownTrackSet_{scene.pictures.get(), scene.overlays.get(), scene.sounds.get()} {}

  std::shared_ptr<Command> next() {
    drewStructure_ = false;
    drewDecoration_ = false;
    if (std::shared_ptr<Command> lighter = lightening()) {
      return lighter;
    }
    switch (below(14)) {
      case 12:
        return CommandPair::create(edit(), edit());
      case 13:
        return CommandPair::create(edit(), hostRefusal());
      default:
        return edit();
    }
  }

  // Whether the latest `next` holds a command that makes, removes or reorders tracks or mixers;
  // one that edits effects, edge modifications or links.
  bool drewStructure() const { return drewStructure_; }
  bool drewDecoration() const { return drewDecoration_; }

  // Makes the captions parameter of every group on the timeline, inside groups too. A copy of a
  // group makes its source's captions parameter when it has none, which the project then writes
  // and no undo takes away; splits copy media, so the documents compared are those of groups
  // that already have theirs.
  void makeGroupCaptions() const {
    for (auto const& mixer : currentMixers()) {
      makeGroupCaptions(*mixer);
    }
  }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  OrvTime between(OrvTime low, OrvTime high) {
    return std::uniform_int_distribution<OrvTime>(low, high)(random_);
  }

 private:
  std::shared_ptr<Command> edit() {
    // The edits of effects, edges and links draw from a stream of their own, so that the other
    // edits come as they come without them.
    if (std::uniform_int_distribution<int>(0, 7)(decorating_) == 0) {
      std::swap(random_, decorating_);
      std::shared_ptr<Command> decorating = decoration();
      std::swap(random_, decorating_);
      return decorating;
    }
    // The clipboard, asset and frame-extension commands draw from a third stream.
    if (std::uniform_int_distribution<int>(0, 11)(placing_) == 0) {
      std::swap(random_, placing_);
      std::shared_ptr<Command> placed = placing();
      std::swap(random_, placing_);
      return placed;
    }
    if (below(6) == 0) {
      return structure();
    }
    if (below(7) == 0) {
      return cutting();
    }
    switch (below(14)) {
      case 0:
      case 1:
      case 2:
        return AddMediaCmd::create(anyTrack(), freshMedia(), between(-20, 1500));
      case 12:
        return grouping();
      case 13:
        return ungrouping();
      case 3:
        return AddMediaCmd::create(anyTrack(), anyMedia(), between(0, 1500));
      case 4:
      case 5: {
        auto const media = anyMedia();
        return MoveCmd::create(trackOf(media), media, between(-90, 90));
      }
      case 6: {
        auto const media = anyMedia();
        return TrimStartCmd::create(trackOf(media), media, between(-40, 40));
      }
      case 7: {
        auto const media = anyMedia();
        return TrimEndCmd::create(trackOf(media), media, between(-40, 40));
      }
      case 8: {
        static SafeRational const exact[] = {SafeRational(1, 2), SafeRational(2),
                                             SafeRational(3, 2), SafeRational(2, 3)};
        return StretchCmd::create(anyStretchable(), exact[below(4)]);
      }
      case 9: {
        static double const approximate[] = {0.5, 1.25, 2.0, 0.75};
        return StretchCmd::create(anyStretchable(), approximate[below(4)]);
      }
      default: {
        auto const media = anyMedia();
        return RemoveMediaCmd<Media>::create(trackOf(media), media);
      }
    }
  }

  // A cut, a split, a ripple, an insertion of space or of copies, or a removal of a range or a
  // selection, mostly at times inside or near the media.
  std::shared_ptr<Command> cutting() {
    std::shared_ptr<Media const> const media = anyMedia();
    OrvTime const near =
        media != nullptr ? media->trackRange().start + between(-10, 60) : between(0, 1500);
    switch (below(8)) {
      case 0:
        return SplitCmd::create(trackOf(media), near);
      case 1:
        return IntraMediaCutCmd::create(trackOf(media), Range<OrvTime>(near, between(0, 30)));
      case 2:
        return RippleMoveCmd::create(trackOf(media), media, between(-60, 60));
      case 3: {
        auto const ripple = SplittingRippleMoveCmd::create(near, between(-20, 80));
        for (int count = below(3); count > 0; --count) {
          ripple->addTrack(anyTrack());
        }
        return ripple;
      }
      case 4: {
        auto const space = InsertSpaceCmd::create(near, between(0, 60));
        for (int count = below(3); count > 0; --count) {
          space->addTrack(anyTrack());
        }
        return space;
      }
      case 5: {
        auto const removal = RemoveRangeMediaCmd::create(scene_.project->timeline(),
                                                         Range<OrvTime>(near, between(0, 80)));
        for (int count = below(3); count > 0; --count) {
          removal->addTrack(anyTrack());
        }
        return removal;
      }
      case 6:
        return RemoveSelectMediaCmd::create(
            scene_.project->timeline(),
            std::vector<std::shared_ptr<Media const>>{media, anyMedia()});
      default: {
        auto const clones = CloneInsertMediasCmd::create(near);
        std::shared_ptr<Track const> const track = anyTrack();
        if (track != nullptr && media != nullptr) {
          clones->addMapping(track, media);
        }
        return clones;
      }
    }
  }

  // A copy or cut of a range or a selection to the clipboard, a clipping put or inserted at a
  // time, an asset of one or two media placed back as a group on a generic track, or a frame
  // extension of a media (refused for any media without a source).
  std::shared_ptr<Command> placing() {
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    std::shared_ptr<Media const> const media = anyMedia();
    OrvTime const near =
        media != nullptr ? media->trackRange().start + between(-10, 60) : between(0, 1500);
    std::vector<std::shared_ptr<Media const>> const selection{media, anyMedia()};
    switch (below(7)) {
      case 0: {
        auto copy =
            CopyRangeClippingCmd::create(timeline, Range<OrvTime>(near, between(1, 120)), "range");
        copy->addTrack(anyTrack());
        copied_ = [copy] { return copy->clipping(); };
        return copy;
      }
      case 1: {
        auto copy = CopySelectClippingCmd::create(timeline, selection, "selection");
        copied_ = [copy] { return copy->clipping(); };
        return copy;
      }
      case 2: {
        auto cut = CutSelectClippingCmd::create(timeline, selection, "cut");
        copied_ = [cut] { return cut->clipping(); };
        return cut;
      }
      case 3:
      case 4: {
        std::shared_ptr<Clipping> const clipping = copied_ ? copied_() : nullptr;
        if (clipping == nullptr) {
          return CopySelectClippingCmd::create(timeline, selection, "selection");
        }
        if (below(2) == 0) {
          return PutClippingCmd::create(clipping, between(0, 1600));
        }
        return InsertClippingCmd::create(clipping, between(0, 1600));
      }
      case 5: {
        std::shared_ptr<Mixer> const generic = timeline->mixer("generic");
        std::shared_ptr<Track const> const track =
            generic != nullptr && generic->numTracks() > 0
                ? generic->trackAtIndex(static_cast<unsigned int>(below(generic->numTracks())))
                : anyTrack();
        try {
          auto const asset = ProjectAsset::create(
              scene_.project, scene_.project,
              below(2) == 0 ? std::vector<std::shared_ptr<Media const>>{media} : selection);
          return AddProjectAssetToTrackAsGroupCmd::create(asset, track, between(0, 1600),
                                                          scene_.project->sourceBin());
        } catch (std::exception const&) {
          // No media, media on no track or on two mixers, or copies that collide: no asset; a
          // copy in its place.
          return CopySelectClippingCmd::create(timeline, selection, "selection");
        }
      }
      default: {
        auto const visual = std::dynamic_pointer_cast<VisualMedia const>(media);
        OrvTime const edge = media != nullptr ? media->trackRange().start : 0;
        return ExtendFrameCmd::create(visual, edge, between(-30, 30));
      }
    }
  }

  // A command that makes, removes or reorders tracks or mixers.
  std::shared_ptr<Command> structure() {
    drewStructure_ = true;
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    switch (below(13)) {
      case 0:
        return NewVisualTrackCmd::create(anyIndex(timeline->visualMixer()));
      case 1:
        return NewImageTrackCmd::create(anyIndex(timeline->visualMixer()));
      case 2:
        return NewAudioTrackCmd::create(anyIndex(timeline->audioMixer()));
      case 3: {
        auto const mixer = anyMixer();
        return NewTrackCmd<Mixer, Track>::create(mixer, anyIndex(mixer));
      }
      case 4:
      case 5: {
        // The generic mixer keeps two tracks, the only kind that takes groups, unified media and
        // captions, so that those stay in the sequence whatever else is removed: in place of
        // taking one of its last two, another is added.
        std::shared_ptr<Track const> const track = anyTrack();
        std::shared_ptr<Mixer> const generic = timeline->mixer("generic");
        if (track != nullptr && generic != nullptr && track->parentMixer().lock() == generic &&
            generic->numTracks() <= 2) {
          return NewTrackCmd<Mixer, Track>::create(generic, -1);
        }
        return RemoveTrackCmd<Track>::create(track);
      }
      case 6:
      case 7: {
        auto const first = anyTrack();
        std::shared_ptr<Mixer const> mixer =
            first != nullptr ? first->parentMixer().lock() : nullptr;
        return SwapTrackOrderCmd::create(mixer, first, below(3) == 0 ? first : anyTrack());
      }
      case 8: {
        static char const* const names[] = {"b-roll", "main", "notes"};
        return NewMixerCmd::create(names[below(3)]);
      }
      case 9:
        return RemoveMixerCmd<VisualMixer>::create();
      case 10:
        return RemoveMixerCmd<AudioMixer>::create();
      case 11:
        return NewVisualMixerCmd::create(static_cast<float>(between(1, 4) * 320),
                                         static_cast<float>(between(1, 4) * 240));
      default:
        return NewAudioMixerCmd::create(below(2) == 0 ? 44100 : 48000, 16,
                                        static_cast<unsigned>(between(1, 2)));
    }
  }

  // A grouping of one to three media: mostly of the media on the generic mixer's tracks, now and
  // then of any media or on any mixer.
  std::shared_ptr<Command> grouping() {
    std::shared_ptr<Mixer> const mixer =
        below(4) != 0 ? scene_.project->timeline()->mixer("generic") : anyMixer();
    std::vector<std::shared_ptr<Media const>> candidates;
    if (mixer != nullptr) {
      auto const medias = mixer->allMedias();
      candidates.assign(medias->begin(), medias->end());
    }
    auto const command = GroupCmd::create(mixer);
    for (int count = 1 + below(3); count > 0; --count) {
      std::shared_ptr<Media const> const media =
          candidates.empty() || below(8) == 0
              ? anyMedia()
              : candidates[below(static_cast<int>(candidates.size()))];
      if (std::find(command->media().begin(), command->media().end(), media) ==
          command->media().end()) {
        command->addMedia(media);
      }
    }
    return command;
  }

  // The ungrouping of a group on a track, with the mixer of that track, and no track filter, one
  // that rejects a track or one that rejects every track; now and then of a group on no track,
  // of another media or on another mixer. Mostly a grouping while no group lies on a track.
  std::shared_ptr<Command> ungrouping() {
    std::vector<std::shared_ptr<Group const>> groups;
    for (auto const& track : currentTracks()) {
      auto const medias = track->allMedias();
      for (auto const& media : *medias) {
        if (auto group = std::dynamic_pointer_cast<Group const>(media)) {
          groups.push_back(std::move(group));
        }
      }
    }
    if (groups.empty() && below(4) != 0) {
      return grouping();
    }
    std::shared_ptr<Group const> const group =
        !groups.empty() && below(8) != 0 ? groups[below(static_cast<int>(groups.size()))]
                                         : std::dynamic_pointer_cast<Group const>(anyMedia());
    std::shared_ptr<Track const> const track =
        group != nullptr ? group->parentTrack().lock() : nullptr;
    std::shared_ptr<Mixer const> const mixer = track != nullptr && below(10) != 0
                                                   ? track->parentMixer().lock()
                                                   : std::shared_ptr<Mixer const>(anyMixer());
    UnGroupCmd::TrackFilter filter;
    switch (below(3)) {
      case 0:
        break;
      case 1: {
        std::shared_ptr<Track const> const rejected = anyTrack();
        filter = [rejected](std::shared_ptr<Track const> const& each) { return each != rejected; };
        break;
      }
      default:
        filter = [](std::shared_ptr<Track const> const&) { return false; };
        break;
    }
    return UnGroupCmd::create(mixer, group, std::move(filter));
  }

  // A command that edits a media's effects, edge modifications or links. The commands that
  // change an edge's length (`MoveLeftEdgeModCmd`, `MoveRightEdgeModCmd`, `EdgeModCloneCmd`)
  // are left out: their undo sets the length as it applied, shortened when the edges exceeded
  // the media, so undoing a later trim no longer finds the length it found. A unified media's
  // effects are only added and swapped: it keeps its effects' order in their "effectIndex"
  // entries, which an insertion raises and a removal leaves as they are, so undoing either does
  // not give those entries back.
  std::shared_ptr<Command> decoration() {
    drewDecoration_ = true;
    std::shared_ptr<Media const> const media = anyMedia();
    bool const unifiedMedia = dynamic_cast<UnifiedMedia const*>(media.get()) != nullptr;
    static char const* const groups[] = {"fade", "slide"};
    std::string const group = groups[below(2)];
    switch (below(14)) {
      case 12:
      case 13:
        return treeEdit();
      case 0:
      case 1:
        return AddEffectCmd::create(media, freshEffect());
      case 2:
        if (unifiedMedia) {
          return AddEffectCmd::create(media, freshEffect());
        }
        return InsertEffectCmd::create(media, freshEffect(),
                                       static_cast<int>(between(-1, media->numEffects() + 1)));
      case 3:
        if (unifiedMedia) {
          return SwapEffectOrderCmd::create(media, 0, static_cast<int>(between(0, 1)));
        }
        return RemoveEffectCmd::create(media, anyEffectOf(media));
      case 4:
        return SwapEffectOrderCmd::create(media, static_cast<int>(between(-1, media->numEffects())),
                                          static_cast<int>(between(0, media->numEffects())));
      case 5:
        return ChangeEffectParameterRangeCmd::create(
            anyEffectOf(media),
            Range<RationalTime>(RationalTime(between(-5, 20)), RationalTime(between(0, 40), 2)));
      case 6:
        return below(2) == 0 ? std::shared_ptr<Command>(AddLeftEdgeModCmd::create(
                                   media, group, EdgeModification(doubleOf(media), FadeInFunc())))
                             : AddRightEdgeModCmd::create(
                                   media, group, EdgeModification(doubleOf(media), RotateFunc(1)));
      case 7:
        return below(2) == 0 ? std::shared_ptr<Command>(
                                   RemoveLeftEdgeModCmd::create(media, group, doubleOf(media)))
                             : RemoveRightEdgeModCmd::create(media, group, doubleOf(media));
      case 8:
        return LinkCmd::create(media, anyMedia());
      case 9:
        return AddLinkCmd::create(media, anyMedia());
      case 10: {
        std::vector<std::shared_ptr<Media const>> const linked = linksOf(media);
        return RemoveLinkCmd::create(media, linked.empty() || below(6) == 0
                                                ? anyMedia()
                                                : linked[below(static_cast<int>(linked.size()))]);
      }
      default:
        return UnlinkCmd::create(media);
    }
  }

  // A node added to a callout's tree or its last child removed, now and then a refused one (the
  // root under itself, a node that is no child). Only the last child goes, and only new nodes
  // come: re-adding appends and removing takes a node's first entry, so undoing anything else
  // would reorder the tree.
  std::shared_ptr<Command> treeEdit() {
    refcount_ptr<VectorNode> const& root = trees_[below(static_cast<int>(trees_.size()))];
    VectorNode::Children const children = root->children();
    if (below(2) == 0) {
      refcount_ptr<VectorNode> const child = below(8) == 0
                                                 ? root
                                                 : refcount_ptr<VectorNode>(VectorNode::create(
                                                       scene_.project, "rect", std::string("r")));
      return AddVectorNodeChildCmd::create(root, child);
    }
    refcount_ptr<VectorNode> const child =
        children.empty() || below(8) == 0
            ? refcount_ptr<VectorNode>(VectorNode::create(scene_.project, "ellipse", std::string()))
            : children.back();
    return RemoveVectorNodeChildCmd::create(root, child);
  }

  std::shared_ptr<Effect const> freshEffect() const {
    return std::make_shared<testing::FakeEffect>("Glow", scene_.project);
  }

  // One of the media's effects, now and then one it does not hold, or none.
  std::shared_ptr<Effect const> anyEffectOf(std::shared_ptr<Media const> const& media) {
    int const count = media->numEffects();
    if (count == 0 || below(8) == 0) {
      return below(4) == 0 ? nullptr : freshEffect();
    }
    return media->effectAtIndex(below(count));
  }

  // The media's opacity or volume; none for a media that has neither.
  static std::shared_ptr<Parameter<double> const> doubleOf(
      std::shared_ptr<Media const> const& media) {
    if (auto const visual = std::dynamic_pointer_cast<VisualMedia const>(media)) {
      return visual->opacity();
    }
    if (auto const audio = std::dynamic_pointer_cast<AudioMedia const>(media)) {
      return audio->volume();
    }
    return nullptr;
  }

  static std::vector<std::shared_ptr<Media const>> linksOf(
      std::shared_ptr<Media const> const& media) {
    std::vector<std::shared_ptr<Media const>> links;
    Media const& reader = *media;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      if (auto linked = link->lock()) {
        links.push_back(std::move(linked));
      }
    }
    return links;
  }

  // A position in `mixer`'s track list, now and then one outside it.
  int anyIndex(std::shared_ptr<Mixer const> const& mixer) {
    int const count = mixer != nullptr ? mixer->numTracks() : 0;
    return static_cast<int>(between(-2, count + 1));
  }

  // One of the timeline's mixers, now and then one that was taken off or none.
  std::shared_ptr<Mixer> anyMixer() {
    std::vector<std::shared_ptr<Mixer>> const mixers = currentMixers();
    for (auto const& mixer : mixers) {
      if (knownMixerSet_.insert(mixer.get()).second) {
        knownMixers_.push_back(mixer);
      }
    }
    if (below(40) == 0) {
      return nullptr;
    }
    if (below(8) != 0 && !mixers.empty()) {
      return mixers[below(static_cast<int>(mixers.size()))];
    }
    return knownMixers_.empty() ? nullptr
                                : knownMixers_[below(static_cast<int>(knownMixers_.size()))];
  }

  // The visual mixer, the audio mixer and the named mixers the timeline holds now.
  std::vector<std::shared_ptr<Mixer>> currentMixers() const {
    std::shared_ptr<Timeline> const timeline = scene_.project->timeline();
    std::vector<std::shared_ptr<Mixer>> mixers;
    if (timeline->visualMixer() != nullptr) {
      mixers.push_back(timeline->visualMixer());
    }
    if (timeline->audioMixer() != nullptr) {
      mixers.push_back(timeline->audioMixer());
    }
    for (std::string const& name : timeline->mixerNames()) {
      mixers.push_back(timeline->mixer(name));
    }
    return mixers;
  }

  // Every track of the timeline's mixers now, each mixer's in order; each is remembered.
  std::vector<std::shared_ptr<Track const>> currentTracks() {
    std::vector<std::shared_ptr<Track const>> tracks;
    for (auto const& mixer : currentMixers()) {
      Mixer const& reader = *mixer;
      for (auto track = reader.trackBegin(), end = reader.trackEnd(); track != end; ++track) {
        tracks.push_back(*track);
      }
    }
    for (auto const& track : tracks) {
      if (knownTrackSet_.insert(track.get()).second) {
        known_.push_back(track);
      }
    }
    return tracks;
  }

  // How much a track or a media weighs: one, and what it holds (a group's tracks and their
  // media, at any depth).
  static std::size_t weightOf(Track const& track) {
    std::size_t weight = 1;
    auto const medias = track.allMedias();
    for (auto const& media : *medias) {
      weight += weightOf(*media);
    }
    return weight;
  }
  static std::size_t weightOf(Media const& media) {
    std::size_t weight = 1;
    if (auto const* const group = dynamic_cast<Group const*>(&media)) {
      Mixer const& mixer = *group->mixer();
      for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
        weight += weightOf(**track);
      }
    }
    return weight;
  }

  // Ungrouping inserts tracks and grouping gathers media from many, so a long run would grow
  // the project without bound, and each step's document with it. Past `kMaxWeight` (tracks and
  // media, inside groups too), the heaviest track of the timeline is removed instead; one of the
  // generic mixer's last two gets a third beside it first. Otherwise none.
  std::shared_ptr<Command> lightening() {
    static constexpr std::size_t kMaxWeight = 120;
    std::shared_ptr<Track const> heaviest;
    std::size_t heaviestWeight = 0;
    std::size_t total = 0;
    for (auto const& track : currentTracks()) {
      std::size_t const weight = weightOf(*track);
      total += weight;
      if (weight > heaviestWeight) {
        heaviest = track;
        heaviestWeight = weight;
      }
    }
    if (total <= kMaxWeight) {
      return nullptr;
    }
    drewStructure_ = true;
    std::shared_ptr<Mixer> const generic = scene_.project->timeline()->mixer("generic");
    if (heaviest->parentMixer().lock() == generic && generic->numTracks() <= 2) {
      return NewTrackCmd<Mixer, Track>::create(generic, -1);
    }
    return RemoveTrackCmd<Track>::create(heaviest);
  }

  // A command the host refuses with an exception that is not the library's.
  static std::shared_ptr<Command> hostRefusal() {
    return testing::ScriptedCommand::create(
        [](CommandHandler*) -> bool { throw std::runtime_error("the host refused"); });
  }

  // Mostly a track of the timeline; now and then one that was taken off, or none.
  std::shared_ptr<Track const> anyTrack() {
    std::vector<std::shared_ptr<Track const>> const tracks = currentTracks();
    if (below(40) == 0) {
      return nullptr;
    }
    if (below(10) != 0 && !tracks.empty()) {
      return tracks[below(static_cast<int>(tracks.size()))];
    }
    return known_[below(static_cast<int>(known_.size()))];
  }

  // A new text box, sound, group holding a box, caption (bounded by its length or not), or
  // unified media of both; now and then one of the wrong kind for the track it will meet.
  std::shared_ptr<Media const> freshMedia() {
    OrvTime const duration = between(1, 80);
    std::shared_ptr<Media const> media;
    switch (below(7)) {
      case 0:
      case 1:
        media = scene_.box(duration);
        break;
      case 2:
      case 3:
        media = AudioTransition::create(duration, scene_.project);
        break;
      case 4: {
        auto const group = Group::create(Range<OrvTime>(0, duration), scene_.project);
        group->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene_.box(duration), 0);
        media = group;
        break;
      }
      case 5: {
        auto const position = static_cast<CaptionData::Position>(below(3));
        bool const allowTrimOut = below(2) == 0;
        media = Caption::create("Line", position, duration, scene_.project, allowTrimOut);
        break;
      }
      default:
        media = unified(duration);
        break;
    }
    made_.push_back(media);
    return media;
  }

  // `anyMedia`, but no group: a group's timing snapshot leaves its scalar out, so undoing its
  // stretch would not give back its document.
  std::shared_ptr<Media const> anyStretchable() {
    std::shared_ptr<Media const> media = anyMedia();
    while (dynamic_cast<Group const*>(media.get()) != nullptr) {
      media = freshMedia();
    }
    return media;
  }

 public:
  // A callout's tree root, whose children the tree edits change.
  void addTree(refcount_ptr<VectorNode> root) { trees_.push_back(std::move(root)); }

  std::shared_ptr<UnifiedMedia> unified(OrvTime duration) const {
    return std::make_shared<UnifiedMedia>(AudioTransition::create(duration, scene_.project),
                                          scene_.box(duration), scene_.project, true);
  }

 private:
  // Mostly a media on a track; sometimes one that was taken off or never placed.
  std::shared_ptr<Media const> anyMedia() {
    if (below(8) != 0) {
      std::vector<std::shared_ptr<Media const>> placed;
      for (auto const& track : currentTracks()) {
        auto const medias = track->allMedias();
        placed.insert(placed.end(), medias->begin(), medias->end());
      }
      if (!placed.empty()) {
        return placed[below(static_cast<int>(placed.size()))];
      }
    }
    return made_.empty() ? freshMedia() : made_[below(static_cast<int>(made_.size()))];
  }

  static void makeGroupCaptions(Mixer const& mixer) {
    for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
      auto const medias = (*track)->allMedias();
      for (auto const& media : *medias) {
        if (auto const group = std::dynamic_pointer_cast<Group const>(media)) {
          group->captions();
          makeGroupCaptions(*group->mixer());
        }
      }
    }
  }

  // The media's own track, or now and then another one.
  std::shared_ptr<Track const> trackOf(std::shared_ptr<Media const> const& media) {
    auto own = media->parentTrack().lock();
    return own != nullptr && below(10) != 0 ? own : anyTrack();
  }

  CommandScene const& scene_;
  std::mt19937_64 random_;
  std::mt19937_64 decorating_;
  std::mt19937_64 placing_;
  // The clipping of the latest copy or cut drawn, once it ran.
  std::function<std::shared_ptr<Clipping>()> copied_;
  // Every track and mixer seen so far, on the timeline or not, in the order seen, and the same
  // as a set to look them up in.
  std::vector<std::shared_ptr<Track const>> known_;
  std::unordered_set<Track const*> knownTrackSet_;
  std::vector<std::shared_ptr<Mixer>> knownMixers_;
  std::unordered_set<Mixer const*> knownMixerSet_;
  std::vector<std::shared_ptr<Media const>> made_;
  std::vector<refcount_ptr<VectorNode>> trees_;
  bool drewStructure_ = false;
  bool drewDecoration_ = false;
};

std::string documentOf(InternalProject const& project) {
  std::ostringstream out;
  project.toXML(out);
  return std::move(out).str();
}

TEST(RandomEditingTest, RefusalsChangeNothingAndUndoAndRedoRetraceEveryDocument) {
  unsigned long long const seed = fromEnvironment("ORVANTA_RANDOM_SEED", 20240611);
  unsigned long long const count = fromEnvironment("ORVANTA_RANDOM_EDITS", 800);
  SCOPED_TRACE("ORVANTA_RANDOM_SEED=" + std::to_string(seed) +
               " ORVANTA_RANDOM_EDITS=" + std::to_string(count));

  CommandScene const scene;
  // A named mixer with two generic tracks, the kind of track that takes groups, unified media and
  // captions: room for all three.
  auto const genericMixer = scene.project->newMixer("generic");
  std::shared_ptr<Track const> const generic = scene.project->newTrack(genericMixer, -1);
  scene.project->newTrack(genericMixer, -1);
  // Linked pairs, placed before the first document: their edits carry the partner along and
  // collide on its track too.
  for (OrvTime start : {100, 700}) {
    auto const box = scene.placedBox(scene.pictures, start, 50);
    scene.placedSound(scene.sounds, start, 50)->joinLinkGroup(box);
  }
  RandomEditor editor(scene, seed);
  for (OrvTime start : {200, 900}) {
    ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(generic, editor.unified(60), start)));
  }
  // Callouts past where new media land, each drawn from a root holding a rectangle.
  for (OrvTime start : {1600, 1750}) {
    std::shared_ptr<Callout> const callout(Callout::create(Range<OrvTime>(0, 100), scene.project));
    refcount_ptr<VectorNode> const root(
        VectorNode::create(scene.project, "g", std::string("shape")));
    VectorNode::create(scene.project, "rect", root.get());
    callout->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(scene.overlays, callout, start)));
    editor.addTree(root);
  }
  std::size_t const setUp = scene.undoCount();
  editor.makeGroupCaptions();

  std::hash<std::string> const digest;
  std::string const first = documentOf(*scene.project);
  ASSERT_TRUE(testing::parsesAsXml(first));
  // The digest of the document after each recorded command, the first document's first.
  std::vector<std::size_t> digests{digest(first)};
  std::string current = first;
  std::size_t refused = 0;
  std::size_t restructured = 0;
  std::size_t decorated = 0;
  std::size_t withGroups = 0;
  std::size_t withCaptions = 0;
  std::size_t grouped = 0;
  std::size_t ungrouped = 0;
  std::size_t treeEdits = 0;
  std::size_t pasted = 0;
  std::size_t assetsPlaced = 0;

  for (unsigned long long step = 0; step < count; ++step) {
    auto const command = editor.next();
    bool recorded = false;
    try {
      recorded = scene.project->execute(command);
    } catch (std::exception const&) {
      ++refused;
    }
    if (recorded) {
      editor.makeGroupCaptions();
    }
    std::string after = documentOf(*scene.project);
    if (!recorded) {
      Command const& tried = *command;
      ASSERT_TRUE(after == current) << "a refused " << testing::writeXml(tried) << " at step "
                                    << step << " changed the project";
      ASSERT_EQ(scene.undoCount(), setUp + digests.size() - 1);
      continue;
    }
    if (editor.drewStructure()) {
      ++restructured;
    }
    grouped += dynamic_cast<GroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    treeEdits += dynamic_cast<AddVectorNodeChildCmd const*>(command.get()) != nullptr ||
                         dynamic_cast<RemoveVectorNodeChildCmd const*>(command.get()) != nullptr
                     ? 1
                     : 0;
    ungrouped += dynamic_cast<UnGroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    pasted += dynamic_cast<PutClippingCmd const*>(command.get()) != nullptr ||
                      dynamic_cast<InsertClippingCmd const*>(command.get()) != nullptr
                  ? 1
                  : 0;
    assetsPlaced +=
        dynamic_cast<AddProjectAssetToTrackAsGroupCmd const*>(command.get()) != nullptr ? 1 : 0;
    if (editor.drewDecoration()) {
      ++decorated;
    }
    current = std::move(after);
    digests.push_back(digest(current));
    withGroups += current.find("<Group ") != std::string::npos ? 1 : 0;
    withCaptions += current.find("<Caption ") != std::string::npos ? 1 : 0;
    ASSERT_EQ(scene.undoCount(), setUp + digests.size() - 1);

    // Now and then a few undos and as many redos come back to the same document.
    if (editor.below(16) == 0) {
      std::size_t const back =
          1 + editor.below(static_cast<int>(std::min<std::size_t>(5, digests.size() - 1)));
      for (std::size_t i = 1; i <= back; ++i) {
        scene.project->undo();
        ASSERT_EQ(digest(documentOf(*scene.project)), digests[digests.size() - 1 - i])
            << "undo " << i << " of " << back << " after step " << step;
      }
      for (std::size_t i = 0; i < back; ++i) {
        scene.project->redo();
      }
      ASSERT_EQ(documentOf(*scene.project), current) << "redo after step " << step;
    }
  }
  // The sequence must have both kinds of outcome to mean anything.
  ASSERT_GT(refused, count / 10);
  ASSERT_GT(restructured, count / 40);
  ASSERT_GT(decorated, count / 40);
  ASSERT_GT(withGroups, count / 40) << "groups must have been edited too";
  ASSERT_GT(withCaptions, count / 40) << "captions must have been edited too";
  ASSERT_GT(grouped, 0u) << "media must have been grouped";
  ASSERT_GT(ungrouped, 0u) << "groups must have been dissolved";
  ASSERT_GT(treeEdits, 0u) << "callout trees must have been edited";
  ASSERT_GT(pasted, 0u) << "clippings must have been pasted";
  ASSERT_GT(assetsPlaced, 0u) << "assets must have been placed";
  ASSERT_GT(digests.size(), count / 10);
  ASSERT_TRUE(testing::parsesAsXml(current));

  for (std::size_t left = digests.size() - 1; left > 0; --left) {
    scene.project->undo();
    ASSERT_EQ(digest(documentOf(*scene.project)), digests[left - 1]) << "undo to " << left - 1;
  }
  EXPECT_EQ(documentOf(*scene.project), first);
  for (std::size_t done = 1; done < digests.size(); ++done) {
    scene.project->redo();
    ASSERT_EQ(digest(documentOf(*scene.project)), digests[done]) << "redo to " << done;
  }
  EXPECT_EQ(documentOf(*scene.project), current);
}

}  // namespace
}  // namespace Orvanta
