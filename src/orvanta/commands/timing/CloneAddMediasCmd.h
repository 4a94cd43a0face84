#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;
class Track;

// Copies media onto destination tracks as new, independent media, keeping their relative
// placement, with the earliest copy starting at the command's time. Made by `create(time)`;
// the host then maps each media to its destination track (`addMapping`), may register clone
// editors that adjust each copy before it is placed, and hands the command to the project.
//
// `execute` finds the mapped media that starts earliest, then for each track in mapping order
// and each of its media in mapping order: copies the media (a `CloneCmd<Media>`), lets each
// clone editor edit the copy in the order they were added, enters the copy in the clone map
// under the media (replacing an earlier entry, so a media mapped to two tracks keeps the copy
// of the later track), and adds it to the track at time + (its start - the earliest start) with
// an `AddMediaCmd`; each step runs through the command's own history. Undo takes the copies off
// their tracks, redo puts the very same copies back; the clone editors are not called again.
//
// Mapping order is the order of the pointers (the address order of the tracks, and of the
// media within a track), not the tracks' order in their mixer nor time order.
//
// Refusals:
//   - `addMapping` of an empty track or media: `OrvantaException` "attempting to use a null
//     track" / "attempting to use a null media"; of a media whose track range overlaps (by a
//     positive duration) a media already mapped to the same track: `CollisionException`
//     "Collision exception." holding the new media as the colliding one, the mapped media and
//     its track start. Nothing is mapped then. Media that only touch are accepted, and the
//     media already on the track are not looked at until the copies are added;
//   - `execute`: a placement outside the 64-bit range, `ValueException<OrvTime>` "clone
//     placement is out of range" carrying the media's start; whatever a clone editor throws;
//     the refusals of adding a copy (a collision with a media on the track, the track's
//     admission, the project's guard). Every step run before is undone first; the clone-map
//     entries made stay.
//
// Written as `<CloneAddMediasCmd id="1"  />`: neither the mappings nor the steps are written.
class ORVANTA_EXPORT CloneAddMediasCmd : public CommandBase<CloneAddMediasCmd, MultiCommand> {
 public:
  class CloneEditor;

  // The media mapped to one track, ordered by address.
  using MediaSet = std::set<std::shared_ptr<Media const>>;
  using Mappings = std::map<std::shared_ptr<Track const>, MediaSet>;
  // Each mapped media with its copy.
  using CloneMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;
  using MediaList = std::vector<std::shared_ptr<Media>>;

  static constexpr char kXmlName[] = "CloneAddMediasCmd";

  explicit CloneAddMediasCmd(OrvTime time);

  // Maps `media` to `track` (once: mapping it again to the same track changes nothing); see
  // the refusals above.
  virtual void addMapping(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media);
  // Appends `editor`; one added twice is called twice per copy. An empty one is refused with
  // `OrvantaException` "attempting to use a null clone editor".
  void addCloneEditor(std::shared_ptr<CloneEditor> editor);

  OrvTime time() const { return time_; }
  Mappings const& mappings() const { return mappings_; }
  // The first track, in mapping order, to which this very media is mapped; empty when none.
  std::shared_ptr<Track const> mappedTrack(std::shared_ptr<Media const> const& media) const;
  // The copy of each entry of the clone map, in its order; empty before the first `execute`.
  std::shared_ptr<MediaList> clones() const;
  CloneMap const& cloneMap() const { return cloneMap_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

  // The copying and placing described above, for the kinds that add steps before or after it.
  void cloneAndAdd() ORVANTA_UNDER_WRITE_LOCK;

  // A whole copy (the same name, time, mappings and clone-map entries: the same media and
  // copies) except for the host's part and the steps: no clone editors, and a history of its
  // own where a whole copy would share it, so that undoing the copy changes nothing. The kinds'
  // copies are this one.
  CloneAddMediasCmd(CloneAddMediasCmd const& other);

 private:
  friend Copier;

  Mappings mappings_;
  CloneMap cloneMap_;
  OrvTime time_;
  std::vector<std::shared_ptr<CloneEditor>> cloneEditors_;
};

// What a host implements to adjust each copy a clone composite makes, right after it is made
// and before it is placed on its track. A failure it throws fails the composite, which undoes
// what it did.
class ORVANTA_EXPORT CloneAddMediasCmd::CloneEditor {
 public:
  virtual ~CloneEditor();

  virtual void editClone(std::shared_ptr<Media> clone) = 0;
};

}  // namespace Orvanta
