#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/EdgeModification.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class EdgeModCommandHandler;
class Media;

// Makes a copy of a media for a cut and divides the media's edge modifications between the
// two: the media keeps its left edges and gives up its right edges, the copy gets the right
// edges and no left edge. Made by `create(media)`; `mediaClone()` is the copy, the second piece
// of the cut. The media is changed through the project's edge-modification handler; the copy,
// which is no part of the project yet, directly.
//
// `execute`, for every group of the media (`edgeModGroupNames`): keeps the media's right length
// as it applies; makes the copy (`sharedClone`; what the copy holds of the edges is what the
// media's kind copies); gives the copy left length 0 and the kept right length in every group,
// then takes every left modification off it; then sets the media's right lengths to 0 and
// takes its right modifications off. Undo gives the media back the kept right lengths and the
// very right modifications it took off, each on the parameter it had (a parameter found again
// by name could be another of the same name, which a later undo would then not find); the copy
// is left as it is. Redo prepares the same copy and strips the media again, without a new copy
// and without reading the lengths again.
//
// A step that fails puts back what it changed of the media before the failure passes on. A
// command without a media refuses to run, before any change: `OrvantaException` "attempting to
// use a null media"; a redo without a copy likewise.
//
// `clone()` gives no command (an empty pointer): this one cannot be cloned. Written as
// `<EdgeModCloneCmd id="1"  />`.
class ORVANTA_EXPORT EdgeModCloneCmd : public CommandBase<EdgeModCloneCmd, Command> {
 public:
  static constexpr char kXmlName[] = "EdgeModCloneCmd";

  explicit EdgeModCloneCmd(std::shared_ptr<Media const> media);
  ~EdgeModCloneCmd() override;

  bool execute(CommandHandler* handler) override;
  bool unexecute(CommandHandler* handler) override;
  bool reexecute(CommandHandler* handler) override;

  // The copy the latest `execute` made; empty before the first.
  std::shared_ptr<Media> mediaClone() const { return mediaClone_; }

  // None: an empty pointer.
  [[nodiscard]] EdgeModCloneCmd* clone() const override;

 private:
  using Groups = std::vector<std::string>;

  // One group's right edge of the media: its length and modifications, as a step lists them
  // before its first change.
  struct EdgeChange {
    std::string group;
    SafeRational length;
    std::vector<EdgeModification> modifications;
  };
  using EdgeChanges = std::vector<EdgeChange>;

  // The entry of `group` in `changes`, or null.
  static EdgeChange const* findGroup(EdgeChanges const& changes, std::string const& group);
  // The copy's edges made as described above.
  void prepareClone(Media& copy, Groups const& groups) const;
  // The media's right edges taken off through `handler`, or, when that fails, left as they
  // were. Answers each group's right edge as it was, in the order of `groups`.
  EdgeChanges stripRightEdges(EdgeModCommandHandler& handler, Groups const& groups) const;

  std::shared_ptr<Media const> media_;
  std::shared_ptr<Media> mediaClone_;
  // The right edges taken off the media: the lengths as the first execute kept them, the
  // modifications as the latest execute or redo took them off.
  EdgeChanges strippedRight_;
};

}  // namespace Orvanta
