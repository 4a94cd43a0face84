/*
 * Introduces the library's types as incomplete names, grouped by the part of the library they
 * belong to, so that a header can mention them at little compile cost. The enumeration headers
 * come first because some templates take their values as parameters and aliases select
 * specialisations by them, such as Edge::kLeft. An alias stands after the names it combines, and
 * some reach back to an earlier group, so the order of the groups matters. Code that creates,
 * derives from or calls a member of a class still needs its defining header. A template's
 * parameter list here has to agree with its definition, or the two cannot be compiled together.
 */
#pragma once

// Declarations of every public class, class template, enumeration and alias of the library,
// without their definitions, as <iosfwd> is to the streams: a host's header that only names
// the library's types (in references, pointers, smart pointers and function declarations)
// includes this instead of the headers that define them. Orvanta.h includes it; a new public
// class is declared here too (scripts/check_exports.sh fails on one that is missing).
//
// The declarations carry neither the export mark nor default template arguments: those stay with
// the definitions, which may come before or after this header.

// The enumerations that the declarations and aliases below name, whole: an enumeration exported
// to hosts is declared once, with its enumerators.
#include "orvanta/commands/nodes/VectorNodeChildEdit.h"
#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/effects/edges/EdgeModifiableReads.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/model/EffectableReads.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/media/components/LinkRules.h"
#include "orvanta/media/components/MediaMarkerReads.h"
#include "orvanta/media/components/MediaOwnStateRules.h"

namespace Orvanta {

// Values, geometry, time and the exceptions (foundation/).
template <typename Signature>
class FunctionRef;
// A catch clause needs the complete class even when it catches by reference, so code that handles
// this or another exception declared here has to include the defining header. A function that
// merely takes a reference to one can be declared without it.
class AddRemoveException;
class AudioPosition;
class CaptionData;
class CollisionException;
class Color;
class ConstText;
// Naming a specialisation in a pointer or reference does not instantiate the template. That
// happens where the complete type is needed, for instance at a throw or in a catch clause, and
// there the definition must be visible.
template <typename T>
class DanglingWeakPtrException;
class DefaultSettings;
class Ellipse;
class EmptyFunctionCall;
class EncodingConverter;
class FloatingPointUtil;
class GraphicsUtil;
class IOException;
class IdentManager;
class IndexException;
class KeyFrameException;
class KeystrokeData;
class Language;
class LinkException;
class OrvObject;
class OrvantaException;
class OrvantaFatalException;
class ParserException;
class PathUtil;
class Point;
class Quad;
// Because the underlying type is fixed as int, the enumeration is complete after this line and its
// values can be stored and passed by value, though no enumerator can be named yet. The definition
// must state the same underlying type, or the two declarations conflict.
enum class RangePosition : int;
// A parameter that is a reference to a range of OrvTime can be declared from this line. A data
// member holding a range by value needs the definition, since the compiler must know its size.
template <typename T>
class Range;
class RationalTime;
class RationalUtil;
template <typename T>
class Rect;
// A function may be declared to take or return this class by value while it is still incomplete.
// Defining or calling such a function requires the complete class.
class SafeRational;
class Settings;
class SettingsCache;
class TransformMatrix;
class TypeException;
class UnsignedRational;
template <typename T>
class ValueException;
class VectorUtil;
using OrvTime = long long;

// Objects, attributes, observers, XML and iterators (model/).
enum class XmlNumber;
class Attributable;
// Each argument gives a separate type: VectorNodeAttribute below is the attribute of a counted
// pointer to a const VectorNode, while a clipping keeps its name in an attribute of std::string.
template <typename T>
class Attribute;
class AttributeInterface;
template <typename T>
class CloneDecorator;
class Cloneable;
template <typename Container>
class ConstIterator;
template <typename Container>
class ConstRIterator;
template <typename T>
class DecoratedCloneable;
class ExtraDataProvider;
class Identified;
template <typename Owner, typename Element>
class IndexingIterator;
template <typename T>
class MTVector;
class MetaDataOwner;
class NotifyDelay;
class Observable;
class ObservableForwarding;
class Observer;
class ProjectBound;
class ProjectEditRate;
class ProjectHeld;
class ProjectReadLock;
class ProjectWriter;
class ReadWriteMutex;
class RefCounter;
class Scalable;
class StringModifier;
class SubProject;
class Subject;
class Temporal;
// std::weak_ptr and std::shared_ptr accept an incomplete element type, so a signature taking a
// weak pointer to a const ThreadSafe, as the clipboard classes have, can be declared from this
// line.
class ThreadSafe;
class UpdateCollector;
class XMLIdentified;
class XMLOptions;
class XMLable;
class XMLableCloneable;
class XmlElement;
// Declared with struct, and the definition should use the same keyword. The language lets struct
// and class mix, but the Microsoft ABI writes the keyword into mangled names, so mixed
// declarations can fail to link there.
template <typename T>
struct XmlForm;
// Has to be declared ahead of the vector node group, because the VectorNodeAttribute alias there
// nests this template inside Attribute.
template <typename T>
class refcount_ptr;
// A specialisation must be declared before the first use that would instantiate the template for
// the same type. This line shows none, so code that reads a member needs the defining header
// first.
template <typename T>
struct EscapesValueText;

// Parameters, keyframes and interpolation (parameters/).
template <typename T>
class DiffParameter;
template <typename T>
class Interpolater;
template <typename T>
class InterpolatingParam;
template <typename T>
class KeyFrame;
template <typename T>
class KeyFrameMap;
template <typename T>
class KeyFrameMapUtil;
class KeyframeUtil;
template <typename T>
class LeftInterpolater;
template <typename T>
class LeftParameter;
template <typename T>
class LinearInterpolater;
template <typename T>
class Parameter;
class ParameterDispatcher;
class ConstParameterDispatcher;
template <typename T>
class ParameterImpl;
class ParameterInterface;
template <typename T>
class ParameterIterator;
class Parametric;
class ParametricHolder;
template <typename Pointer>
class ParametricHolderImpl;
class ParametricHolderable;
class ParametricTemporalDifferentiater;
// The parameter names may differ from those in the definition, but their number, order and kind
// may not: redeclaring this template with a single type parameter would be an error.
template <typename Object, typename Base>
class ProjectParametric;
class Transformer;
class TransformerForwarding;
class TransformerImpl;
class VectorParam;

// Vector nodes (vector/).
class RecursiveVectorNodeAttributeSubject;
class RecursiveVectorNodeSubject;
class VectorNode;
class VectorNodeFactory;
class VectorNodeTreeHolder;
class VectorNodeTreeObserver;
class VectorNodeUtil;
class WexExporter;
using VectorNodeAttribute = Attribute<refcount_ptr<VectorNode const>>;

// Effects, effect holders and edge functions (effects/).
class AuxEdgeModInfo;
class Blur;
class CompositionFrame;
class ContextualEdgeModFunc;
class DefaultEdgeModifiable;
// The edge is part of the type, so the two sides are distinct classes: FadeInFunc names the
// specialisation for kLeft and FadeOutFunc the one for kRight.
template <Edge E>
class EdgeFadeFunc;
class EdgeModFunc;
class EdgeModifiable;
// The second parameter is a value, not a type, so EdgeModifiableReads must already be declared
// when the compiler reaches this line. Its header is included above for that reason.
template <typename Holder, EdgeModifiableReads kReads>
class EdgeModifiableForwarding;
class EdgeModifiableUtil;
class EdgeModification;
class Effect;
class EffectDef;
class EffectLibrary;
class EffectTimeConverter;
class Effectable;
template <typename Holder, EffectableReads kReads>
class EffectableForwarding;
// FadeFromValueFunc selects kLeft and FadeToValueFunc selects kRight. Exchanging the enumerators
// in those aliases would still compile here and silently swap what the two names mean to hosts.
template <Edge E>
class FixedValueEdgeFadeFunc;
class FixedValueFadeFunc;
class FramedMedia;
class GenericEffect;
class LinearSlideInFunc;
class MixerXSlideInFunc;
class MixerXSlideOutFunc;
class MixerYSlideInFunc;
class MixerYSlideOutFunc;
class ParametricEffectableUtil;
template <typename Kind, typename Forward>
class ReversedEdgeModFunc;
class RotateFunc;
class SubTimeline;
class VectorEffectable;
using FadeFromValueFunc = FixedValueEdgeFadeFunc<Edge::kLeft>;
using FadeInFunc = EdgeFadeFunc<Edge::kLeft>;
using FadeOutFunc = EdgeFadeFunc<Edge::kRight>;
using FadeToValueFunc = FixedValueEdgeFadeFunc<Edge::kRight>;

// Media, their components and editors (media/).
class AMFile;
class AbstractFileMedia;
class AbstractIMFile;
class AbstractUnifiedMedia;
class AudioMedia;
class AudioMediaForwarding;
class AudioMediaImpl;
class AudioTransition;
class Callout;
class Caption;
class CaptionableMedia;
class CaptionsParameterGenerator;
class ConstMediaDispatcher;
class ContentMediaImpl;
class EffectIteratorsByIndex;
class EffectsAcrossHalves;
class EmptyCaptionsParameterGenerator;
template <typename T>
class FileMedia;
class FileMediaForwarding;
template <typename Picture>
class FilePicture;
class FileRepresentation;
class Group;
class GroupChildrensTimeConverter;
class GroupMediaState;
class GroupMixer;
class GroupParameters;
class GroupTiming;
class IMFile;
class ImageMedia;
class ImageTransition;
class LinkCollection;
template <typename Holder, LinkRules kRules>
class LinkForwarding;
class Media;
class MediaDispatcher;
class MediaImpl;
template <typename Kind>
class MediaKindBase;
// Takes just an enumeration value and no holder type, unlike LinkForwarding and MediaOwnState, so
// users that pass the same value share one specialisation.
template <MediaMarkerReads kReads>
class MediaMarkers;
template <typename Holder, MediaOwnStateRules kRules>
class MediaOwnState;
class MediaState;
class MediaUtil;
template <typename Derived, typename Dispatcher>
class MediaVisitor;
class MixerEffect;
class ParametersAcrossHalves;
class ScreenIMFile;
class ScreenVMFile;
class SharedCloneWithSourceWorker;
class SourceForMediaDispatcher;
class Sourceable;
class StandardVMFile;
class StaticMediaState;
class TextBox;
class TimingAcrossHalves;
class Transition;
template <typename Kind>
class TransitionKind;
class UMediaState;
class UnifiedMedia;
class UnifiedMediaHalves;
class VMFile;
class VideoMedia;
class VisualMedia;
class VisualMediaForwarding;
class VisualMediaImpl;
class MediaEditing;
class MediaEditor;
// The order of the arguments carries meaning: StaticEditors passes StaticEditor first and
// RationalStaticEditor second, and TemporalEditors follows the same pattern. Both parameters are
// plain types, so exchanged arguments would still compile in an alias and name a different
// specialisation.
template <typename Editor, typename RationalEditor>
class MediaEditorPair;
class ParentedMediaEditor;
class ParentlessMediaEditor;
class RationalMediaEditor;
class RationalStaticEditor;
class RationalTemporalEditor;
class StaticEditor;
class StaticFirstKeyFrameSyncingEditor;
template <typename Base, typename Value>
class StillEditorRules;
class TemporalEditor;
class AudioMediaRenderProxy;
class MediaRenderProxy;
class VisualMediaRenderProxy;
class VisualMediaUnionizer;
class MacScreenMetaDataFilenameSetter;
class ScreenMetaData;
class ScreenMetaDataFilenameSetter;
class ScreenMetaDataImpl;
class ScreenMetaDataLoader;
class ScreenMetaDataProvider;
using StaticEditors = MediaEditorPair<StaticEditor, RationalStaticEditor>;
using TemporalEditors = MediaEditorPair<TemporalEditor, RationalTemporalEditor>;

// Timelines, mixers and tracks (timeline/).
class AbstractVisualTrack;
class AudioMixer;
class AudioTrack;
template <typename Holder>
class CameraForwarding;
class CaptionAttributes;
class ConstTrackDispatcher;
template <typename Holder>
class FrameForwarding;
class GenericMixer;
class GenericTrack;
struct HitTestResult;
class HitTester;
class ImageTrack;
class LinkUtil;
class MediaObserver;
class Mixer;
class MixerAddObserver;
template <typename Kind, typename KindTrack>
class MixerKind;
class NestedSubTimeline;
class ObservableTimeline;
template <typename T>
class Pair;
class RemoveTrackInfo;
class ThreeDimensionalParameters;
class Timeline;
class TimelineAddObserver;
class Track;
class TrackAddObserver;
class TrackDispatcher;
template <typename Kind, typename Base>
class TrackKind;
class TrackMediaTree;
template <typename T>
class TrackSubSection;
template <typename T>
class TypedMediaMap;
class VisualMixer;
class VisualTrack;

// The clipboard (clipboard/).
class ClipBoard;
class Clipping;

// Commands, their bases and the history (history/).
class Command;
// The copying value belongs to the type as well: two specialisations with the same Derived and
// Base but different CommandCopying values are different classes, not one class with a setting.
template <typename Derived, typename Base, CommandCopying copying>
class CommandBase;
class CommandHandler;
class CommandHistory;
class CommandHistoryState;
class CommandPair;
class MultiCommand;
class NullCmd;
class SimpleCommand;
class UpdateCommand;

// Projects, sources and the command handler (project/).
enum class OfflineStatus : int;
class AddMediaGuard;
class Asset;
class AssetDispatcher;
class CommandExecutor;
class CommandObserver;
class ConstAssetDispatcher;
class DefaultEdgeModCommandHandler;
class EdgeModCommandHandler;
class FalseGuard;
class InternalProject;
class MediaFileStats;
class MediaFileStatsWin;
class Project;
class ProjectAsset;
class ProjectAssetImpl;
class RealGuard;
class ScopedFalseGuardUsesRealGuard;
class Source;
class SourceBin;
class SourceBinSentry;
class StatsLoader;
class TolvexStatsLoader;
class UpdateQueue;

// The commands (commands/).
class AtomicEditCmd;
template <typename T>
class CloneCmd;
template <typename T>
class StackOrQueue;
class TrackMapCommand;
class AddProjectAssetToTrackAsGroupCmd;
class MapProjectAssetToTracksCmd;
class SyncProjectAssetSourceBinCmd;
class CopyRangeClippingCmd;
class CopySelectClippingCmd;
class CutRangeClippingCmd;
class CutSelectClippingCmd;
class InsertClippingCmd;
class PutClippingCmd;
// Serves also as the Family argument of EdgeCmd, in AddLeftEdgeModCmd and AddRightEdgeModCmd. It
// may stay incomplete for that, since an alias names a specialisation without instantiating it.
class AddEdgeModCmd;
class AddEffectCmd;
class ChangeEffectParameterRangeCmd;
// Six command names below come from this template: the families AddEdgeModCmd, MoveEdgeModCmd and
// RemoveEdgeModCmd, each with kLeft and kRight. Those names are aliases, so a host must not
// declare one itself as a class; in this namespace that would conflict with the alias.
template <typename Family, Edge kEdge>
class EdgeCmd;
class EdgeGroupCmd;
class EdgeModCloneCmd;
class InsertEffectCmd;
class MoveEdgeModCmd;
class RemoveEdgeModCmd;
class RemoveEffectCmd;
class SwapEffectOrderCmd;
class AddLinkCmd;
class CloneAddLinkMediasCmd;
class LinkCmd;
class RemoveLinkCmd;
class UnlinkCmd;
template <typename T>
class SetAttributeValueCmd;
// AddVectorNodeChildCmd and RemoveVectorNodeChildCmd are this template with kAdd and kRemove. As
// distinct types they can select different overloads of a function.
template <VectorNodeChildEdit kEdit>
class VectorNodeChildCmd;
class AddSourceCmd;
class BringMediaOnlineCmd;
class LoadScreenSourceCmd;
class LoadSourceCmd;
class LoadSourcesCmd;
class UnloadSourceCmd;
template <typename T>
class AddTimelinesTracksCmd;
class GroupCmd;
class NewAudioMixerCmd;
class NewMixerCmd;
// The aliases below apply this to AudioTrack, ImageTrack and VisualTrack, which the timeline group
// declares. This group therefore has to stay after that one.
template <typename T>
class NewTimelineTrackCmd;
// With this header alone both arguments have to be spelled out. A default written here as well as
// in the definition would be an error, because a template parameter may receive its default just
// once in a scope.
template <typename M, typename T>
class NewTrackCmd;
class NewVisualMixerCmd;
template <typename T>
class RemoveMixerCmd;
template <typename T>
class RemoveTrackCmd;
class SwapTrackOrderCmd;
class TrackCreationCmd;
class UnGroupCmd;
class AddMediaCmd;
class CloneAddMediasCmd;
class CloneInsertMediasCmd;
class ExtendFrameCmd;
class InsertSpaceCmd;
class IntraMediaCutCmd;
class MoveCmd;
template <typename T>
class RemoveMediaCmd;
class RemoveRangeMediaCmd;
class RemoveSelectMediaCmd;
class RippleMoveCmd;
class SplitCmd;
class SplittingRippleMoveCmd;
class StretchCmd;
class StretchTrimEndCmd;
class StretchTrimStartCmd;
// TrimEndCmd is the specialisation for kEnd and TrimStartCmd the one for kStart; TrimSide needs
// its full definition above so that the aliases can name these enumerators.
template <TrimSide side>
class TrimCmd;
using AddLeftEdgeModCmd = EdgeCmd<AddEdgeModCmd, Edge::kLeft>;
using AddRightEdgeModCmd = EdgeCmd<AddEdgeModCmd, Edge::kRight>;
using MoveLeftEdgeModCmd = EdgeCmd<MoveEdgeModCmd, Edge::kLeft>;
using MoveRightEdgeModCmd = EdgeCmd<MoveEdgeModCmd, Edge::kRight>;
using RemoveLeftEdgeModCmd = EdgeCmd<RemoveEdgeModCmd, Edge::kLeft>;
using RemoveRightEdgeModCmd = EdgeCmd<RemoveEdgeModCmd, Edge::kRight>;
using AddVectorNodeChildCmd = VectorNodeChildCmd<VectorNodeChildEdit::kAdd>;
using RemoveVectorNodeChildCmd = VectorNodeChildCmd<VectorNodeChildEdit::kRemove>;
using NewAudioTrackCmd = NewTimelineTrackCmd<AudioTrack>;
using NewImageTrackCmd = NewTimelineTrackCmd<ImageTrack>;
using NewVisualTrackCmd = NewTimelineTrackCmd<VisualTrack>;
using TrimEndCmd = TrimCmd<TrimSide::kEnd>;
using TrimStartCmd = TrimCmd<TrimSide::kStart>;

}  // namespace Orvanta
