#pragma once

#include <cstddef>
#include <iterator>

#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta::detail {

// What each media kind is to the rest of the library, one row per kind of
// `ORVANTA_MEDIA_KINDS`, in its order: which track kinds take it (and what the others say),
// what it shows, how the render proxies, bounding boxes and hit tests treat it, and how the
// add-media guard and the source dispatches see it. Code that treats media by their kind asks
// the row of the kind (`mediaKindRow`, or `mediaKindRowOf` in MediaKindOf.h for a media), never
// switches on the kind itself.
//
// A row names every field (none has a default), so a kind added to the list without a complete
// row, a row out of the list's order, or a row too many does not compile. The row holds only
// data: the layers above read it (the tracks their admission, the project its guard), each in
// its own terms.

// A field no row may leave out: it has no default value.
template <typename T>
class Required {
 public:
  // Implicit, so that a row reads `.visualProxy = true`.
  consteval Required(T value) : value_(value) {}  // NOLINT(google-explicit-constructor)

  constexpr operator T() const { return value_; }  // NOLINT(google-explicit-constructor)

 private:
  T value_;
};

// What one track kind does with a media of a kind: takes it, or refuses it with a message
// (thrown as `TypeException` by the track).
class Admission {
 public:
  static consteval Admission admitted() { return Admission(nullptr); }
  // A refusal must say something: an empty message does not compile.
  static consteval Admission refused(char const* message) {
    if (message == nullptr || *message == '\0') {
      throw "a refusal needs a message";
    }
    return Admission(message);
  }

  constexpr bool admits() const { return refusal_ == nullptr; }
  // The message of the refusal; null when the track takes the kind.
  constexpr char const* refusal() const { return refusal_; }

 private:
  constexpr explicit Admission(char const* refusal) : refusal_(refusal) {}

  char const* refusal_;
};

// What a media shows, as a set of flags. A unified media always has its two halves, a picture
// and sound; a group shows what its parts show, and its set says that it shows what the media of
// its own mixer show.
enum class Content : unsigned {
  None = 0,
  Visual = 1U << 0U,
  Audio = 1U << 1U,
  Caption = 1U << 2U,
  // What every media of the group's own mixer shows (`Group::mixer`).
  MixerMedia = 1U << 3U,
};

constexpr Content operator|(Content a, Content b) {
  return static_cast<Content>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Whether `set` holds `flag`.
constexpr bool contains(Content set, Content flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0U;
}

// How the hit test of a composition treats a media of a kind (`VisualMediaHitTester`).
class HitTest {
 public:
  enum class Treatment {
    // Tested against its geometry crop rectangle.
    Geometry,
    // Not hit, but remembered: the hit test looks through it at the clips on either side.
    Transition,
    // Not hit, but searched inside: the hit test looks at the media of the group's own mixer
    // in the group's time and placement.
    Group,
    // Remembered as the unified media whose visual half is tested in its place, as that half's
    // kind says.
    VisualHalf,
    // Cannot be tested: `TypeException` with the message.
    Refused,
  };

  static consteval HitTest geometry() { return HitTest(Treatment::Geometry, nullptr); }
  static consteval HitTest transition() { return HitTest(Treatment::Transition, nullptr); }
  static consteval HitTest group() { return HitTest(Treatment::Group, nullptr); }
  static consteval HitTest visualHalf() { return HitTest(Treatment::VisualHalf, nullptr); }
  static consteval HitTest refused(char const* message) {
    if (message == nullptr || *message == '\0') {
      throw "a refusal needs a message";
    }
    return HitTest(Treatment::Refused, message);
  }

  constexpr Treatment treatment() const { return treatment_; }
  // The message of a refusal; null for the other treatments.
  constexpr char const* refusal() const { return refusal_; }

 private:
  constexpr HitTest(Treatment treatment, char const* refusal)
      : treatment_(treatment), refusal_(refusal) {}

  Treatment treatment_;
  char const* refusal_;
};

// How the add-media guard sees a media of a kind.
enum class GuardCheck {
  // Shows no file: accepted.
  Accept,
  // Shows a file: accepted when its source is one of the project's.
  Source,
  // Holds other media on a mixer of its own (a group): each of them is seen in turn, in the
  // mixer's order, and the first refusal refuses the whole.
  MixerMedia,
  // A unified media: its audio half is checked, then its visual half, each as its kind says.
  Halves,
};

// What the source dispatch (`SourceForMediaDispatcher`) finds in a media of a kind.
enum class SourceFound {
  // Nothing: what was found before stays.
  Nothing,
  // The media's source and the track of it the media shows.
  SourceAndTrack,
  // The media's source and track 0, whatever track it shows (a still).
  SourceAndTrackZero,
  // The media itself as a group, to be looked inside by the caller.
  Group,
  // What its visual half's kind finds in the visual half (a unified media); the audio half is
  // not looked at.
  VisualHalf,
};

// Where the copy of a media of a kind onto another source goes (`SharedCloneWithSourceWorker`).
enum class SourceCopy {
  // Not copied: the results stay.
  None,
  // Its `cloneWithSource`, as the visual result.
  Visual,
  // Its `cloneWithSource`, as the audio result.
  Audio,
  // Its `cloneWithSource`, as both results (a unified media, which rebuilds both halves).
  Both,
};

// Which media range the render proxies of a kind play (`MediaRenderProxy::mediaRange`).
enum class ProxyMediaRange {
  // The media's own.
  Own,
  // The range of the half the proxy's family stands for: a visual proxy plays the visual
  // half's, an audio proxy the audio half's (a unified media).
  Halves,
};

// One kind's row. Every field must be named, in this order.
struct MediaKindRow {
  // The kind the row is for: rows stand in the order of the kinds.
  Required<MediaKind> kind;

  // What each track kind with an admission rule does with the kind (a generic track takes
  // every media, whatever its kind).
  Admission audioTrack;
  Admission visualTrack;
  Admission imageTrack;

  // What the kind shows (`MediaUtil::contentKinds`).
  Required<Content> content;

  // Whether an audio render proxy serves it (`AudioMediaRenderProxy`).
  Required<bool> audioProxy;
  // Whether a visual render proxy serves it (`VisualMediaRenderProxy`).
  Required<bool> visualProxy;
  // Which media range those proxies play.
  Required<ProxyMediaRange> proxyMediaRange;
  // Whether its picture counts, as a whole, in the bounding box of several media
  // (`VisualMediaUnionizer`).
  Required<bool> boundingBox;
  // How the hit test treats it.
  HitTest hitTest;

  // How the add-media guard sees it.
  Required<GuardCheck> guard;
  // What the source dispatch finds in it.
  Required<SourceFound> source;
  // Where its copy onto another source goes.
  Required<SourceCopy> copyOnSource;
  // Whether it is a video file that a screen recording's metadata attaches to
  // (`LoadScreenSourceCmd`).
  Required<bool> screenRecording;
};

inline constexpr Admission kAdmitted = Admission::admitted();

// The table: a row per kind, in the order of the kinds.
inline constexpr MediaKindRow kMediaKindTable[] = {
    {.kind = MediaKind::UnifiedMedia,
     .audioTrack = Admission::refused("Trying to add a UnifiedMedia to an AudioTrack"),
     .visualTrack = Admission::refused("can't add unified media to visual tracks"),
     .imageTrack = Admission::refused("Trying to add a UnifiedMedia to an ImageTrack"),
     .content = Content::Visual | Content::Audio,
     .audioProxy = true,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Halves,
     .boundingBox = true,
     .hitTest = HitTest::visualHalf(),
     .guard = GuardCheck::Halves,
     .source = SourceFound::VisualHalf,
     .copyOnSource = SourceCopy::Both,
     .screenRecording = false},
    {.kind = MediaKind::TextBox,
     .audioTrack = Admission::refused("Trying to add a TextBox to an AudioTrack"),
     .visualTrack = kAdmitted,
     .imageTrack = kAdmitted,
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::geometry(),
     .guard = GuardCheck::Accept,
     .source = SourceFound::Nothing,
     .copyOnSource = SourceCopy::None,
     .screenRecording = false},
    {.kind = MediaKind::StandardVMFile,
     .audioTrack = Admission::refused("Trying to add a VMFile to an AudioTrack"),
     .visualTrack = kAdmitted,
     .imageTrack = Admission::refused("Trying to add a VMFile to an ImageTrack"),
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::geometry(),
     .guard = GuardCheck::Source,
     .source = SourceFound::SourceAndTrack,
     .copyOnSource = SourceCopy::Visual,
     .screenRecording = true},
    {.kind = MediaKind::ScreenVMFile,
     .audioTrack = Admission::refused("Trying to add a VMFile to an AudioTrack"),
     .visualTrack = kAdmitted,
     .imageTrack = Admission::refused("Trying to add a VMFile to an ImageTrack"),
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::geometry(),
     .guard = GuardCheck::Source,
     .source = SourceFound::SourceAndTrack,
     .copyOnSource = SourceCopy::Visual,
     .screenRecording = true},
    {.kind = MediaKind::ScreenIMFile,
     .audioTrack = Admission::refused("Trying to add a ScreenIMFile to an AudioTrack"),
     .visualTrack = kAdmitted,
     .imageTrack = kAdmitted,
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::geometry(),
     .guard = GuardCheck::Source,
     .source = SourceFound::SourceAndTrackZero,
     .copyOnSource = SourceCopy::Visual,
     .screenRecording = false},
    {.kind = MediaKind::ImageTransition,
     .audioTrack = Admission::refused("can't add transitions yet"),
     .visualTrack = kAdmitted,
     .imageTrack = kAdmitted,
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::transition(),
     .guard = GuardCheck::Accept,
     .source = SourceFound::Nothing,
     .copyOnSource = SourceCopy::None,
     .screenRecording = false},
    {.kind = MediaKind::IMFile,
     .audioTrack = Admission::refused("Trying to add a IMFile to an AudioTrack"),
     .visualTrack = kAdmitted,
     .imageTrack = kAdmitted,
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::geometry(),
     .guard = GuardCheck::Source,
     .source = SourceFound::SourceAndTrackZero,
     .copyOnSource = SourceCopy::Visual,
     .screenRecording = false},
    {.kind = MediaKind::Group,
     .audioTrack = Admission::refused("Trying to add a Group to an AudioTrack"),
     .visualTrack = Admission::refused("can't add group media to visual tracks"),
     .imageTrack = Admission::refused("Trying to add a Group to an ImageTrack"),
     .content = Content::MixerMedia,
     .audioProxy = true,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::group(),
     .guard = GuardCheck::MixerMedia,
     .source = SourceFound::Group,
     .copyOnSource = SourceCopy::None,
     .screenRecording = false},
    {.kind = MediaKind::Caption,
     .audioTrack = Admission::refused("Trying to add a Caption to an AudioTrack"),
     .visualTrack = Admission::refused("can't add caption media to visual tracks"),
     .imageTrack = Admission::refused("Trying to add a Caption to an ImageTrack"),
     .content = Content::Caption,
     .audioProxy = false,
     .visualProxy = false,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = false,
     .hitTest = HitTest::refused("Caption media can't be tested for geometry"),
     .guard = GuardCheck::Accept,
     .source = SourceFound::Nothing,
     .copyOnSource = SourceCopy::None,
     .screenRecording = false},
    {.kind = MediaKind::Callout,
     .audioTrack = Admission::refused("Trying to add a Callout to an AudioTrack"),
     .visualTrack = kAdmitted,
     .imageTrack = kAdmitted,
     .content = Content::Visual,
     .audioProxy = false,
     .visualProxy = true,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = true,
     .hitTest = HitTest::geometry(),
     .guard = GuardCheck::Accept,
     .source = SourceFound::Nothing,
     .copyOnSource = SourceCopy::None,
     .screenRecording = false},
    {.kind = MediaKind::AudioTransition,
     .audioTrack = kAdmitted,
     .visualTrack = Admission::refused("can't add audio transitions to visual tracks"),
     .imageTrack = Admission::refused("can't add transitions yet"),
     .content = Content::Audio,
     .audioProxy = true,
     .visualProxy = false,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = false,
     .hitTest = HitTest::refused("Audio media can't be tested for geometry"),
     .guard = GuardCheck::Accept,
     .source = SourceFound::Nothing,
     .copyOnSource = SourceCopy::None,
     .screenRecording = false},
    {.kind = MediaKind::AMFile,
     .audioTrack = kAdmitted,
     .visualTrack = Admission::refused("Trying to add a AMFile to an VisualTrack"),
     .imageTrack = Admission::refused("Trying to add a AMFile to an ImageTrack"),
     .content = Content::Audio,
     .audioProxy = true,
     .visualProxy = false,
     .proxyMediaRange = ProxyMediaRange::Own,
     .boundingBox = false,
     .hitTest = HitTest::refused("Audio media can't be tested for geometry"),
     .guard = GuardCheck::Source,
     .source = SourceFound::SourceAndTrack,
     .copyOnSource = SourceCopy::Audio,
     .screenRecording = false},
};

static_assert(
    std::size(kMediaKindTable) == kMediaKindCount,
    "every kind of ORVANTA_MEDIA_KINDS (media/core/detail/MediaKinds.h) needs exactly one "
    "row in kMediaKindTable");

// Whether every row stands at its kind's place.
consteval bool rowsInKindOrder() {
  for (std::size_t i = 0; i < std::size(kMediaKindTable); ++i) {
    if (static_cast<std::size_t>(static_cast<MediaKind>(kMediaKindTable[i].kind)) != i) {
      return false;
    }
  }
  return true;
}
static_assert(rowsInKindOrder(), "the rows of kMediaKindTable follow ORVANTA_MEDIA_KINDS");

// What a kind without a row stands for while a table short of a row fails to compile: nothing
// admitted, shown, proxied or found, so that the assertion above is the whole diagnostic, not
// each lookup of the missing kind after it. No build that compiles looks it up.
inline constexpr MediaKindRow kMissingMediaKindRow{.kind = MediaKind{},
                                                   .audioTrack = Admission::refused("no row"),
                                                   .visualTrack = Admission::refused("no row"),
                                                   .imageTrack = Admission::refused("no row"),
                                                   .content = Content::None,
                                                   .audioProxy = false,
                                                   .visualProxy = false,
                                                   .proxyMediaRange = ProxyMediaRange::Own,
                                                   .boundingBox = false,
                                                   .hitTest = HitTest::refused("no row"),
                                                   .guard = GuardCheck::Accept,
                                                   .source = SourceFound::Nothing,
                                                   .copyOnSource = SourceCopy::None,
                                                   .screenRecording = false};

// The row of `kind`.
constexpr MediaKindRow const& mediaKindRow(MediaKind kind) {
  auto const index = static_cast<std::size_t>(kind);
  return index < std::size(kMediaKindTable) ? kMediaKindTable[index] : kMissingMediaKindRow;
}

}  // namespace Orvanta::detail
