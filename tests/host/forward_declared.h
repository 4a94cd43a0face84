#pragma once

// A host's header that only names the library's types, through the forward-declaration header
// alone: functions that take and hand back references, pointers and shared pointers to them,
// a sample of classes, class templates with their policies, and aliases. forward_declared.cpp
// defines them without any other header of the library; forward_declarations_test.cpp calls
// them with the real objects, so the program links only if each declaration names the very
// type the library defines.
#include <memory>

#include "orvanta/OrvantaFwd.h"

namespace Orvanta::forward {

InternalProject& sameProject(InternalProject& project);
Track const* trackOf(Track const& track);
std::shared_ptr<TextBox> const& sameBox(std::shared_ptr<TextBox> const& box);
Range<OrvTime> const& sameRange(Range<OrvTime> const& range);
EffectableForwarding<Track, EffectableReads::kCountAndList> const* effectSideOf(
    EffectableForwarding<Track, EffectableReads::kCountAndList> const& track);
LinkForwarding<Group, LinkRules::kQuiet>* linkSideOf(
    LinkForwarding<Group, LinkRules::kQuiet>& group);
MoveCmd* moveOf(std::shared_ptr<MoveCmd> const& command);
TrimStartCmd const& sameTrimStart(TrimStartCmd const& command);
NewVisualTrackCmd const* newTrackOf(std::shared_ptr<NewVisualTrackCmd const> const& command);
FadeInFunc const& sameFadeIn(FadeInFunc const& function);

}  // namespace Orvanta::forward
