/*
 * Takes a track out of its mixer and puts it back on undo, for a track type T fixed at compile
 * time. When T is AbstractVisualTrack or AudioTrack the mixer follows from T; for plain Track the
 * kind is known only at run time, so the track is sent through a dispatcher, Remover on the way
 * out and Unremover on the way back. Both directions meet in removed_, which perform fills and
 * reverse reads for the track, its index and, for a generic track, its mixer.
 */
#include "orvanta/commands/RemoveTrackCmd.h"

#include <ostream>
#include <type_traits>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/ConstTrackDispatcher.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackDispatcher.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

namespace {

// Takes a track out through the handler, naming the mixer its kind lives in, and keeps what
// was removed. An image track is a visual track here: it lives in the visual mixer.
class Remover : public ConstTrackDispatcher {
 public:
  explicit Remover(CommandHandler& handler) : handler_(handler) {}

  // A generic track can live in a mixer other than the timeline's two, so none is named here; the
  // one it came from is read from the removal record on undo.
  void dispatchTrack(std::shared_ptr<GenericTrack const> track) override {
    removed = handler_.removeTrack(nullptr, std::move(track));
  }
  void dispatchTrack(std::shared_ptr<AudioTrack const> track) override {
    removed = handler_.removeTrack(handler_.audioMixer(), std::move(track));
  }
  void dispatchTrack(std::shared_ptr<ImageTrack const> track) override {
    removed = handler_.removeTrack(handler_.visualMixer(), std::move(track));
  }
  void dispatchTrack(std::shared_ptr<VisualTrack const> track) override {
    removed = handler_.removeTrack(handler_.visualMixer(), std::move(track));
  }

  // The dispatch methods return nothing, so the result is left here for perform to collect after
  // receiveDispatcher returns.
  RemoveTrackInfo removed;

 private:
  CommandHandler& handler_;
};

// Puts a removed track back at its recorded position: a generic track into the mixer it was
// taken from, the others into the timeline's mixer of their kind.
class Unremover : public TrackDispatcher {
 public:
  // Keeps references to both arguments, so it must not outlive the reverse call that makes it on
  // the stack.
  Unremover(CommandHandler& handler, RemoveTrackInfo const& removed)
      : handler_(handler), removed_(removed) {}

  // The only kind that reads the mixer from the record, because no handler call names a mixer for
  // generic tracks.
  void dispatchTrack(std::shared_ptr<GenericTrack> track) override {
    handler_.addTrack(removed_.mixer(), std::move(track), removed_.index());
  }
  void dispatchTrack(std::shared_ptr<AudioTrack> track) override {
    handler_.addTrack(handler_.audioMixer(), std::move(track), removed_.index());
  }
  void dispatchTrack(std::shared_ptr<ImageTrack> track) override {
    handler_.addTrack(handler_.visualMixer(), std::move(track), removed_.index());
  }
  void dispatchTrack(std::shared_ptr<VisualTrack> track) override {
    handler_.addTrack(handler_.visualMixer(), std::move(track), removed_.index());
  }

 private:
  CommandHandler& handler_;
  RemoveTrackInfo const& removed_;
};

}  // namespace

template <typename T>
RemoveTrackCmd<T>::RemoveTrackCmd(std::shared_ptr<T const> track) : track_(std::move(track)) {}

// Copies the track to remove but not the removal record, so a clone has nothing to reverse until
// its own perform has run.
template <typename T>
RemoveTrackCmd<T>::RemoveTrackCmd(RemoveTrackCmd const& other)
    : CommandBase<RemoveTrackCmd>(other), track_(other.track_) {}

template <typename T>
RemoveTrackCmd<T>::~RemoveTrackCmd() = default;

template <typename T>
void RemoveTrackCmd<T>::perform(CommandHandler& handler) {
  // Must come before the dispatch below, which dereferences track_.
  detail::requireTrack(track_.get());
  if constexpr (std::is_same_v<T, AbstractVisualTrack>) {
    removed_ = handler.removeTrack(handler.visualMixer(), track_);
  } else if constexpr (std::is_same_v<T, AudioTrack>) {
    removed_ = handler.removeTrack(handler.audioMixer(), track_);
  } else {
    // The static type Track does not tell the mixer, so the track calls back the overload of its
    // own kind. The record is moved into removed_ only after that, so a removal that throws leaves
    // the old record in place.
    Remover remover(handler);
    track_->receiveDispatcher(&remover);
    removed_ = std::move(remover.removed);
  }
}

template <typename T>
void RemoveTrackCmd<T>::reverse(CommandHandler& handler) {
  // Checks the recorded track, not track_: it is empty until a removal has been recorded, and then
  // there is nothing to put back.
  detail::requireTrack(removed_.track().get());
  if constexpr (std::is_same_v<T, AbstractVisualTrack>) {
    handler.addTrack(handler.visualMixer(), removed_.track(), removed_.index());
  } else if constexpr (std::is_same_v<T, AudioTrack>) {
    handler.addTrack(handler.audioMixer(), removed_.track(), removed_.index());
  } else {
    Unremover unremover(handler, removed_);
    // Goes through the track held by the record, since track_ points to const and Unremover needs
    // a track it may hand to addTrack.
    removed_.track()->receiveDispatcher(&unremover);
  }
}

template <typename T>
RemoveTrackCmd<T>* RemoveTrackCmd<T>::clone() const {
  return new RemoveTrackCmd(*this);
}

template <typename T>
void RemoveTrackCmd<T>::xmlAttributes(XMLOptions& options) const {
  // The cast to the Track base makes pointerText take the same pointer type for each T.
  options.outStream() << "track=\"" << Command::pointerText(static_cast<Track const*>(track_.get()))
                      << "\" removedTrack=\"" << Command::pointerText(removed_.track().get())
                      << "\" removedTrackIndex=\"" << removed_.index() << '"';
}

// The member templates are defined in this source file, so another T needs its own line here
// before it can link.
template class RemoveTrackCmd<Track>;
template class RemoveTrackCmd<AbstractVisualTrack>;
template class RemoveTrackCmd<AudioTrack>;

}  // namespace Orvanta
