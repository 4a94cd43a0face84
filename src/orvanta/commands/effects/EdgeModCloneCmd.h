#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class EdgeModCommandHandler;
class Media;
template <typename T>
class Parameter;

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
// A step that fails puts back what it changed of the media before the failure passes on (when
// that fails too, `OrvantaFatalException` "Error occurred restoring command state after exception
// thrown during project execution" is thrown instead). An undo needs no memory: what it moves
// back, and the room for what it would take off again, were made when the edges came off. A
// command without a media refuses to run, before any change: `OrvantaException` "attempting to
// use a null media"; a redo without a copy likewise.
//
// `clone()` gives no command (an empty pointer): this one cannot be cloned. Written as
// `<EdgeModCloneCmd id="1"  />`.
class ORVANTA_EXPORT EdgeModCloneCmd : public CommandBase<EdgeModCloneCmd, Command> {
 public:
  static constexpr char kXmlName[] = "EdgeModCloneCmd";

  explicit EdgeModCloneCmd(std::shared_ptr<Media const> media);

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  // The copy the latest `execute` made; empty before the first.
  std::shared_ptr<Media> mediaClone() const { return mediaClone_; }

  // None: an empty pointer.
  [[nodiscard]] EdgeModCloneCmd* clone() const override;

 private:
  using Groups = std::vector<std::string>;

  // One group's right edge of the media, listed with room for everything a step and its undo
  // move, before the first change: so that an undo (and the putting back of a step that
  // failed) needs no memory.
  struct EdgeChange {
    std::string group;
    // The length the media's edge gives back, and the one an undo found (put back when it
    // fails).
    SafeRational length;
    SafeRational lengthBefore;
    // The modifications taken off, newest taken last, with room for all of them.
    std::vector<EdgeModification> modifications;
    // The parameters of the edge's modifications, in the edge's order.
    std::vector<std::shared_ptr<Parameter<double> const>> parameters;
  };
  using EdgeChanges = std::vector<EdgeChange>;

  // Prepares `copy` as described above, then takes the media's right edges off through
  // `handler` and keeps what came off. The lengths an undo gives back are those read now, or,
  // with `keepLengths` (a redo), those the first execute kept.
  void divideEdges(EdgeModCommandHandler& handler, Media& copy,
                   bool keepLengths) ORVANTA_UNDER_WRITE_LOCK;
  // The entry of `group` in `changes`, or null.
  static EdgeChange const* findGroup(EdgeChanges const& changes, std::string const& group);
  // The copy's edges made as described above.
  void prepareClone(Media& copy, Groups const& groups) const;
  // Each group's right edge of the media, in the order of `groups`, nothing taken off yet.
  EdgeChanges listRightEdges(Groups const& groups) const;
  // The media's right edges taken off through `handler` into `changes`, or, when that fails,
  // left as they were.
  void stripRightEdges(EdgeModCommandHandler& handler,
                       EdgeChanges& changes) const ORVANTA_UNDER_WRITE_LOCK;
  // Sets the media's right length of each group of `changes` to `length` of its entry, then
  // does `step` on each group; when any of it fails, `undoStep` undoes the groups stepped (the
  // one that failed midway too), from the last, and the lengths set go back to `lengthBack` of
  // their entry, before the failure passes on. Allocates nothing beyond what the steps do.
  using Step = void (EdgeModCloneCmd::*)(EdgeModCommandHandler&, EdgeChange&) const;
  using LengthOf = SafeRational (*)(EdgeChange const&);
  void changeRightEdges(EdgeModCommandHandler& handler, EdgeChanges& changes, LengthOf length,
                        Step step, Step undoStep,
                        LengthOf lengthBack) const ORVANTA_UNDER_WRITE_LOCK;
  // Takes off the modifications of `change` still on the media, from the last; puts back
  // those taken off, from the newest taken off.
  void takeOff(EdgeModCommandHandler& handler, EdgeChange& change) const ORVANTA_UNDER_WRITE_LOCK;
  void putBack(EdgeModCommandHandler& handler, EdgeChange& change) const ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<Media const> media_;
  std::shared_ptr<Media> mediaClone_;
  // The right edges taken off the media: the lengths as the first execute kept them, the
  // modifications as the latest execute or redo took them off.
  EdgeChanges strippedRight_;
};

}  // namespace Orvanta
