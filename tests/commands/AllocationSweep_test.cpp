// Every command, run through the project, with each allocation of its execute, its undo and its
// redo refused in turn, in two ways: that one allocation alone, with memory again for whatever
// clean-up follows, and that one with every allocation after it, the clean-up's included. A
// step that fails for want of memory leaves the project's document and both of its history
// lists exactly as they were, and the same step then succeeds when tried again. A new command
// joins the table of cases below.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h"
#include "orvanta/commands/assets/MapProjectAssetToTracksCmd.h"
#include "orvanta/commands/assets/SyncProjectAssetSourceBinCmd.h"
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"
#include "orvanta/commands/clipboard/CutRangeClippingCmd.h"
#include "orvanta/commands/clipboard/CutSelectClippingCmd.h"
#include "orvanta/commands/clipboard/InsertClippingCmd.h"
#include "orvanta/commands/clipboard/PutClippingCmd.h"
#include "orvanta/commands/effects/AddEdgeModCmd.h"
#include "orvanta/commands/effects/AddEffectCmd.h"
#include "orvanta/commands/effects/ChangeEffectParameterRangeCmd.h"
#include "orvanta/commands/effects/EdgeModCloneCmd.h"
#include "orvanta/commands/effects/InsertEffectCmd.h"
#include "orvanta/commands/effects/MoveEdgeModCmd.h"
#include "orvanta/commands/effects/RemoveEdgeModCmd.h"
#include "orvanta/commands/effects/RemoveEffectCmd.h"
#include "orvanta/commands/effects/SwapEffectOrderCmd.h"
#include "orvanta/commands/links/AddLinkCmd.h"
#include "orvanta/commands/links/CloneAddLinkMediasCmd.h"
#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/commands/links/RemoveLinkCmd.h"
#include "orvanta/commands/links/UnlinkCmd.h"
#include "orvanta/commands/nodes/SetAttributeValueCmd.h"
#include "orvanta/commands/nodes/VectorNodeChildCmd.h"
#include "orvanta/commands/sources/AddSourceCmd.h"
#include "orvanta/commands/sources/BringMediaOnlineCmd.h"
#include "orvanta/commands/sources/LoadScreenSourceCmd.h"
#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/commands/sources/LoadSourcesCmd.h"
#include "orvanta/commands/sources/UnloadSourceCmd.h"
#include "orvanta/commands/structure/GroupCmd.h"
#include "orvanta/commands/structure/NewAudioMixerCmd.h"
#include "orvanta/commands/structure/NewMixerCmd.h"
#include "orvanta/commands/structure/NewTimelineTrackCmd.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/commands/structure/NewVisualMixerCmd.h"
#include "orvanta/commands/structure/RemoveMixerCmd.h"
#include "orvanta/commands/structure/RemoveTrackCmd.h"
#include "orvanta/commands/structure/SwapTrackOrderCmd.h"
#include "orvanta/commands/structure/UnGroupCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/CloneAddMediasCmd.h"
#include "orvanta/commands/timing/CloneInsertMediasCmd.h"
#include "orvanta/commands/timing/ExtendFrameCmd.h"
#include "orvanta/commands/timing/InsertSpaceCmd.h"
#include "orvanta/commands/timing/IntraMediaCutCmd.h"
#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/RemoveRangeMediaCmd.h"
#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"
#include "orvanta/commands/timing/RippleMoveCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/commands/timing/SplittingRippleMoveCmd.h"
#include "orvanta/commands/timing/StretchCmd.h"
#include "orvanta/commands/timing/StretchTrimEndCmd.h"
#include "orvanta/commands/timing/StretchTrimStartCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/functions/RotateFunc.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/history/MultiCommand.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Callout.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/project/CommandObserver.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/TimelineAddObserver.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "support/commands/AssetScene.h"
#include "support/commands/CommandScene.h"
#include "support/commands/FailingAllocations.h"
#include "support/commands/ScriptedCommand.h"
#include "support/commands/TrackMapPlacement.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/parameters/FakeEffect.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::FailingAllocations;

// A host's add observer of the timeline that only counts what it hears, so that every step also
// relays what it changes to a host without needing memory for it.
class CountingAddObserver : public TimelineAddObserver {
 public:
  void onTimelineAddMedia(std::shared_ptr<Timeline>, std::shared_ptr<Mixer const>,
                          std::shared_ptr<Track const>, std::shared_ptr<Media const>) override {
    ++heard_;
  }
  void onTimelineAddTrack(std::shared_ptr<Timeline>, std::shared_ptr<Mixer const>,
                          std::shared_ptr<Track const>) override {
    ++heard_;
  }
  void onTimelineAddMixer(std::shared_ptr<Timeline>, std::shared_ptr<Mixer const>) override {
    ++heard_;
  }
  void onTimelineRemoveMedia(std::shared_ptr<Timeline>, std::shared_ptr<Mixer const>,
                             std::shared_ptr<Track const>, std::shared_ptr<Media const>) override {
    ++heard_;
  }
  void onTimelineRemoveTrack(std::shared_ptr<Timeline>, std::shared_ptr<Mixer const>,
                             std::shared_ptr<Track const>) override {
    ++heard_;
  }
  void onTimelineRemoveMixer(std::shared_ptr<Timeline>, std::shared_ptr<Mixer const>) override {
    ++heard_;
  }

 private:
  long heard_ = 0;
};

// A clone editor that touches nothing.
class IdleCloneEditor : public CloneAddMediasCmd::CloneEditor {
 public:
  void editClone(std::shared_ptr<Media> /*clone*/) override {}
};

// The stage of one case: the command scene, with a video file of a picture and a sound the
// project has loaded, a screen recording "rec.tolvex" it has not, and a host watching the
// timeline.
struct Stage {
  Stage() {
    loader.setFile(
        "clip.avi",
        {Rect<int>(0, 0, 640, 480),
         {testing::videoTrackStats(Range<long long>(0, 300), UnsignedRational(30)),
          testing::audioTrackStats(Range<long long>(0, 480000), UnsignedRational(48000))}});
    auto recorded = testing::videoTrackStats(Range<long long>(0, 300), UnsignedRational(30));
    recorded.metaData = {"cursorlocation.dat"};
    loader.setFile("rec.tolvex", {Rect<int>(0, 0, 640, 480), {recorded}});
    scene.project->timeline()->attachAddObserver(&host);
  }
  ~Stage() { scene.project->timeline()->detachAddObserver(&host); }
  Stage(Stage const&) = delete;
  Stage& operator=(Stage const&) = delete;

  // A box on `pictures` at `start` linked with a sound of the same length on `sounds`.
  std::shared_ptr<TextBox> linkedPair(OrvTime start, OrvTime duration) const {
    auto const box = scene.placedBox(scene.pictures, start, duration);
    scene.placedSound(scene.sounds, start, duration)->joinLinkGroup(box);
    return box;
  }

  // A callout of `duration` drawn from a small tree, on no track.
  std::shared_ptr<Callout> callout(OrvTime duration) const {
    std::shared_ptr<Callout> const made(
        Callout::create(Range<OrvTime>(0, duration), scene.project));
    refcount_ptr<VectorNode> const root(
        VectorNode::create(scene.project, "g", std::string("shape")));
    VectorNode::create(scene.project, "ellipse", root.get())
        ->addValue<double>(scene.project, "radius-x", 30);
    made->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    return made;
  }

  // Such a callout placed on `pictures` at `start` by an executed command.
  std::shared_ptr<Callout> placedCallout(OrvTime start, OrvTime duration) const {
    auto const made = callout(duration);
    scene.project->execute(AddMediaCmd::create(scene.pictures, made, start));
    return made;
  }

  // The root of the tree of a callout placed by an executed command, a group holding a
  // rectangle and an ellipse, with the rectangle.
  std::pair<refcount_ptr<VectorNode>, refcount_ptr<VectorNode>> placedTree() const {
    refcount_ptr<VectorNode> const root(
        VectorNode::create(scene.project, "g", std::string("shape")));
    refcount_ptr<VectorNode> const first(VectorNode::create(scene.project, "rect", root.get()));
    first->addValue<double>(scene.project, "x", 3);
    VectorNode::create(scene.project, "ellipse", root.get());
    placedCallout(10, 40)->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    return {root, first};
  }

  // The tree of a callout placed by an executed command, a chain of `levels` nodes each the only
  // child of the one above: its deepest node and that node's parent.
  std::pair<refcount_ptr<VectorNode>, refcount_ptr<VectorNode>> placedChain(int levels) const {
    refcount_ptr<VectorNode> const root(VectorNode::create(scene.project, "g", std::string("c")));
    refcount_ptr<VectorNode> parent;
    refcount_ptr<VectorNode> deepest = root;
    for (int level = 1; level < levels; ++level) {
      parent = deepest;
      deepest = refcount_ptr<VectorNode>(VectorNode::create(scene.project, "g", parent.get()));
    }
    placedCallout(10, 40)->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
    return {deepest, parent};
  }

  // A copy of the loaded video's media, on no track.
  std::shared_ptr<Media> video() const {
    ProjectWriter::Claim const writer;
    return sharedClone(scene.project->loadSource("clip.avi")->mediaForTrackNumber(0));
  }

  // A generic track on a mixer of its own: the track kind that takes a group.
  std::shared_ptr<Track> genericTrack() const {
    ProjectWriter::Claim const writer;
    return scene.project->newTrack(scene.project->newMixer("groups"), -1);
  }

  // A group of `duration` holding a box as long, on no track.
  std::shared_ptr<Group> group(OrvTime duration) const {
    auto const made = Group::create(Range<OrvTime>(0, duration), scene.project);
    made->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene.box(duration), 0);
    return made;
  }

  // A group of `duration` holding, on a track of its own, a group as long holding a box, on no
  // track: placing it looks through both for a track it would be placed on.
  std::shared_ptr<Group> nestedGroup(OrvTime duration) const {
    auto const made = Group::create(Range<OrvTime>(0, duration), scene.project);
    made->mixer()->newTrack<GenericTrack>(-1)->addMedia(group(duration), 0);
    return made;
  }

  // A group of `duration` placed at `start` on a new generic track by an executed command,
  // with that track.
  std::pair<std::shared_ptr<Track>, std::shared_ptr<Group>> placedGroup(OrvTime start,
                                                                        OrvTime duration) const {
    auto const track = genericTrack();
    auto const placed = group(duration);
    scene.project->execute(AddMediaCmd::create(track, placed, start));
    return {track, placed};
  }

  // A caption of `duration`, bounded by that length, placed at `start` on a new generic track by
  // an executed command, with that track.
  std::pair<std::shared_ptr<Track>, std::shared_ptr<Caption>> placedCaption(
      OrvTime start, OrvTime duration) const {
    auto const track = genericTrack();
    auto const placed =
        Caption::create("Line", CaptionData::Position{1}, duration, scene.project, false);
    scene.project->execute(AddMediaCmd::create(track, placed, start));
    return {track, placed};
  }

  // A named mixer "main" with a track holding a box, made by executed commands.
  std::shared_ptr<Mixer> namedMixer() const {
    scene.project->execute(NewMixerCmd::create("main"));
    auto const mixer = scene.project->timeline()->mixer("main");
    auto const track = NewTrackCmd<Mixer, Track>::create(mixer, -1);
    scene.project->execute(track);
    scene.placedBox(track->track(), 30, 20);
    return mixer;
  }

  // A named mixer "grouping" of two generic tracks, made by direct calls.
  std::shared_ptr<Mixer> groupingMixer() const {
    ProjectWriter::Claim const writer;
    auto const mixer = scene.project->newMixer("grouping");
    scene.project->newTrack(mixer, -1);
    scene.project->newTrack(mixer, -1);
    return mixer;
  }

  // Another timeline of the project, holding two boxes on a visual track and a sound on an
  // audio track.
  std::shared_ptr<Timeline> clipTimeline() const {
    auto clip = Timeline::create(scene.project);
    clip->newVisualMixer(640, 480);
    clip->newAudioMixer(44100, 16, 2);
    auto const pictures = clip->newVisualTrack(clip->visualMixer(), -1);
    pictures->addMedia(scene.box(20), 0);
    pictures->addMedia(scene.box(30), 100);
    clip->newAudioTrack(clip->audioMixer(), -1)
        ->addMedia(AudioTransition::create(40, scene.project), 50);
    return clip;
  }

  // A unified media of the loaded file's picture and sound, placed at 0 on a generic track of a
  // mixer of its own, which `clips` names.
  std::shared_ptr<UnifiedMedia> placedUnified() const {
    auto const media = unified();
    scene.project->execute(AddMediaCmd::create(clips(), media, 0));
    return media;
  }
  // Not placed, its picture starting `pictureLater` after its sound.
  std::shared_ptr<UnifiedMedia> unified(OrvTime pictureLater = 0) const {
    ProjectWriter::Claim const writer;
    auto const source = scene.project->loadSource("clip.avi");
    auto const picture =
        std::dynamic_pointer_cast<VisualMedia>(sharedClone(source->mediaForTrackNumber(0)));
    if (pictureLater != 0) {
      ParentlessMediaEditor(picture).move(pictureLater);
    }
    return std::make_shared<UnifiedMedia>(
        std::dynamic_pointer_cast<AudioMedia>(sharedClone(source->mediaForTrackNumber(1))), picture,
        scene.project, true);
  }
  std::shared_ptr<Track> clips() const {
    ProjectWriter::Claim const writer;
    if (clips_ == nullptr) {
      clips_ = scene.project->newTrack(scene.project->newMixer("clips"), -1);
    }
    return clips_;
  }

  // A project asset of two generic tracks of a timeline of its own, the loaded video's picture
  // at 0 on the first, nothing on the second. The video's source is unloaded again: the
  // project's bin lacks the source the asset's bin holds.
  std::shared_ptr<ProjectAsset const> asset() const {
    ProjectWriter::Claim const writer;
    auto const& project = scene.project;
    auto const source = project->loadSource("clip.avi");
    auto made = testing::rangeAsset(project, 2, {{source, 0, 0}}, Range<OrvTime>(0, 400));
    project->unloadSource(source);
    return made;
  }

  // A placed box holding `count` effects.
  std::shared_ptr<TextBox> boxWithEffects(int count) const {
    auto const box = linkedPair(10, 40);
    for (int i = 0; i < count; ++i) {
      box->addEffect(effect());
    }
    return box;
  }
  std::shared_ptr<Effect> effect() const {
    return std::make_shared<testing::FakeEffect>("Glow", scene.project);
  }
  std::shared_ptr<Effect> audioEffect() const {
    return std::make_shared<testing::FakeEffect>("Captions", scene.project);
  }

  // A placed unified media holding a picture effect, an audio effect and a picture effect in
  // that order, the last inserted ahead of the others (so the picture half lists it last).
  std::shared_ptr<UnifiedMedia> unifiedWithEffects() const {
    auto const media = placedUnified();
    media->addEffect(effect());
    media->addEffect(audioEffect());
    media->insertEffect(effect(), 0);
    return media;
  }

  // An effect of a placed box with two double parameters.
  struct EffectWithParameters {
    std::shared_ptr<Effect> effect;
    std::shared_ptr<Parameter<double> const> first;
    std::shared_ptr<Parameter<double> const> second;
  };
  EffectWithParameters placedEffect() const {
    auto const first = std::make_shared<LeftParameter<double>>(scene.project, "first", nullptr);
    auto const second = std::make_shared<LeftParameter<double>>(scene.project, "second", nullptr);
    auto const made = std::make_shared<testing::FakeEffect>(
        "Glow", scene.project,
        std::vector<std::shared_ptr<ParameterInterface const>>{first, second});
    linkedPair(10, 40)->addEffect(made);
    return {made, first, second};
  }

  // A placed box with a fade in and a fade out of its opacity in group "fade", and a right
  // edge of its own in group "glow".
  std::shared_ptr<TextBox> fadedBox() const {
    auto const box = scene.placedBox(scene.pictures, 100, 40);
    std::shared_ptr<Parameter<double> const> const opacity = std::as_const(*box).opacity();
    box->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
    box->setLeftEdgeModificationLength("fade", SafeRational(5));
    box->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
    box->setRightEdgeModificationLength("fade", SafeRational(10));
    box->addRightEdgeModification("glow", EdgeModification(opacity, RotateFunc(2)));
    box->setRightEdgeModificationLength("glow", SafeRational(3));
    return box;
  }

  // A placed unified media whose picture's opacity and sound's volume are faded in group
  // "fade" on both edges (each half lists its own), with the two parameters.
  struct FadedUnified {
    std::shared_ptr<UnifiedMedia> media;
    std::shared_ptr<Parameter<double> const> opacity;
    std::shared_ptr<Parameter<double> const> volume;
  };
  FadedUnified fadedUnified() const {
    FadedUnified faded{placedUnified(), nullptr, nullptr};
    std::as_const(*faded.media)
        .accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                             std::shared_ptr<VisualMedia const> const& visual) {
          faded.opacity = visual->opacity();
          faded.volume = audio->volume();
        });
    for (auto const& parameter : {faded.opacity, faded.volume}) {
      faded.media->addLeftEdgeModification("fade", EdgeModification(parameter, FadeInFunc()));
      faded.media->addRightEdgeModification("fade", EdgeModification(parameter, FadeOutFunc()));
    }
    return faded;
  }

  // Two boxes of one range on the two visual tracks.
  std::pair<std::shared_ptr<TextBox>, std::shared_ptr<TextBox>> boxPair(OrvTime start) const {
    return {scene.placedBox(scene.pictures, start, 30), scene.placedBox(scene.overlays, start, 30)};
  }

  testing::ScriptedStatsLoader loader;
  testing::ScopedStatsLoaders loaders{&loader};
  CommandScene scene;
  CountingAddObserver host;

 private:
  mutable std::shared_ptr<Track> clips_;
};

// A composite that runs the commands it is given, in order.
class Composite : public MultiCommand {
 public:
  explicit Composite(std::vector<std::shared_ptr<Command>> steps) : steps_(std::move(steps)) {}

  std::string description() const override { return {}; }
  [[nodiscard]] Composite* clone() const override { return new Composite(*this); }
  void xmlName(XMLOptions& options) const override { options.write("Composite"); }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions&, int) const override {}

 protected:
  void executeCommands(CommandHandler const*) ORVANTA_UNDER_WRITE_LOCK override {
    for (auto const& step : steps_) {
      MultiCommand::execute(step);
    }
  }

 private:
  std::vector<std::shared_ptr<Command>> steps_;
};

// `removal` as the first step of a pair, or of a composite, whose second step turns another box
// at its start (a step that needs memory each time it runs): when that step runs out of memory,
// the removal is taken back with no memory left.
std::shared_ptr<Command> removalFirst(Stage const& s, std::shared_ptr<Command> removal,
                                      bool composite) {
  auto const other = s.scene.placedBox(s.scene.overlays, 300, 20);
  std::shared_ptr<Command> second = AddLeftEdgeModCmd::create(
      other, "turn", EdgeModification(std::as_const(*other).opacity(), RotateFunc(1)));
  if (composite) {
    return std::make_shared<Composite>(
        std::vector<std::shared_ptr<Command>>{std::move(removal), std::move(second)});
  }
  return CommandPair::create(std::move(removal), std::move(second));
}

struct SweepCase {
  char const* name;
  // Places what the command needs and makes it, ready to execute.
  std::function<std::shared_ptr<Command>(Stage const&)> make;
  // Whether the project combines the command with the newest one it recorded.
  bool combined = false;

  friend void PrintTo(SweepCase const& sweep, std::ostream* out) { *out << sweep.name; }
};

std::vector<SweepCase> const& sweepCases() {
  static std::vector<SweepCase> const cases{
      {"AddBox",
       [](Stage const& s) { return AddMediaCmd::create(s.scene.pictures, s.scene.box(40), 200); }},
      {"AddSound",
       [](Stage const& s) {
         return AddMediaCmd::create(s.scene.sounds, AudioTransition::create(40, s.scene.project),
                                    200);
       }},
      {"AddVideo",
       [](Stage const& s) { return AddMediaCmd::create(s.scene.overlays, s.video(), 200); }},
      {"AddCallout",
       [](Stage const& s) { return AddMediaCmd::create(s.scene.pictures, s.callout(40), 200); }},
      {"MoveCallout",
       [](Stage const& s) {
         return MoveCmd::create(s.scene.pictures, s.placedCallout(10, 40), 30);
       }},
      {"TrimCallout",
       [](Stage const& s) {
         auto const callout = s.placedCallout(10, 40);
         return CommandPair::create(TrimStartCmd::create(s.scene.pictures, callout, 10),
                                    TrimEndCmd::create(s.scene.pictures, callout, -10));
       }},
      {"AddVectorNodeChild",
       [](Stage const& s) {
         refcount_ptr<VectorNode const> const root = s.placedCallout(10, 40)->vectorNode()->value();
         refcount_ptr<VectorNode> const child(VectorNode::create(s.scene.project, "rect", nullptr));
         child->addValue<double>(s.scene.project, "x", 3);
         return AddVectorNodeChildCmd::create(root, child);
       }},
      {"CompositeAfterAVectorNodeChild",
       [](Stage const& s) {
         // A later step that fails takes the child out again, with no memory left.
         refcount_ptr<VectorNode const> const root = s.placedCallout(10, 40)->vectorNode()->value();
         refcount_ptr<VectorNode> const child(VectorNode::create(s.scene.project, "rect", nullptr));
         return std::make_shared<Composite>(std::vector<std::shared_ptr<Command>>{
             AddVectorNodeChildCmd::create(root, child),
             AddMediaCmd::create(s.scene.overlays, s.scene.box(20), 0)});
       }},
      {"RemoveVectorNodeChild",
       [](Stage const& s) {
         // A rectangle under the root of a placed callout's tree.
         refcount_ptr<VectorNode> const root(
             VectorNode::create(s.scene.project, "g", std::string("shape")));
         refcount_ptr<VectorNode> const child(VectorNode::create(s.scene.project, "rect", nullptr));
         child->addValue<double>(s.scene.project, "x", 3);
         root->addChild(child.get());
         s.placedCallout(10, 40)->vectorNode()->setValue(refcount_ptr<VectorNode const>(root));
         return RemoveVectorNodeChildCmd::create(root, child);
       }},
      {"AddVectorNodeChildListedBefore",
       [](Stage const& s) {
         auto const [root, first] = s.placedTree();
         return AddVectorNodeChildCmd::create(root, first);
       }},
      {"RemoveVectorNodeChildBeforeAnother",
       [](Stage const& s) {
         auto const [root, first] = s.placedTree();
         return RemoveVectorNodeChildCmd::create(root, first);
       }},
      {"AddVectorNodeChildBelowAListedNode",
       [](Stage const& s) {
         // A child below the rectangle, which the root lists twice.
         auto const [root, first] = s.placedTree();
         root->addChild(first.get());
         return AddVectorNodeChildCmd::create(
             first, refcount_ptr<VectorNode>(VectorNode::create(s.scene.project, "g", nullptr)));
       }},
      {"AddVectorNodeChildAtTheLimit",
       [](Stage const& s) {
         auto const [deepest, parent] = s.placedChain(kMaxVectorNodeNesting - 1);
         return AddVectorNodeChildCmd::create(deepest, refcount_ptr<VectorNode>(VectorNode::create(
                                                           s.scene.project, "rect", nullptr)));
       }},
      {"RemoveVectorNodeChildAtTheLimit",
       [](Stage const& s) {
         auto const [deepest, parent] = s.placedChain(kMaxVectorNodeNesting);
         return RemoveVectorNodeChildCmd::create(parent, deepest);
       }},
      {"RemoveLinked",
       [](Stage const& s) {
         auto const box = s.linkedPair(10, 40);
         return RemoveMediaCmd<Media>::create(s.scene.pictures, box);
       }},
      {"MoveLinked",
       [](Stage const& s) { return MoveCmd::create(s.scene.pictures, s.linkedPair(10, 40), 30); }},
      {"TrimStartLinked",
       [](Stage const& s) {
         return TrimStartCmd::create(s.scene.pictures, s.linkedPair(10, 40), 10);
       }},
      {"TrimEndLinked",
       [](Stage const& s) {
         return TrimEndCmd::create(s.scene.pictures, s.linkedPair(10, 40), -10);
       }},
      {"TrimVideo",
       [](Stage const& s) {
         auto const video = s.video();
         s.scene.project->execute(AddMediaCmd::create(s.scene.overlays, video, 0));
         return TrimStartCmd::create(s.scene.overlays, video, 30);
       }},
      {"StretchExact",
       [](Stage const& s) { return StretchCmd::create(s.linkedPair(10, 40), SafeRational(3, 2)); }},
      {"StretchApproximate",
       [](Stage const& s) {
         auto const video = s.video();
         s.scene.project->execute(AddMediaCmd::create(s.scene.overlays, video, 0));
         return StretchCmd::create(video, 1.25);
       }},
      {"StretchTrimStart",
       [](Stage const& s) {
         auto const video = s.video();
         s.scene.project->execute(AddMediaCmd::create(s.scene.overlays, video, 0));
         return StretchTrimStartCmd::create(video, 30);
       }},
      {"StretchTrimEnd",
       [](Stage const& s) {
         auto const video = s.video();
         s.scene.project->execute(AddMediaCmd::create(s.scene.overlays, video, 0));
         return StretchTrimEndCmd::create(video, -30);
       }},
      {"AddGroup",
       [](Stage const& s) { return AddMediaCmd::create(s.genericTrack(), s.group(40), 200); }},
      {"AddNestedGroup",
       [](Stage const& s) {
         return AddMediaCmd::create(s.genericTrack(), s.nestedGroup(40), 200);
       }},
      {"MoveGroup",
       [](Stage const& s) {
         auto const [track, group] = s.placedGroup(10, 40);
         return MoveCmd::create(track, group, 30);
       }},
      {"TrimStartGroup",
       [](Stage const& s) {
         auto const [track, group] = s.placedGroup(10, 40);
         return TrimStartCmd::create(track, group, 10);
       }},
      {"TrimEndGroup",
       [](Stage const& s) {
         auto const [track, group] = s.placedGroup(10, 40);
         return TrimEndCmd::create(track, group, -10);
       }},
      {"StretchGroup",
       [](Stage const& s) { return StretchCmd::create(s.placedGroup(10, 40).second, 1.5); }},
      {"RemoveGroup",
       [](Stage const& s) {
         auto const [track, group] = s.placedGroup(10, 40);
         return RemoveMediaCmd<Media>::create(track, group);
       }},
      {"RemoveNestedGroup",
       [](Stage const& s) {
         std::shared_ptr<Track const> const track = s.genericTrack();
         auto const group = s.nestedGroup(40);
         s.scene.project->execute(AddMediaCmd::create(track, group, 10));
         return RemoveMediaCmd<Media>::create(track, group);
       }},
      {"AddCaption",
       [](Stage const& s) {
         return AddMediaCmd::create(
             s.genericTrack(),
             Caption::create("Line", CaptionData::Position{1}, 40, s.scene.project, true), 200);
       }},
      {"MoveCaption",
       [](Stage const& s) {
         auto const [track, caption] = s.placedCaption(10, 40);
         return MoveCmd::create(track, caption, 30);
       }},
      {"TrimStartCaption",
       [](Stage const& s) {
         auto const [track, caption] = s.placedCaption(10, 40);
         return TrimStartCmd::create(track, caption, 10);
       }},
      {"TrimEndCaption",
       [](Stage const& s) {
         auto const [track, caption] = s.placedCaption(10, 40);
         return TrimEndCmd::create(track, caption, 10);
       }},
      {"RemoveCaption",
       [](Stage const& s) {
         auto const [track, caption] = s.placedCaption(10, 40);
         return RemoveMediaCmd<Media>::create(track, caption);
       }},
      {"AddUnified",
       [](Stage const& s) { return AddMediaCmd::create(s.clips(), s.unified(), 200); }},
      {"AddUnifiedOfHalvesApart",
       [](Stage const& s) { return AddMediaCmd::create(s.clips(), s.unified(30), 200); }},
      {"MoveUnified",
       [](Stage const& s) { return MoveCmd::create(s.clips(), s.placedUnified(), 30); }},
      {"TrimStartUnified",
       [](Stage const& s) { return TrimStartCmd::create(s.clips(), s.placedUnified(), 30); }},
      {"TrimEndUnified",
       [](Stage const& s) { return TrimEndCmd::create(s.clips(), s.placedUnified(), 30); }},
      {"StretchUnified",
       [](Stage const& s) { return StretchCmd::create(s.placedUnified(), SafeRational(3, 2)); }},
      {"RemoveUnified",
       [](Stage const& s) {
         auto const placed = s.placedUnified();
         return RemoveMediaCmd<Media>::create(s.clips(), placed);
       }},
      {"Pair",
       [](Stage const& s) {
         auto const box = s.linkedPair(10, 40);
         return CommandPair::create(MoveCmd::create(s.scene.pictures, box, 30),
                                    TrimEndCmd::create(s.scene.pictures, box, -10));
       }},
      {"Composite",
       [](Stage const& s) {
         auto const box = s.linkedPair(10, 40);
         return std::make_shared<Composite>(std::vector<std::shared_ptr<Command>>{
             MoveCmd::create(s.scene.pictures, box, 30),
             AddMediaCmd::create(s.scene.overlays, s.scene.box(20), 0),
             TrimStartCmd::create(s.scene.pictures, box, 5)});
       }},
      {"NewVisualMixer",
       [](Stage const& s) {
         s.scene.project->execute(RemoveMixerCmd<VisualMixer>::create());
         return NewVisualMixerCmd::create(800, 600);
       }},
      {"NewAudioMixer",
       [](Stage const& s) {
         s.scene.project->execute(RemoveMixerCmd<AudioMixer>::create());
         return NewAudioMixerCmd::create(48000, 24, 6);
       }},
      {"NewMixer", [](Stage const&) { return NewMixerCmd::create("extra"); }},
      {"NewMixerDisplacing",
       [](Stage const& s) {
         s.namedMixer();
         return NewMixerCmd::create("main");
       }},
      {"RemoveVisualMixer",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         return RemoveMixerCmd<VisualMixer>::create();
       }},
      {"RemoveAudioMixer",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         return RemoveMixerCmd<AudioMixer>::create();
       }},
      {"NewVisualTrack", [](Stage const&) { return NewVisualTrackCmd::create(1); }},
      {"NewImageTrack", [](Stage const&) { return NewImageTrackCmd::create(0); }},
      {"NewAudioTrack", [](Stage const&) { return NewAudioTrackCmd::create(-1); }},
      {"NewTrackOnNamedMixer",
       [](Stage const& s) { return NewTrackCmd<Mixer, Track>::create(s.namedMixer(), 0); }},
      {"NewTrackOnAudioMixer",
       [](Stage const&) { return NewTrackCmd<AudioMixer, AudioTrack>::create(0); }},
      {"RemoveTrack",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         return RemoveTrackCmd<Track>::create(s.scene.pictures);
       }},
      {"RemoveVisualTrack",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         return RemoveTrackCmd<AbstractVisualTrack>::create(s.scene.pictures);
       }},
      {"RemoveAudioTrack",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         return RemoveTrackCmd<AudioTrack>::create(s.scene.sounds);
       }},
      {"RemoveGenericTrack",
       [](Stage const& s) {
         return RemoveTrackCmd<Track>::create(s.namedMixer()->trackAtIndex(0));
       }},
      {"RemoveTrackOfANestedGroup",
       [](Stage const& s) {
         // Its undo puts the track back into its mixer, which looks through the groups first.
         auto const track = s.genericTrack();
         s.scene.project->execute(AddMediaCmd::create(track, s.nestedGroup(40), 10));
         return RemoveTrackCmd<Track>::create(track);
       }},
      {"RemoveTrackOfAUnifiedVideo",
       [](Stage const& s) {
         // Its undo puts the track back onto the timeline, which asks where each file comes from.
         s.placedUnified();
         return RemoveTrackCmd<Track>::create(s.clips());
       }},
      {"RemoveVisualMixerOfAVideo",
       [](Stage const& s) {
         s.scene.project->execute(AddMediaCmd::create(s.scene.pictures, s.video(), 10));
         return RemoveMixerCmd<VisualMixer>::create();
       }},
      {"SwapTracks",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         return SwapTrackOrderCmd::create(s.scene.project->visualMixer(), s.scene.pictures,
                                          s.scene.overlays);
       }},
      {"TrackMaps",
       [](Stage const& s) {
         auto const clip = s.clipTimeline();
         auto const placement = testing::TrackMapPlacement::create(clip, 1000);
         placement->addTrackMap(std::as_const(*clip->visualMixer()).trackAtIndex(0),
                                s.scene.pictures);
         placement->addTrackMap(std::as_const(*clip->audioMixer()).trackAtIndex(0), s.scene.sounds);
         return placement;
       }},
      {"CloneAddMedias",
       [](Stage const& s) {
         auto const clones = CloneAddMediasCmd::create(2000);
         clones->addMapping(s.scene.overlays, s.scene.placedBox(s.scene.pictures, 10, 20));
         clones->addMapping(s.scene.overlays, s.scene.placedBox(s.scene.pictures, 40, 20));
         clones->addMapping(s.scene.sounds, s.scene.placedSound(s.scene.sounds, 0, 30));
         clones->addCloneEditor(std::make_shared<IdleCloneEditor>());
         return clones;
       }},
      {"Group",
       [](Stage const& s) {
         // A box on each track of the mixer, one linked to a sound; the others in the way of
         // the group send it to a new track.
         auto const mixer = s.groupingMixer();
         auto const first = mixer->trackAtIndex(0u);
         auto const second = mixer->trackAtIndex(1u);
         auto const linked = s.scene.placedBox(second, 10, 30);
         s.scene.placedSound(s.scene.sounds, 10, 30)->joinLinkGroup(linked);
         s.scene.placedBox(first, 0, 30);
         s.scene.placedBox(second, 40, 20);
         auto const grouping = GroupCmd::create(mixer);
         grouping->addMedia(s.scene.placedBox(first, 30, 20));
         grouping->addMedia(linked);
         return grouping;
       }},
      {"GroupAGroup",
       [](Stage const& s) {
         // The new group holds the nested one: placing it looks through both.
         auto const mixer = s.groupingMixer();
         auto const held = s.nestedGroup(40);
         s.scene.project->execute(AddMediaCmd::create(mixer->trackAtIndex(0u), held, 10));
         auto const grouping = GroupCmd::create(mixer);
         grouping->addMedia(held);
         grouping->addMedia(s.scene.placedBox(mixer->trackAtIndex(1u), 30, 40));
         return grouping;
       }},
      {"Ungroup",
       [](Stage const& s) {
         // A group of two tracks whose second one's box collides below the group: a track is
         // inserted for it.
         auto const mixer = s.groupingMixer();
         auto const group = Group::create(Range<OrvTime>(0, 100), s.scene.project);
         group->mixer()->newTrack<GenericTrack>(-1)->addMedia(s.scene.box(40), 10);
         group->mixer()->newTrack<GenericTrack>(-1)->addMedia(s.scene.box(30), 60);
         s.scene.project->execute(AddMediaCmd::create(mixer->trackAtIndex(0u), group, 200));
         s.scene.placedBox(mixer->trackAtIndex(1u), 250, 20);
         return UnGroupCmd::create(mixer, group, [](std::shared_ptr<Track const>) { return true; });
       }},
      {"GroupNested",
       [](Stage const& s) {
         // A placed group and a box beside it, grouped into a group of the two.
         auto const mixer = s.groupingMixer();
         auto const first = mixer->trackAtIndex(0u);
         auto const inner = s.group(30);
         s.scene.project->execute(AddMediaCmd::create(first, inner, 0));
         auto const grouping = GroupCmd::create(mixer);
         grouping->addMedia(inner);
         grouping->addMedia(s.scene.placedBox(mixer->trackAtIndex(1u), 10, 30));
         return grouping;
       }},
      {"UngroupNested",
       [](Stage const& s) {
         // A group holding a group and a box, ungrouped onto its mixer.
         auto const mixer = s.groupingMixer();
         auto const outer = Group::create(Range<OrvTime>(0, 100), s.scene.project);
         auto const inside = outer->mixer()->newTrack<GenericTrack>(-1);
         inside->addMedia(s.group(40), 0);
         inside->addMedia(s.scene.box(30), 60);
         s.scene.project->execute(AddMediaCmd::create(mixer->trackAtIndex(0u), outer, 200));
         return UnGroupCmd::create(mixer, outer, UnGroupCmd::TrackFilter());
       }},
      {"CopyNestedGroup",
       [](Stage const& s) {
         // A placed group holding a group, copied to the clipboard.
         auto const outer = Group::create(Range<OrvTime>(0, 60), s.scene.project);
         outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(s.group(40), 10);
         s.scene.project->execute(AddMediaCmd::create(s.genericTrack(), outer, 100));
         return CopySelectClippingCmd::create(s.scene.project->timeline(),
                                              std::vector<std::shared_ptr<Media const>>{outer},
                                              "groups");
       }},
      {"UngroupSplitting",
       [](Stage const& s) {
         // A group showing its time 20..120 of a box across each edge of that window.
         auto const mixer = s.groupingMixer();
         auto const group = Group::create(Range<OrvTime>(0, 120), s.scene.project);
         auto const inside = group->mixer()->newTrack<GenericTrack>(-1);
         inside->addMedia(s.scene.box(40), 0);
         inside->addMedia(s.scene.box(30), 100);
         s.scene.project->execute(AddMediaCmd::create(mixer->trackAtIndex(0u), group, 200));
         s.scene.project->execute(TrimStartCmd::create(mixer->trackAtIndex(0u), group, 20));
         return UnGroupCmd::create(mixer, group, UnGroupCmd::TrackFilter());
       }},
      {"IntraMediaCut",
       [](Stage const& s) {
         // A faded box linked to another box, with an effect across the cut.
         auto const box = s.fadedBox();
         s.scene.placedBox(s.scene.overlays, 100, 40)->joinLinkGroup(box);
         box->addEffect(s.effect());
         return IntraMediaCutCmd::create(s.scene.pictures, Range<OrvTime>(110, 10));
       }},
      {"Split",
       [](Stage const& s) {
         auto const [box, partner] = s.boxPair(10);
         partner->joinLinkGroup(box);
         box->addEffect(s.effect());
         box->addEffect(s.effect());
         return SplitCmd::create(s.scene.pictures, 30);
       }},
      {"RippleMove",
       [](Stage const& s) {
         auto const box = s.linkedPair(10, 40);
         s.scene.placedBox(s.scene.pictures, 60, 10);
         return RippleMoveCmd::create(s.scene.pictures, box, 20);
       }},
      {"SplittingRippleMove",
       [](Stage const& s) {
         auto const [box, partner] = s.boxPair(10);
         partner->joinLinkGroup(box);
         s.scene.placedBox(s.scene.pictures, 60, 10);
         s.scene.placedSound(s.scene.sounds, 20, 20);
         // The partner on the overlays is split and moved with the box; the tracks are taken
         // in address order, so only tracks not linked at the location give one result.
         auto const ripple = SplittingRippleMoveCmd::create(30, 15);
         ripple->addTrack(s.scene.pictures);
         ripple->addTrack(s.scene.sounds);
         return ripple;
       }},
      {"InsertSpace",
       [](Stage const& s) {
         s.linkedPair(10, 40);
         s.scene.placedBox(s.scene.overlays, 25, 20);
         auto const space = InsertSpaceCmd::create(30, 10);
         space->addTrack(s.scene.pictures);
         space->addTrack(s.scene.overlays);
         return space;
       }},
      {"InsertSpaceAtAMediaOfDurationZero",
       [](Stage const& s) {
         // A box of duration 0 at the location, inside a longer box that moves whole.
         s.scene.placedBox(s.scene.pictures, 10, 40);
         s.scene.placedBox(s.scene.pictures, 30, 0);
         auto const space = InsertSpaceCmd::create(30, 10);
         space->addTrack(s.scene.pictures);
         return space;
       }},
      {"RemoveRangeMedia",
       [](Stage const& s) {
         auto const [box, partner] = s.boxPair(10);
         partner->joinLinkGroup(box);
         s.scene.placedBox(s.scene.pictures, 60, 30);
         auto const removal =
             RemoveRangeMediaCmd::create(s.scene.project->timeline(), Range<OrvTime>(30, 40));
         removal->addTrack(s.scene.pictures);
         removal->addTrack(s.scene.overlays);
         return removal;
       }},
      {"RemoveSelectMedia",
       [](Stage const& s) {
         auto const box = s.linkedPair(10, 40);
         std::vector<std::shared_ptr<Media const>> const selection{
             box, s.scene.placedBox(s.scene.overlays, 0, 20)};
         return RemoveSelectMediaCmd::create(s.scene.project->timeline(), selection);
       }},
      {"CloneInsertMedias",
       [](Stage const& s) {
         // The box across the time on the destination is split, and its piece makes room.
         auto const clones = CloneInsertMediasCmd::create(20);
         clones->addMapping(s.scene.overlays, s.scene.placedBox(s.scene.pictures, 20, 20));
         s.scene.placedBox(s.scene.overlays, 0, 40);
         return clones;
       }},
      {"SetAttributeValue",
       [](Stage const& s) {
         std::shared_ptr<ScreenMetaData const> const metaData(
             ScreenMetaData::create(s.scene.project, {}, {}));
         auto const video = std::dynamic_pointer_cast<VisualMedia>(s.video());
         s.scene.project->execute(AddMediaCmd::create(s.scene.overlays, video, 0));
         return SetAttributeValueCmd<std::shared_ptr<ScreenMetaData const>>::create(
             std::as_const(*video).screenMetaData(), metaData);
       }},
      {"CombinedMoves",
       [](Stage const& s) {
         auto const box = s.linkedPair(10, 40);
         s.scene.project->execute(MoveCmd::create(s.scene.pictures, box, 30));
         return MoveCmd::create(s.scene.pictures, box, 20);
       },
       true},
      {"MovesWhoseSumDoesNotFit",
       [](Stage const& s) {
         // From near the start of the time line to near its end: the two stay a pair.
         constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();
         auto const box =
             s.scene.placedBox(s.scene.pictures, std::numeric_limits<OrvTime>::min() + 10, 10);
         s.scene.project->execute(MoveCmd::create(s.scene.pictures, box, kLargest));
         return MoveCmd::create(s.scene.pictures, box, kLargest - 100);
       },
       true},
      {"AddEffect",
       [](Stage const& s) { return AddEffectCmd::create(s.boxWithEffects(1), s.effect()); }},
      {"InsertEffect",
       [](Stage const& s) { return InsertEffectCmd::create(s.boxWithEffects(2), s.effect(), 1); }},
      {"RemoveEffect",
       [](Stage const& s) {
         auto const box = s.boxWithEffects(3);
         return RemoveEffectCmd::create(box, std::as_const(*box).effectAtIndex(1));
       }},
      {"AddEffectToUnified",
       [](Stage const& s) {
         return AddEffectCmd::create(s.unifiedWithEffects(), s.audioEffect());
       }},
      {"InsertEffectIntoUnified",
       [](Stage const& s) {
         return InsertEffectCmd::create(s.unifiedWithEffects(), s.audioEffect(), 1);
       }},
      {"RemoveEffectOfUnified",
       [](Stage const& s) {
         auto const media = s.unifiedWithEffects();
         return RemoveEffectCmd::create(media, std::as_const(*media).effectAtIndex(0));
       }},
      {"SwapEffectOrder",
       [](Stage const& s) { return SwapEffectOrderCmd::create(s.boxWithEffects(3), 0, 2); }},
      {"ChangeEffectParameterRange",
       [](Stage const& s) {
         auto const box = s.boxWithEffects(1);
         return ChangeEffectParameterRangeCmd::create(
             std::as_const(*box).effectAtIndex(0),
             Range<RationalTime>(RationalTime(1, 2), RationalTime(5)));
       }},
      {"AddLeftEdgeMod",
       [](Stage const& s) {
         auto const box = s.fadedBox();
         return AddLeftEdgeModCmd::create(
             box, "turn", EdgeModification(std::as_const(*box).opacity(), RotateFunc(1)));
       }},
      {"AddLeftEdgeModBeforeTheOtherGroups",
       [](Stage const& s) {
         // A slide on the left edge and a fade on the right: the fade's left edge, once added,
         // lists it first.
         auto const box = s.scene.placedBox(s.scene.pictures, 100, 40);
         std::shared_ptr<Parameter<double> const> const opacity = std::as_const(*box).opacity();
         box->addLeftEdgeModification("slide", EdgeModification(opacity, FadeInFunc()));
         box->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
         return AddLeftEdgeModCmd::create(box, "fade", EdgeModification(opacity, FadeInFunc()));
       }},
      {"AddRightEdgeModToAnEffect",
       [](Stage const& s) {
         auto const placed = s.placedEffect();
         return AddRightEdgeModCmd::create(placed.effect, "fade",
                                           EdgeModification(placed.second, FadeOutFunc()));
       }},
      {"MoveLeftEdgeMod",
       [](Stage const& s) {
         return MoveLeftEdgeModCmd::create(s.fadedBox(), "fade", SafeRational(3));
       }},
      {"MoveRightEdgeMod",
       [](Stage const& s) {
         return MoveRightEdgeModCmd::create(s.fadedBox(), "glow", SafeRational(-1, 2));
       }},
      {"RemoveLeftEdgeMod",
       [](Stage const& s) {
         auto const box = s.fadedBox();
         return RemoveLeftEdgeModCmd::create(box, "fade", std::as_const(*box).opacity());
       }},
      {"RemoveRightEdgeModOfAnEffect",
       [](Stage const& s) {
         auto const placed = s.placedEffect();
         placed.effect->addRightEdgeModification("fade",
                                                 EdgeModification(placed.first, FadeOutFunc()));
         placed.effect->addRightEdgeModification("fade",
                                                 EdgeModification(placed.second, FadeInFunc()));
         return RemoveRightEdgeModCmd::create(placed.effect, "fade", placed.first);
       }},
      {"RemoveLeftEdgeModOfUnified",
       [](Stage const& s) {
         // The modifications of the picture's opacity, then of the sound's volume.
         auto const media = s.placedUnified();
         std::shared_ptr<Parameter<double> const> opacity;
         std::shared_ptr<Parameter<double> const> volume;
         std::as_const(*media).accessInternals(
             [&](std::shared_ptr<AudioMedia const> const& audio,
                 std::shared_ptr<VisualMedia const> const& visual) {
               opacity = visual->opacity();
               volume = audio->volume();
             });
         media->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
         media->addLeftEdgeModification("fade", EdgeModification(volume, FadeInFunc()));
         return RemoveLeftEdgeModCmd::create(media, "fade", opacity);
       }},
      {"PairAfterRemovingLeftEdgeMod",
       [](Stage const& s) {
         auto const box = s.fadedBox();
         return removalFirst(
             s, RemoveLeftEdgeModCmd::create(box, "fade", std::as_const(*box).opacity()), false);
       }},
      {"CompositeAfterRemovingRightEdgeMod",
       [](Stage const& s) {
         auto const box = s.fadedBox();
         return removalFirst(
             s, RemoveRightEdgeModCmd::create(box, "glow", std::as_const(*box).opacity()), true);
       }},
      {"PairAfterRemovingLeftEdgeModOfUnifiedPicture",
       [](Stage const& s) {
         // The picture's last modification: it goes back where the sound's list begins.
         auto const faded = s.fadedUnified();
         return removalFirst(s, RemoveLeftEdgeModCmd::create(faded.media, "fade", faded.opacity),
                             false);
       }},
      {"CompositeAfterRemovingRightEdgeModOfUnifiedSound",
       [](Stage const& s) {
         // The sound's first modification: it goes back where the picture's list ends.
         auto const faded = s.fadedUnified();
         return removalFirst(s, RemoveRightEdgeModCmd::create(faded.media, "fade", faded.volume),
                             true);
       }},
      {"PairAfterRemovingRightEdgeModOfAnEffect",
       [](Stage const& s) {
         auto const placed = s.placedEffect();
         placed.effect->addRightEdgeModification("fade",
                                                 EdgeModification(placed.first, FadeOutFunc()));
         placed.effect->addRightEdgeModification("fade",
                                                 EdgeModification(placed.second, FadeInFunc()));
         return removalFirst(s, RemoveRightEdgeModCmd::create(placed.effect, "fade", placed.first),
                             false);
       }},
      {"CompositeAfterRemovingLeftEdgeModOfAnEffect",
       [](Stage const& s) {
         // The group's only content: it is listed again once the modification is back.
         auto const placed = s.placedEffect();
         placed.effect->addLeftEdgeModification("fade",
                                                EdgeModification(placed.second, FadeInFunc()));
         return removalFirst(s, RemoveLeftEdgeModCmd::create(placed.effect, "fade", placed.second),
                             true);
       }},
      {"EdgeModClone", [](Stage const& s) { return EdgeModCloneCmd::create(s.fadedBox()); }},
      {"AddLink",
       [](Stage const& s) {
         auto const [first, second] = s.boxPair(100);
         return AddLinkCmd::create(first, second);
       }},
      {"RemoveLink",
       [](Stage const& s) {
         auto const [first, second] = s.boxPair(100);
         second->joinLinkGroup(first);
         return RemoveLinkCmd::create(second, first);
       }},
      {"Link",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         auto const [first, second] = s.boxPair(100);
         auto const [third, fourth] = s.boxPair(200);
         auto const fifth = s.scene.placedBox(s.scene.project->newVisualTrack(-1), 100, 30);
         auto const sixth = s.scene.placedBox(s.scene.project->newVisualTrack(-1), 100, 30);
         fifth->joinLinkGroup(first);
         sixth->joinLinkGroup(second);
         return LinkCmd::create(first, second);
       }},
      {"Unlink",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         auto const [first, second] = s.boxPair(100);
         auto const third = s.scene.placedBox(s.scene.project->newVisualTrack(-1), 100, 30);
         second->joinLinkGroup(first);
         third->joinLinkGroup(first);
         return UnlinkCmd::create(first);
       }},
      {"BringMediaOnline",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         auto const source = s.scene.project->loadSource("clip.avi");
         s.scene.project->dropSourceOffline(source);
         return BringMediaOnlineCmd::create(s.scene.project, source);
       }},
      {"CloneAddLinkMedias",
       [](Stage const& s) {
         auto const clones = CloneAddLinkMediasCmd::create(2000);
         auto const [first, second] = s.boxPair(100);
         second->joinLinkGroup(first);
         clones->addMapping(s.scene.pictures, first);
         clones->addMapping(s.scene.overlays, second);
         clones->addMapping(s.scene.overlays, s.scene.placedBox(s.scene.overlays, 10, 20));
         return clones;
       }},
      {"LoadSource", [](Stage const&) { return LoadSourceCmd::create("clip.avi"); }},
      {"LoadHeldSource",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         s.scene.project->loadSource("clip.avi");
         return LoadSourceCmd::create("clip.avi");
       }},
      {"UnloadSource",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         return UnloadSourceCmd::create(s.scene.project->loadSource("clip.avi"));
       }},
      {"UnloadSourceListedTwice",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         auto const source = s.scene.project->loadSource("clip.avi");
         s.scene.project->loadSource(source);
         return UnloadSourceCmd::create(source);
       }},
      {"LoadSourceListedBefore",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         return LoadSourceCmd::create(s.scene.project->loadSource("clip.avi"));
       }},
      {"LoadSources",
       [](Stage const&) {
         return LoadSourcesCmd::create(
             std::vector<std::string>{"clip.avi", "nowhere.avi", "clip.avi"});
       }},
      {"AddSource",
       [](Stage const& s) {
         ProjectWriter::Claim const writer;
         auto const source = s.scene.project->loadSource("clip.avi");
         auto const place = AddSourceCmd::create(source, 2000, Range<OrvTime>(0, 300));
         place->addTrackMap(source->timeline()->visualMixer()->trackAtIndex(0), s.scene.overlays);
         place->addTrackMap(source->timeline()->audioMixer()->trackAtIndex(0), s.scene.sounds);
         return place;
       }},
      {"CopyRangeClipping",
       [](Stage const& s) {
         s.scene.placedBox(s.scene.pictures, 250, 30);
         auto const copy = CopyRangeClippingCmd::create(s.scene.project->timeline(),
                                                        Range<OrvTime>(0, 400), "range");
         copy->addTrack(s.scene.pictures);
         return copy;
       }},
      {"CopySelectClipping",
       [](Stage const& s) {
         auto const box = s.scene.placedBox(s.scene.overlays, 100, 30);
         return CopySelectClippingCmd::create(s.scene.project->timeline(),
                                              std::vector<std::shared_ptr<Media const>>{box},
                                              "selection");
       }},
      {"PutClipping",
       [](Stage const& s) {
         auto const clip = s.clipTimeline();
         auto const clipping =
             Clipping::create(clip, Range<OrvTime>(0, 200),
                              Clipping::TrackSet{clip->visualMixer()->trackAtIndex(0),
                                                 clip->audioMixer()->trackAtIndex(0)},
                              "put", false);
         auto const put = std::make_shared<PutClippingCmd>(clipping, 2000);
         put->addTrackMap(clipping->timeline()->visualMixer()->trackAtIndex(0), s.scene.overlays);
         put->addTrackMap(clipping->timeline()->audioMixer()->trackAtIndex(0), s.scene.sounds);
         return put;
       }},
      {"CutRangeClipping",
       [](Stage const& s) {
         s.scene.placedBox(s.scene.pictures, 250, 30);
         auto const cut = CutRangeClippingCmd::create(s.scene.project->timeline(),
                                                      Range<OrvTime>(0, 400), "range");
         cut->addTrack(s.scene.pictures);
         return cut;
       }},
      {"CutSelectClipping",
       [](Stage const& s) {
         auto const box = s.scene.placedBox(s.scene.overlays, 100, 30);
         return CutSelectClippingCmd::create(s.scene.project->timeline(),
                                             std::vector<std::shared_ptr<Media const>>{box},
                                             "selection");
       }},
      {"InsertClipping",
       [](Stage const& s) {
         s.scene.placedBox(s.scene.pictures, 2000, 30);
         auto const clip = s.clipTimeline();
         auto const clipping = Clipping::create(
             clip, Range<OrvTime>(0, 200), Clipping::TrackSet{clip->visualMixer()->trackAtIndex(0)},
             "insert", false);
         auto const insert = std::make_shared<InsertClippingCmd>(clipping, 1000);
         insert->addTrackMap(clipping->timeline()->visualMixer()->trackAtIndex(0),
                             s.scene.pictures);
         return insert;
       }},
      {"SyncProjectAssetSourceBin",
       [](Stage const& s) {
         return SyncProjectAssetSourceBinCmd::create(s.asset(), s.scene.project->sourceBin());
       }},
      {"MapProjectAssetToTracks",
       [](Stage const& s) {
         auto const map =
             MapProjectAssetToTracksCmd::create(s.asset(), 100, s.scene.project->sourceBin());
         map->addTrackMapping({0, s.scene.overlays});
         map->addTrackMapping({1, s.scene.pictures});
         return map;
       }},
      {"AddProjectAssetToTrackAsGroup",
       [](Stage const& s) {
         return AddProjectAssetToTrackAsGroupCmd::create(s.asset(), s.genericTrack(), 100,
                                                         s.scene.project->sourceBin());
       }},
      {"LoadScreenSource",
       [](Stage const& s) {
         return LoadScreenSourceCmd::create(
             "rec.tolvex",
             std::shared_ptr<ScreenMetaData>(ScreenMetaData::create(s.scene.project, {}, {})));
       }},
      {"ExtendFrame",
       [](Stage const& s) {
         // A still of the first frame before a video that moves aside, with the video's effect.
         auto const video = std::dynamic_pointer_cast<VisualMedia>(s.video());
         s.scene.project->execute(AddMediaCmd::create(s.scene.overlays, video, 100));
         video->addEffect(s.effect());
         return ExtendFrameCmd::create(video, 100, 50);
       }},
  };
  return cases;
}

enum class Step { execute, undo, redo };

char const* nameOf(Step step) {
  switch (step) {
    case Step::execute:
      return "execute";
    case Step::undo:
      return "undo";
    case Step::redo:
      return "redo";
  }
  return "";
}

// What a failed step must leave as it was.
// What a failed step must leave as it was, besides the document: the history's two lists,
// entry by entry.
struct Lists {
  std::vector<std::shared_ptr<Command const>> undo;
  std::vector<std::shared_ptr<Command const>> redo;
};

// Where two documents part, for a short failure message.
std::string firstDifference(std::string const& expected, std::string const& actual) {
  std::istringstream left(expected);
  std::istringstream right(actual);
  std::string want;
  std::string got;
  for (int line = 1;; ++line) {
    bool const more = static_cast<bool>(std::getline(left, want));
    bool const moreActual = static_cast<bool>(std::getline(right, got));
    if (!more && !moreActual) {
      return "the same";
    }
    if (more != moreActual || want != got) {
      return "line " + std::to_string(line) + ": expected '" + (more ? want : "(end)") +
             "', got '" + (moreActual ? got : "(end)") + "'";
    }
  }
}

Lists listsOf(CommandScene const& scene) {
  auto const history = scene.project->commandHistory();
  return {history->undoCommands(), history->redoCommands()};
}

// Takes `step` on `project`, `command` being the case's command.
void takeStep(InternalProject& project, Step step, std::shared_ptr<Command> const& command) {
  switch (step) {
    case Step::execute:
      ASSERT_TRUE(project.execute(command));
      break;
    case Step::undo:
      project.undo();
      break;
    case Step::redo:
      project.redo();
      break;
  }
}

// One run of a case: the command made, a spare command done and undone so that the redo list
// has an entry for `execute` to keep, the combining asked for when the case combines, and the
// steps before `step` taken.
class SweepRun {
 public:
  SweepRun(SweepCase const& sweep, Step step) : command_(sweep.make(stage_)) {
    auto const& scene = stage_.scene;
    scene.project->execute(AddMediaCmd::create(scene.overlays, scene.box(10), 5000));
    scene.project->undo();
    if (sweep.combined) {
      scene.project->combineNextCommand();
    }
    if (step != Step::execute) {
      take(Step::execute);
    }
    if (step == Step::redo) {
      take(Step::undo);
    }
  }

  void take(Step step) { takeStep(*stage_.scene.project, step, command_); }

  std::string document() const { return stage_.scene.document(); }
  std::shared_ptr<InternalProject> const& project() const { return stage_.scene.project; }
  std::shared_ptr<Command> const& command() const { return command_; }
  Lists lists() const { return listsOf(stage_.scene); }

 private:
  Stage stage_;
  std::shared_ptr<Command> command_;
};

using Refuse = FailingAllocations::Refuse;

char const* nameOf(Refuse refuse) {
  return refuse == Refuse::one ? "one" : "everyLater";
}

class AllocationSweepTest : public ::testing::TestWithParam<std::tuple<SweepCase, Refuse>> {};

TEST_P(AllocationSweepTest, AFailedStepLeavesDocumentAndHistoryAsTheyWere) {
  auto const& [sweep, refuse] = GetParam();
  for (Step const step : {Step::execute, Step::undo, Step::redo}) {
    SCOPED_TRACE(nameOf(step));
    // The document before the step, which every run builds alike (so it is written once), and
    // what the step gives when nothing fails.
    std::string before;
    std::string expected;
    {
      SweepRun run(sweep, step);
      before = run.document();
      run.take(step);
      expected = run.document();
    }
    for (int allowed = 0;; ++allowed) {
      SCOPED_TRACE("allocation " + std::to_string(allowed));
      SweepRun run(sweep, step);
      Lists const lists = run.lists();
      int refused = 0;
      bool failed = false;
      bool fatal = false;
      {
        FailingAllocations failing(allowed, refuse);
        try {
          run.take(step);
        } catch (std::bad_alloc const&) {
          failed = true;
        } catch (OrvantaFatalException const&) {
          fatal = true;
        }
        refused = failing.refused();
      }
      ASSERT_FALSE(fatal) << "the project could not roll the failed step back";
      if (failed) {
        std::string const after = run.document();
        ASSERT_TRUE(after == before)
            << "the failed step changed the project at " << firstDifference(before, after);
        Lists const afterLists = run.lists();
        ASSERT_TRUE(afterLists.undo == lists.undo) << "the failed step changed the undo list";
        ASSERT_TRUE(afterLists.redo == lists.redo) << "the failed step changed the redo list";
        run.take(step);
      }
      std::string const done = run.document();
      ASSERT_TRUE(done == expected)
          << "the step gave another document at " << firstDifference(expected, done);
      if (refused == 0) {
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, AllocationSweepTest,
                         ::testing::Combine(::testing::ValuesIn(sweepCases()),
                                            ::testing::Values(Refuse::one, Refuse::everyLater)),
                         [](::testing::TestParamInfo<std::tuple<SweepCase, Refuse>> const& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  nameOf(std::get<1>(info.param));
                         });

// A host that lets go of the project from its command observer as a step ends (with the whole
// stage: every track, media and source the host held) leaves the project alive until the step
// returns; it dies then, whatever the command.
class HostLettingGo : public ::testing::TestWithParam<SweepCase> {};

TEST_P(HostLettingGo, TheProjectDiesOnceTheStepReturns) {
  class LettingGo : public CommandObserver {
   public:
    explicit LettingGo(std::function<void()> letGo) : letGo_(std::move(letGo)) {}
    void beginCommand(std::shared_ptr<Command>) override {}
    void endCommand() override { letGo_(); }
    void commandStateRestored() override {}
    void commandFailed() override {}

   private:
    std::function<void()> letGo_;
  };
  for (Step const step : {Step::execute, Step::undo, Step::redo}) {
    SCOPED_TRACE(nameOf(step));
    auto run = std::make_unique<SweepRun>(GetParam(), step);
    std::shared_ptr<Command> const command = run->command();
    std::shared_ptr<InternalProject> host = run->project();
    std::weak_ptr<InternalProject> const watched = host;
    bool aliveWhenLetGo = false;
    LettingGo letGo([&] {
      aliveWhenLetGo = !watched.expired();
      run.reset();
      host.reset();
    });
    host->attachCommandObserver(&letGo);
    takeStep(*host, step, command);
    EXPECT_TRUE(aliveWhenLetGo);
    EXPECT_TRUE(watched.expired());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, HostLettingGo, ::testing::ValuesIn(sweepCases()),
                         [](::testing::TestParamInfo<SweepCase> const& info) {
                           return std::string(info.param.name);
                         });

// Once a step has thrown the fatal error (here a pair that cannot take back its first half),
// every later step is refused with that error before it runs: the document and the history stay
// as the failure left them, and the document is still written.
class AfterAFatalFailure : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AfterAFatalFailure, EveryStepIsRefusedAndChangesNothing) {
  for (Step const step : {Step::execute, Step::undo, Step::redo}) {
    SCOPED_TRACE(nameOf(step));
    SweepRun run(GetParam(), step);
    auto const stuck = testing::ScriptedCommand::create(
        [](CommandHandler*) { return true; },
        [](CommandHandler*) -> bool { throw std::runtime_error("stuck"); });
    auto const failing =
        testing::ScriptedCommand::create([](CommandHandler*) -> bool { throw std::bad_alloc(); });
    std::string fatal;
    try {
      run.project()->execute(CommandPair::create(stuck, failing));
    } catch (OrvantaFatalException const& thrown) {
      fatal = thrown.what();
    }
    ASSERT_EQ(fatal,
              "OrvantaFatalException: Error occurred restoring command state after exception "
              "thrown during project execution");
    std::string const before = run.document();
    Lists const lists = run.lists();
    try {
      run.take(step);
      ADD_FAILURE() << "the step was taken";
    } catch (OrvantaFatalException const& thrown) {
      EXPECT_EQ(thrown.what(), fatal);
    }
    std::string const after = run.document();
    ASSERT_TRUE(after == before) << "the refused step changed the project at "
                                 << firstDifference(before, after);
    Lists const afterLists = run.lists();
    EXPECT_TRUE(afterLists.undo == lists.undo) << "the refused step changed the undo list";
    EXPECT_TRUE(afterLists.redo == lists.redo) << "the refused step changed the redo list";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, AfterAFatalFailure, ::testing::ValuesIn(sweepCases()),
                         [](::testing::TestParamInfo<SweepCase> const& info) {
                           return std::string(info.param.name);
                         });

// The undo of a command that has run needs no memory, so that a pair or a composite that fails
// for want of it can take back what it did: each command makes what its undo needs when it
// runs. Undone as in a project's step (under the write lock, with a read lock shared for the
// step and notifications delayed, all made beforehand), with every allocation refused.
class UndoNeedsNoMemory : public ::testing::TestWithParam<SweepCase> {};

TEST_P(UndoNeedsNoMemory, OnceTheCommandRan) {
  ProjectWriter::Claim const writer;
  SweepRun run(GetParam(), Step::undo);
  std::shared_ptr<InternalProject> const& project = run.project();
  std::shared_ptr<CommandHistory> const history = project->commandHistory();
  int refused = 0;
  {
    ReadWriteMutex::ScopedWriteLock const lock(*project->mutex());
    ProjectReadLock::ShareScope const reads{std::weak_ptr<ThreadSafe const>(project)};
    NotifyDelay const delay;
    FailingAllocations failing(0);
    try {
      history->undo();
    } catch (std::bad_alloc const&) {
    }
    refused = failing.refused();
  }
  EXPECT_EQ(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, UndoNeedsNoMemory, ::testing::ValuesIn(sweepCases()),
                         [](::testing::TestParamInfo<SweepCase> const& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Orvanta
