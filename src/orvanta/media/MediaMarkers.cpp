/*
 * Gives a media its ident attribute and its toc and quiz parameters, with the accessors and XML
 * writers for them. The template argument decides at compile time whether the const toc and quiz
 * getters take a read lock; the non-const ones take none. Derived media call the add and XML
 * helpers to merge these members into their own output.
 */
#include "orvanta/media/MediaMarkers.h"

#include "orvanta/model/MTVector.h"
#include "orvanta/model/detail/ReadLockIf.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

template <MediaMarkerReads kReads>
ORVANTA_EXPORT MediaMarkers<kReads>::MediaMarkers(
    std::weak_ptr<ThreadSafe const> const& projectMutex)
    : ident_(std::make_shared<Attribute<std::string>>(std::string(), projectMutex)),
      toc_(std::make_shared<LeftParameter<std::string>>(projectMutex, "toc", nullptr)),
      quiz_(std::make_shared<LeftParameter<std::string>>(projectMutex, "quiz", nullptr)) {}

// The three members are cloned rather than shared, so an edit to the copy's markers does not reach
// the source.
template <MediaMarkerReads kReads>
ORVANTA_EXPORT MediaMarkers<kReads>::MediaMarkers(MediaMarkers const& other)
    : Media(other),
      ident_(other.ident_->clone()),
      toc_(sharedClone(*other.toc_)),
      quiz_(sharedClone(*other.quiz_)) {}

template <MediaMarkerReads kReads>
ORVANTA_EXPORT MediaMarkers<kReads>::~MediaMarkers() = default;

template <MediaMarkerReads kReads>
std::shared_ptr<Attribute<std::string> const> MediaMarkers<kReads>::identAttribute() const {
  return ident_;
}

template <MediaMarkerReads kReads>
std::shared_ptr<Attribute<std::string>> MediaMarkers<kReads>::identAttribute() {
  return ident_;
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string> const> MediaMarkers<kReads>::toc() const {
  // The lock ends with the call: it covers the copying of the pointer, not what the caller later
  // reads through it.
  detail::ReadLockIf<kReads.tocAndQuiz> const lock(*this);
  return toc_;
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string> const> MediaMarkers<kReads>::quiz() const {
  detail::ReadLockIf<kReads.tocAndQuiz> const lock(*this);
  return quiz_;
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string>> MediaMarkers<kReads>::toc() {
  return toc_;
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string>> MediaMarkers<kReads>::quiz() {
  return quiz_;
}

// Appends the parameters themselves, not clones, with toc before quiz; what the vector already
// holds stays in front.
template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::addTocAndQuiz(ParameterVector* parameters) const {
  parameters->push_back(toc_);
  parameters->push_back(quiz_);
}

template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::xmlOfTocAndQuiz(XMLOptions& options, int indentation) const {
  // A parameter without key frames leaves no element in the XML, whereas xmlOfIdent writes ident
  // unconditionally.
  if (toc_->numKeyFrames() > 0) {
    toc_->toXML(options, indentation, "name=\"toc\"");
  }
  if (quiz_->numKeyFrames() > 0) {
    quiz_->toXML(options, indentation, "name=\"quiz\"");
  }
}

template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::xmlOfIdent(XMLOptions& options, int indentation) const {
  ident_->toXML(options, indentation, "name=\"ident\"");
}

// The member definitions are in this source file, so another value of kReads needs its own
// instantiation here to link.
template class MediaMarkers<MediaMarkerReads::kNone>;
template class MediaMarkers<MediaMarkerReads::kTocAndQuiz>;

}  // namespace Orvanta
