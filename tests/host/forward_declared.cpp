/*
 * Hands each argument straight back as a reference or pointer, so callers can compare addresses to
 * see that it is the same object. No body reads a member or needs a size, so declared but
 * undefined types are enough.
 */
#include "forward_declared.h"

#include <memory>

namespace Orvanta::forward {

InternalProject& sameProject(InternalProject& project) {
  return project;
}

Track const* trackOf(Track const& track) {
  return &track;
}

std::shared_ptr<TextBox> const& sameBox(std::shared_ptr<TextBox> const& box) {
  // Refers to the caller's own shared pointer and adds no owner, so it must not outlive that
  // pointer.
  return box;
}

Range<OrvTime> const& sameRange(Range<OrvTime> const& range) {
  return range;
}

EffectableForwarding<Track, EffectableReads::kCountAndList> const* effectSideOf(
    EffectableForwarding<Track, EffectableReads::kCountAndList> const& track) {
  return &track;
}

LinkForwarding<Group, LinkRules::kQuiet>* linkSideOf(
    LinkForwarding<Group, LinkRules::kQuiet>& group) {
  return &group;
}

MoveCmd* moveOf(std::shared_ptr<MoveCmd> const& command) {
  return command.get();
}

TrimStartCmd const& sameTrimStart(TrimStartCmd const& command) {
  return command;
}

NewVisualTrackCmd const* newTrackOf(std::shared_ptr<NewVisualTrackCmd const> const& command) {
  return command.get();
}

FadeInFunc const& sameFadeIn(FadeInFunc const& function) {
  return function;
}

}  // namespace Orvanta::forward
