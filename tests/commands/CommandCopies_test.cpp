// Every command kind's copy (its `clone`) carries what the kind's `CommandCopying` says: a whole
// copy the name and every field, a composite's sharing its history; a fresh copy every field but
// no name, a composite's with a history of its own; a blank copy nothing. The few kinds whose
// own copy constructor differs from their mode in a field say how in their rows. A new command
// joins the table of cases below.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/CloneCmd.h"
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
#include "orvanta/commands/structure/AddTimelinesTracksCmd.h"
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
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/history/CommandPair.h"
#include "orvanta/history/MultiCommand.h"
#include "orvanta/history/NullCmd.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/vector/VectorNode.h"
#include "support/commands/AssetScene.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::AssetScene;
using testing::writeXml;

// Short names for the table below. The test treats the whole mode specially, for the name and the
// history; a fresh and a blank copy are told apart by the XML a row expects.
constexpr CommandCopying kWholeCopy = CommandCopying::kWhole;
constexpr CommandCopying kFreshCopy = CommandCopying::kFresh;
constexpr CommandCopying kBlankCopy = CommandCopying::kBlank;

// One command kind: the mode its copy must have, the mode its class declares, and a command of
// it made from the stage (not run). `copyXml` is the copy's XML where it is not the command's
// own (a blank copy's, or one that leaves fields out); `sharesHistory` is set where a
// composite's copy treats the history otherwise than its mode.
struct CopyCase {
  // Names the row in test output and, stripped to letters and digits, becomes the test's name. Two
  // rows must therefore differ in more than punctuation.
  std::string kind;
  // Written by hand in the row and compared with `declared`, so a changed mode in a class fails
  // its row instead of quietly changing what is expected.
  CommandCopying mode;
  // Read from the concrete class while its type is still known; `make` hands the command on as a
  // plain `Command`.
  CommandCopying declared;
  // A function and not a finished command, because the rows are built before any test body runs,
  // while each test makes its own stage.
  std::function<std::shared_ptr<Command>(AssetScene const&)> make;
  // Left empty, the copy must write exactly what the command writes. Some blank rows leave it
  // empty too: their commands are expected to write the same text before and after losing their
  // fields.
  std::optional<std::string> copyXml;
  // Read only if the command is a `MultiCommand`. Left empty, the mode decides: a whole copy
  // shares the history and the others do not. The three rows that set it, all for commands that
  // clone medias, are whole copies with `false`, so their copies must start with an empty history.
  std::optional<bool> sharesHistory;
};

// Builds a row from a lambda that returns a shared pointer to the concrete command. `Kind` is
// taken from that pointer's element type, so a lambda returning `std::shared_ptr<Command>` would
// lose the class whose `kCopying` is wanted.
template <typename Make>
CopyCase copyCase(std::string kind, CommandCopying mode, Make make,
                  std::optional<std::string> copyXml = std::nullopt,
                  std::optional<bool> sharesHistory = std::nullopt) {
  using Kind = typename std::invoke_result_t<Make, AssetScene const&>::element_type;
  // Filled in member order, so a new member of `CopyCase` needs its place here too. The inner
  // lambda converts the concrete pointer to the common one, which lets commands of different types
  // share a table.
  return {std::move(kind),
          mode,
          Kind::kCopying,
          [make](AssetScene const& s) -> std::shared_ptr<Command> { return make(s); },
          std::move(copyXml),
          sharesHistory};
}

// A null pointer as the XML writes it, in sixteen digits. Rows use it where a copy drops a pointer
// that the original had.
std::string const kNullPointerText = "0000000000000000";

using CopiedMedias = std::vector<std::shared_ptr<Media const>>;

// A box placed on `pictures` by an executed command.
std::shared_ptr<TextBox> copiedBox(AssetScene const& s) {
  // Starts at 0 and lasts 50. A row calls this at most once, since a second box in the same range
  // of the track would overlap the first.
  return s.scene.placedBox(s.scene.pictures, 0, 50);
}
// The clipping is given the project as a weak pointer, which does not keep the project alive; the
// stage does that. It has no content, which is enough for commands that are copied and not run.
std::shared_ptr<Clipping> emptyClipping(AssetScene const& s) {
  return Clipping::create(std::weak_ptr<ThreadSafe>(s.scene.project));
}
// The project's own timeline, from which rows also take the visual mixer and the mixer named
// "main".
std::shared_ptr<Timeline> stageTimeline(AssetScene const& s) {
  return s.scene.project->timeline();
}

// One row for each kind, and for a template one for each instantiation tested. The commands are
// not run, so null pointers and arbitrary numbers do wherever `create` takes them. Where a copy is
// expected to drop a field that the XML shows, the row starts from a real object or a value other
// than zero, so that a field kept by mistake changes the text.
std::vector<CopyCase> copyCases() {
  return {
      copyCase("CommandPair", kWholeCopy,
               [](AssetScene const&) {
                 // The pair only needs two commands to hold, so it gets two that need nothing from
                 // the stage.
                 return CommandPair::create(NullCmd::create(), NullCmd::create());
               }),
      copyCase("NullCmd", kBlankCopy, [](AssetScene const&) { return NullCmd::create(); }),
      // Timing.
      copyCase("AddMediaCmd", kWholeCopy,
               [](AssetScene const& s) {
                 // The box is on no track, because adding it to one is what the command is for.
                 // The other timing rows that need a media take one that is already placed.
                 return AddMediaCmd::create(s.scene.pictures, s.scene.box(10), 70);
               }),
      copyCase(
          "MoveCmd", kFreshCopy,
          [](AssetScene const& s) { return MoveCmd::create(s.scene.pictures, copiedBox(s), 5); }),
      copyCase("TrimStartCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return TrimStartCmd::create(s.scene.pictures, copiedBox(s), 5);
               }),
      copyCase("TrimEndCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return TrimEndCmd::create(s.scene.pictures, copiedBox(s), -5);
               }),
      copyCase("StretchCmd", kFreshCopy,
               [](AssetScene const& s) { return StretchCmd::create(copiedBox(s), 2.5); }),
      copyCase("StretchTrimStartCmd", kFreshCopy,
               [](AssetScene const& s) { return StretchTrimStartCmd::create(copiedBox(s), 5); }),
      copyCase("StretchTrimEndCmd", kFreshCopy,
               [](AssetScene const& s) { return StretchTrimEndCmd::create(copiedBox(s), 5); }),
      copyCase("RippleMoveCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return RippleMoveCmd::create(s.scene.pictures, copiedBox(s), 5);
               }),
      copyCase("SplittingRippleMoveCmd", kWholeCopy,
               [](AssetScene const&) { return SplittingRippleMoveCmd::create(30, 15); }),
      copyCase("InsertSpaceCmd", kFreshCopy,
               [](AssetScene const&) { return InsertSpaceCmd::create(30, 15); }),
      copyCase("IntraMediaCutCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // Start 10 and length 5, so the cut spans 10 to 15. The track may be empty, as
                 // the cut is not carried out.
                 return IntraMediaCutCmd::create(s.scene.pictures, Range<OrvTime>(10, 5));
               }),
      copyCase("SplitCmd", kFreshCopy,
               [](AssetScene const& s) { return SplitCmd::create(s.scene.pictures, 10); }),
      // The name alone: no track, media or removal.
      copyCase(
          "RemoveMediaCmd", kWholeCopy,
          [](AssetScene const& s) {
            // Made with a real track and a placed box, while the expected XML has zeros for both.
            // The mode is whole all the same, so this copy must still keep its name.
            return RemoveMediaCmd<Media>::create(s.scene.pictures, copiedBox(s));
          },
          "<RemoveMediaCmd id=\"1\" track=\"" + kNullPointerText + "\" mediaToRemove=\"" +
              kNullPointerText + "\" />\n"),
      copyCase("RemoveRangeMediaCmd", kWholeCopy,
               [](AssetScene const& s) {
                 return RemoveRangeMediaCmd::create(stageTimeline(s), Range<OrvTime>(0, 20));
               }),
      copyCase("RemoveSelectMediaCmd", kWholeCopy,
               [](AssetScene const& s) {
                 // The explicit vector type makes the single box a list of medias, which is how
                 // the command takes its selection.
                 return RemoveSelectMediaCmd::create(stageTimeline(s), CopiedMedias{copiedBox(s)});
               }),
      // A history of its own, and no clone editors.
      copyCase(
          "CloneAddMediasCmd", kWholeCopy,
          [](AssetScene const&) { return CloneAddMediasCmd::create(40); }, std::nullopt, false),
      copyCase(
          "CloneInsertMediasCmd", kWholeCopy,
          [](AssetScene const&) { return CloneInsertMediasCmd::create(40); }, std::nullopt, false),
      copyCase("ExtendFrameCmd", kBlankCopy,
               [](AssetScene const&) { return ExtendFrameCmd::create(nullptr, 10, 20); }),
      // Links.
      copyCase(
          "CloneAddLinkMediasCmd", kWholeCopy,
          [](AssetScene const&) { return CloneAddLinkMediasCmd::create(40); }, std::nullopt, false),
      copyCase(
          "AddLinkCmd", kBlankCopy,
          [](AssetScene const& s) { return AddLinkCmd::create(copiedBox(s), s.scene.box(5)); },
          "<AddLinkCmd id=\"1\" media=\"" + kNullPointerText + "\" mediaToAdd=\"" +
              kNullPointerText + "\" />\n"),
      copyCase(
          "RemoveLinkCmd", kBlankCopy,
          [](AssetScene const& s) { return RemoveLinkCmd::create(copiedBox(s), s.scene.box(5)); },
          "<RemoveLinkCmd id=\"1\" media=\"" + kNullPointerText + "\" mediaToRemove=\"" +
              kNullPointerText + "\" />\n"),
      copyCase(
          "LinkCmd", kBlankCopy,
          [](AssetScene const& s) { return LinkCmd::create(copiedBox(s), s.scene.box(5)); },
          "<LinkCmd id=\"1\" media1=\"" + kNullPointerText + "\" media2=\"" + kNullPointerText +
              "\" />\n"),
      copyCase(
          "UnlinkCmd", kBlankCopy,
          [](AssetScene const& s) { return UnlinkCmd::create(copiedBox(s)); },
          "<UnlinkCmd id=\"1\" media=\"" + kNullPointerText + "\" />\n"),
      // Effects and edges.
      copyCase("AddEffectCmd", kBlankCopy,
               [](AssetScene const&) { return AddEffectCmd::create(nullptr, nullptr); }),
      copyCase("InsertEffectCmd", kBlankCopy,
               [](AssetScene const&) { return InsertEffectCmd::create(nullptr, nullptr, 0); }),
      copyCase("RemoveEffectCmd", kBlankCopy,
               [](AssetScene const&) { return RemoveEffectCmd::create(nullptr, nullptr); }),
      copyCase(
          "SwapEffectOrderCmd", kBlankCopy,
          [](AssetScene const&) { return SwapEffectOrderCmd::create(nullptr, 0, 1); },
          "<SwapEffectOrderCmd id=\"1\" effectable=\"" + kNullPointerText +
              "\" index1=\"0\" index2=\"0\" />\n"),
      copyCase(
          "ChangeEffectParameterRangeCmd", kBlankCopy,
          [](AssetScene const&) {
            // The range 1 to 5 must not reach the copy, which is expected to write 0/1 for both
            // values. The row above works in the same way: its second index is 1 in the command
            // and 0 in the copy.
            return ChangeEffectParameterRangeCmd::create(
                nullptr, Range<RationalTime>(RationalTime(1), RationalTime(5)));
          },
          "<ChangeEffectParameterRangeCmd id=\"1\" effectToChange=\"" + kNullPointerText +
              "\" "
              "parameterRange=\"(0/1,0/1)\" />\n"),
      copyCase("AddLeftEdgeModCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // Left and right edges are separate command types, so each edge command has two
                 // rows. All six are fresh copies and give no XML of their own: the box and the
                 // name "fade" have to be carried over.
                 return AddLeftEdgeModCmd::create(copiedBox(s), "fade", EdgeModification());
               }),
      copyCase("AddRightEdgeModCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return AddRightEdgeModCmd::create(copiedBox(s), "fade", EdgeModification());
               }),
      copyCase("MoveLeftEdgeModCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // The box was given no modification called "fade". That does not matter here,
                 // because the command is copied without looking for it on the box.
                 return MoveLeftEdgeModCmd::create(copiedBox(s), "fade", SafeRational(5));
               }),
      copyCase("MoveRightEdgeModCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return MoveRightEdgeModCmd::create(copiedBox(s), "fade", SafeRational(5));
               }),
      copyCase("RemoveLeftEdgeModCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // The last argument is null in both removal rows; the box and the name are enough
                 // for the copy to be compared.
                 return RemoveLeftEdgeModCmd::create(copiedBox(s), "fade", nullptr);
               }),
      copyCase("RemoveRightEdgeModCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return RemoveRightEdgeModCmd::create(copiedBox(s), "fade", nullptr);
               }),
      copyCase(
          "CloneCmd", kBlankCopy,
          [](AssetScene const& s) { return CloneCmd<Media>::create(copiedBox(s)); },
          "<CloneCmd id=\"1\" cloneable=\"" + kNullPointerText + "\" clone=\"" + kNullPointerText +
              "\" />\n"),
      // Nodes.
      copyCase("SetAttributeValueCmd", kBlankCopy,
               [](AssetScene const&) {
                 // The command is a template over the type of the value, so one type stands for it
                 // here. Both arguments are null, and the row expects the blank copy to write the
                 // same text as the original.
                 return SetAttributeValueCmd<std::shared_ptr<ScreenMetaData const>>::create(
                     nullptr, nullptr);
               }),
      copyCase("AddVectorNodeChildCmd", kWholeCopy,
               [](AssetScene const&) {
                 // Vector nodes are held by `refcount_ptr` and not `std::shared_ptr`; default-made
                 // ones are null, so no node tree has to be built.
                 return AddVectorNodeChildCmd::create(refcount_ptr<VectorNode const>(),
                                                      refcount_ptr<VectorNode>());
               }),
      copyCase("RemoveVectorNodeChildCmd", kWholeCopy,
               [](AssetScene const&) {
                 return RemoveVectorNodeChildCmd::create(refcount_ptr<VectorNode const>(),
                                                         refcount_ptr<VectorNode>());
               }),
      // Sources.
      copyCase("AddSourceCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // The clip comes from the stage, so the original refers to a real source and its
                 // fresh copy has to write the same one.
                 return AddSourceCmd::create(s.clip, 100, Range<OrvTime>(0, 10));
               }),
      copyCase(
          "BringMediaOnlineCmd", kBlankCopy,
          [](AssetScene const& s) { return BringMediaOnlineCmd::create(s.scene.project, s.clip); }),
      copyCase("LoadScreenSourceCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // The metadata is wrapped in a shared pointer explicitly, which takes ownership
                 // of what `create` returns. The two empty lists are enough, since the row checks
                 // the copy and not the recording.
                 return LoadScreenSourceCmd::create(
                     "rec.tolvex", std::shared_ptr<ScreenMetaData>(
                                       ScreenMetaData::create(s.scene.project, {}, {})));
               }),
      copyCase(
          "LoadSourceCmd", kBlankCopy,
          [](AssetScene const&) { return LoadSourceCmd::create(std::string("clip.avi")); },
          "<LoadSourceCmd id=\"1\"  >\n <Path>\n  \n </Path>\n <Source>" + kNullPointerText +
              "</Source>\n"
              "</LoadSourceCmd>\n"),
      copyCase("LoadSourcesCmd", kFreshCopy,
               [](AssetScene const&) {
                 // Two names, so the copy has to carry a list and not a single path. The command
                 // is not run here. The neighbouring rows for a single source differ: their copies
                 // are blank and write an empty path and a null source.
                 return LoadSourcesCmd::create(std::vector<std::string>{"clip.avi", "mute.wav"});
               }),
      copyCase(
          "UnloadSourceCmd", kBlankCopy,
          [](AssetScene const& s) { return UnloadSourceCmd::create(s.clip); },
          "<UnloadSourceCmd id=\"1\"  >\n <Path>\n  \n </Path>\n <Source>" + kNullPointerText +
              "</Source>\n"
              "</UnloadSourceCmd>\n"),
      // Structure.
      copyCase("AddTimelinesTracksCmd<AbstractVisualTrack>", kFreshCopy,
               [](AssetScene const& s) {
                 // Kept in a local because the mapping can only be added once the command exists.
                 // It is added before the command is returned, so it is in place when the copy is
                 // made.
                 auto const made =
                     AddTimelinesTracksCmd<AbstractVisualTrack>::create(stageTimeline(s), 8);
                 made->addTrackMap(s.scene.pictures, s.scene.overlays);
                 return made;
               }),
      copyCase("AddTimelinesTracksCmd<AudioTrack>", kFreshCopy,
               [](AssetScene const& s) {
                 auto const made = AddTimelinesTracksCmd<AudioTrack>::create(stageTimeline(s), 8);
                 // The track is mapped to itself: one entry is all the row needs, and no second
                 // audio track has to be made.
                 made->addTrackMap(s.scene.sounds, s.scene.sounds);
                 return made;
               }),
      // No media and no group.
      copyCase("GroupCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // A media is added so that there is something for the copy to leave out. The row
                 // gives no XML of its own, so the text is expected to be the same with and
                 // without that media.
                 auto const made = GroupCmd::create(stageTimeline(s)->visualMixer());
                 made->addMedia(copiedBox(s));
                 return made;
               }),
      copyCase("UnGroupCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // A null group and a default-made filter: only the mixer is a real object in this
                 // row.
                 return UnGroupCmd::create(stageTimeline(s)->visualMixer(), nullptr,
                                           UnGroupCmd::TrackFilter());
               }),
      copyCase("NewAudioMixerCmd", kWholeCopy,
               [](AssetScene const&) { return NewAudioMixerCmd::create(48000, 24, 2); }),
      copyCase("NewVisualMixerCmd", kWholeCopy,
               [](AssetScene const&) { return NewVisualMixerCmd::create(640, 360); }),
      copyCase("NewMixerCmd", kFreshCopy,
               [](AssetScene const&) { return NewMixerCmd::create("side"); }),
      copyCase("NewAudioTrackCmd", kWholeCopy,
               [](AssetScene const&) { return NewAudioTrackCmd::create(0); }),
      copyCase("NewImageTrackCmd", kWholeCopy,
               [](AssetScene const&) { return NewImageTrackCmd::create(0); }),
      copyCase("NewVisualTrackCmd", kWholeCopy,
               [](AssetScene const&) { return NewVisualTrackCmd::create(0); }),
      copyCase("NewTrackCmd<Mixer, Track>", kWholeCopy,
               [](AssetScene const& s) {
                 // This instantiation is told which mixer to use, looked up by name, while the
                 // audio and visual ones below are given just an index.
                 return NewTrackCmd<Mixer, Track>::create(stageTimeline(s)->mixer("main"), 1);
               }),
      copyCase("NewTrackCmd<AudioMixer, AudioTrack>", kWholeCopy,
               [](AssetScene const&) { return NewTrackCmd<AudioMixer, AudioTrack>::create(1); }),
      copyCase("NewTrackCmd<VisualMixer, VisualTrack>", kWholeCopy,
               [](AssetScene const&) { return NewTrackCmd<VisualMixer, VisualTrack>::create(1); }),
      copyCase("RemoveMixerCmd<VisualMixer>", kWholeCopy,
               [](AssetScene const&) { return RemoveMixerCmd<VisualMixer>::create(); }),
      copyCase("RemoveMixerCmd<AudioMixer>", kWholeCopy,
               [](AssetScene const&) { return RemoveMixerCmd<AudioMixer>::create(); }),
      copyCase("RemoveTrackCmd<Track>", kWholeCopy,
               [](AssetScene const& s) { return RemoveTrackCmd<Track>::create(s.first); }),
      copyCase("RemoveTrackCmd<AbstractVisualTrack>", kWholeCopy,
               [](AssetScene const& s) {
                 // The three instantiations of this command each get a track of their own type
                 // from the stage.
                 return RemoveTrackCmd<AbstractVisualTrack>::create(s.scene.overlays);
               }),
      copyCase(
          "RemoveTrackCmd<AudioTrack>", kWholeCopy,
          [](AssetScene const& s) { return RemoveTrackCmd<AudioTrack>::create(s.scene.sounds); }),
      copyCase("SwapTrackOrderCmd", kWholeCopy,
               [](AssetScene const& s) {
                 // Both tracks come from the stage's visual side, like the mixer, so the command
                 // holds three real pointers for its whole copy to carry.
                 return SwapTrackOrderCmd::create(stageTimeline(s)->visualMixer(), s.scene.pictures,
                                                  s.scene.overlays);
               }),
      // Clipboard.
      copyCase("CopyRangeClippingCmd", kWholeCopy,
               [](AssetScene const& s) {
                 // Copying to a clipping is whole and cutting, further down, is fresh. The same
                 // range and label are used for both, so the rows differ in the command and its
                 // mode alone.
                 return CopyRangeClippingCmd::create(stageTimeline(s), Range<OrvTime>(0, 20),
                                                     "range");
               }),
      copyCase("CopySelectClippingCmd", kWholeCopy,
               [](AssetScene const& s) {
                 // The selection is a list holding one placed box, and the label differs from that
                 // of the range rows.
                 return CopySelectClippingCmd::create(stageTimeline(s), CopiedMedias{copiedBox(s)},
                                                      "selection");
               }),
      // A clone of the copy command, not the same one.
      copyCase("CutRangeClippingCmd", kFreshCopy,
               [](AssetScene const& s) {
                 return CutRangeClippingCmd::create(stageTimeline(s), Range<OrvTime>(0, 20),
                                                    "range");
               }),
      copyCase("CutSelectClippingCmd", kFreshCopy,
               [](AssetScene const& s) {
                 // As a fresh copy this one loses the name given by the test, though not its label
                 // "selection", which is one of the command's own fields.
                 return CutSelectClippingCmd::create(stageTimeline(s), CopiedMedias{copiedBox(s)},
                                                     "selection");
               }),
      copyCase("PutClippingCmd", kWholeCopy,
               [](AssetScene const& s) { return PutClippingCmd::create(emptyClipping(s), 60); }),
      // New sub-commands, without maps.
      copyCase("InsertClippingCmd", kFreshCopy,
               [](AssetScene const& s) { return InsertClippingCmd::create(emptyClipping(s), 60); }),
      // Assets.
      copyCase("AddProjectAssetToTrackAsGroupCmd", kWholeCopy,
               [](AssetScene const& s) {
                 // The asset, the track and the bin all come from the stage. Of the three asset
                 // commands this is the one that names a target track; the next takes an asset, a
                 // number and a bin, and the last only an asset and a bin.
                 return AddProjectAssetToTrackAsGroupCmd::create(s.asset, s.first, 100, s.bin());
               }),
      copyCase("MapProjectAssetToTracksCmd", kWholeCopy,
               [](AssetScene const& s) {
                 return MapProjectAssetToTracksCmd::create(s.asset, 50, s.bin());
               }),
      copyCase("SyncProjectAssetSourceBinCmd", kWholeCopy,
               [](AssetScene const& s) {
                 return SyncProjectAssetSourceBinCmd::create(s.asset, s.bin());
               }),
  };
}

// A sub-command that a composite records without touching the handler.
class IdleSubCommand : public CommandBase<IdleSubCommand, Command> {
 public:
  static constexpr char kXmlName[] = "IdleSubCommand";

  // Reports success without using the handler, so the composite can record it while the stage
  // stays untouched and the count of recorded commands is the only thing that changes.
  bool execute(CommandHandler* /*handler*/) override { return true; }
  bool unexecute(CommandHandler* /*handler*/) override { return true; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `CopyCase`. Without it a failing row would be printed as raw bytes.
void PrintTo(CopyCase const& row, std::ostream* out) {
  *out << row.kind;
}

// Holds no state: each test builds its own stage, so whatever one row places cannot disturb
// another.
class CommandCopies : public ::testing::TestWithParam<CopyCase> {};

// Makes the row's command, gives it a name and, if it is a composite, a history, and only then
// copies it. That order matters: a name or a sub-command added after the copy would say nothing
// about what was carried.
TEST_P(CommandCopies, CarryWhatTheirModeSays) {
  CopyCase const& row = GetParam();
  EXPECT_EQ(row.declared, row.mode);
  // Declared before the command and the copy, so it is destroyed after both of them.
  AssetScene const stage;
  std::shared_ptr<Command> const command = row.make(stage);
  // An empty name would look the same whether it was carried or dropped.
  command->setName("host label");
  // A sub-command recorded in a composite's history, as a run would leave it.
  auto* const composite = dynamic_cast<MultiCommand*>(command.get());
  // Null for a command that is no composite; such rows skip the history here and again at the end.
  if (composite != nullptr) {
    // The sub-command is executed directly on the composite and not through the project, so the
    // test has to hold the writer claim itself, for this block only.
    ProjectWriter::Claim const writer;
    composite->execute(IdleSubCommand::create());
  }

  // The copy belongs to the caller, and the unique pointer releases it at the end of the test.
  std::unique_ptr<Command> const copy(command->clone());
  // Stops here on null, since the lines below dereference the copy.
  ASSERT_NE(copy, nullptr);
  // References, so that `typeid` sees the dynamic types. A kind that inherited its parent's
  // `clone` would return an object of the parent's type and fail here.
  Command const& copied = *copy;
  Command const& original = *command;
  EXPECT_EQ(typeid(copied), typeid(original));
  EXPECT_NE(copy.get(), command.get());
  // Checked apart from the XML: a fresh copy is expected to write the same text as its command
  // although the name is gone, so the text cannot show it.
  EXPECT_EQ(copy->name(), row.mode == kWholeCopy ? "host label" : "");
  // The argument of `value_or` is evaluated in any case, so the command is written even where the
  // row supplies the text.
  EXPECT_EQ(writeXml(*copy), row.copyXml.value_or(writeXml(*command)));
  if (composite != nullptr) {
    // Example: `CloneAddMediasCmd` is whole, which alone would mean sharing and a count of 1, but
    // its row says `false`, so its copy must count 0.
    bool const shares = row.sharesHistory.value_or(row.mode == kWholeCopy);
    // One sub-command was recorded before the copy was made, so a shared history shows 1 and a
    // separate one 0. The cast to a reference throws if the copy is no composite.
    EXPECT_EQ(dynamic_cast<MultiCommand const&>(*copy).numUndoCommands(), shares ? 1u : 0u);
  }
}

// Names each test after its row. GoogleTest accepts letters, digits and underscores and needs the
// names to be unique, so the brackets, commas and spaces of template kinds are dropped:
// "NewTrackCmd<Mixer, Track>" becomes "NewTrackCmdMixerTrack".
INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandCopies, ::testing::ValuesIn(copyCases()),
                         [](::testing::TestParamInfo<CopyCase> const& info) {
                           std::string name;
                           for (char const c : info.param.kind) {
                             // The cast is needed because `std::isalnum` is undefined for negative
                             // values, which a plain `char` can have.
                             if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                               name += c;
                             }
                           }
                           return name;
                         });

// The one command that cannot be copied at all: its copy is none.
TEST(CommandCopiesOfNone, AnEdgeModificationCloneGivesNone) {
  AssetScene const stage;
  // Made on a placed box like many rows of the table, but kept out of it: the table's test
  // requires a copy that is not null.
  auto const command = EdgeModCloneCmd::create(stage.scene.placedBox(stage.scene.pictures, 0, 50));
  std::unique_ptr<Command> const copy(command->clone());
  // A caller of `clone` therefore has to be ready for null and may not assume that every command
  // yields a copy.
  EXPECT_EQ(copy, nullptr);
}

}  // namespace
}  // namespace Orvanta
