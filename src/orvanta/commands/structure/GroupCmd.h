#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Group;
class Media;
class Mixer;

// Turns media that lie on tracks of one mixer into one `Group`: each media leaves its track for
// a track of the new group, keeping its distance from the earliest start among them, and the
// group goes onto the mixer over the span from that earliest start to the latest end. Made by
// `create(mixer)`; the host adds the media (`addMedia`), hands the command to the project and
// may then ask for the group.
//
// `execute` surveys the media in the order added (each one's track, that track's position in
// the mixer, the span), makes the group bound to the first media's project, sorts the media by
// the position of their tracks, and for each takes it off the timeline (`RemoveMediaCmd`, which
// takes the media linked to it along) and adds it to the group track made for its track
// (`AddMediaCmd`); the group has one generic track per track that held media, in the order of
// those tracks in the mixer. Those tracks go straight into the group's own mixer: the group is
// not on the timeline yet. The group then goes onto the uppermost of those tracks at the
// earliest start when nothing else lies there over the group's span; otherwise onto the first
// track below it that is free over the span, or onto a new track appended to the mixer
// (`NewTrackCmd`) when none is. Every step runs through the command's own history: undo puts
// each media back on its track at its start and takes the group off (an appended track goes
// too), redo repeats the same steps with the same group. An empty list changes nothing.
//
// A media linked to a media outside the list takes that media off the timeline with it; that
// media is not grouped, and comes back only when the grouping is undone. A media on a track of
// another mixer counts as lying above every track of this one: the group goes onto that track,
// whose kind may refuse it.
//
// Refusals:
//   - `addMedia` of an empty media: `OrvantaException` "attempting to use a null media"; of a
//     media already added: `std::runtime_error` "adding the same media twice". The list stays;
//   - `execute` with media and an empty mixer: `OrvantaException` "attempting to use a null
//     mixer", before any change; with media spanning more than a 64-bit time:
//     `ValueException<OrvTime>` "grouped media span is out of range" carrying the earliest
//     start;
//   - the refusals of the steps: a media on no track ("attempting to remove a media with a null
//     track"), two media of the list linked to each other ("attempting to remove with null
//     parent"), a mixer whose tracks do not take groups (`TypeException`). Every step run before
//     is undone first; the group made stays the command's `group()`, on no track.
//
// Written as `<GroupCmd id="1"  />`: neither the media nor the steps are written.
class ORVANTA_EXPORT GroupCmd : public CommandBase<GroupCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "GroupCmd";

  explicit GroupCmd(std::shared_ptr<Mixer const> mixer);

  // Appends `media` (see the refusals above). Media added after the first `execute` take no
  // part in a redo.
  void addMedia(std::shared_ptr<Media const> media);

  // The media added, in the order added until the first `execute`, then sorted by the
  // position of their tracks in the mixer.
  std::vector<std::shared_ptr<Media const>> const& media() const { return media_; }
  std::shared_ptr<Mixer const> mixer() const { return mixer_; }
  // The group the latest `execute` made, whether the grouping is done or undone now; empty
  // before the first `execute` and after one with no media.
  std::shared_ptr<Group const> group() const { return group_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  // A fresh copy (no name, a history of its own) but of the mixer alone: unlike a fresh copy,
  // no media and no group.
  GroupCmd(GroupCmd const& other);

  std::vector<std::shared_ptr<Media const>> media_;
  // The media of `media_`, by address: a media added twice is found in constant time.
  std::unordered_set<Media const*> added_;
  std::shared_ptr<Mixer const> mixer_;
  std::shared_ptr<Group> group_;
};

}  // namespace Orvanta
