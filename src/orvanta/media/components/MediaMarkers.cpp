/*
 * Keeps a media's ident, toc and quiz in slots that stay empty until somebody asks for them. The
 * accessors, const or not, go through the same making functions, so a read may create the object
 * it returns, bound to the project mutex the media has at that moment. Copying and XML writing
 * look into the toc and quiz slots without filling them, while listing the parameters fills both.
 * The template argument decides only whether the const toc and quiz reads hold the read lock.
 */
#include "orvanta/media/components/MediaMarkers.h"

#include <utility>

#include "orvanta/foundation/detail/PolicyFlags.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/detail/ReadLockIf.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/detail/DefaultParameterXml.h"

namespace Orvanta {

namespace {

// A step parameter of the markers, without keyframes, consulting no time scalar.
std::shared_ptr<LeftParameter<std::string>> markerParameter(
    std::weak_ptr<ThreadSafe const> const& projectMutex, char const* name) {
  return std::make_shared<LeftParameter<std::string>>(projectMutex, name, nullptr);
}

// A clone of `other`'s parameter into `copy` when `other`'s is made.
void copyMade(detail::MadeOnce<LeftParameter<std::string>> const& other,
              detail::MadeOnce<LeftParameter<std::string>>& copy) {
  // An unmade marker leaves the copy's slot empty too, and the copy then makes its own on first
  // request. A made one is cloned, not shared, so later keyframe edits on one media do not reach
  // the other.
  if (LeftParameter<std::string> const* const parameter = other.get()) {
    copy.set(sharedClone(*parameter));
  }
}

// Writes `parameter` with `extra` when it is made and has a keyframe.
void xmlOfMarker(LeftParameter<std::string> const* parameter, XMLOptions& options, int indentation,
                 char const* extra) {
  if (parameter != nullptr && parameter->numKeyFrames() > 0) {
    parameter->toXML(options, indentation, extra);
  }
}

}  // namespace

template <MediaMarkerReads kReads>
ORVANTA_EXPORT MediaMarkers<kReads>::MediaMarkers() : ident_(std::string()) {}

template <MediaMarkerReads kReads>
ORVANTA_EXPORT MediaMarkers<kReads>::MediaMarkers(MediaMarkers const& other)
    : Media(other), ident_(other.ident_) {
  copyMade(other.toc_, toc_);
  copyMade(other.quiz_, quiz_);
}

template <MediaMarkerReads kReads>
ORVANTA_EXPORT MediaMarkers<kReads>::~MediaMarkers() = default;

template <MediaMarkerReads kReads>
std::shared_ptr<Attribute<std::string> const> MediaMarkers<kReads>::identAttribute() const {
  return ident_.made(projectMutex());
}

template <MediaMarkerReads kReads>
std::shared_ptr<Attribute<std::string>> MediaMarkers<kReads>::identAttribute() {
  return ident_.made(projectMutex());
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string> const> MediaMarkers<kReads>::toc() const {
  // The lock lives until the function's end, and the returned pointer is copied before locals are
  // destroyed, so both the making and the copying happen under it.
  detail::ReadLockIf<detail::holds(kReads, MediaMarkerReads::kTocAndQuiz)> const lock(*this);
  return madeToc();
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string> const> MediaMarkers<kReads>::quiz() const {
  detail::ReadLockIf<detail::holds(kReads, MediaMarkerReads::kTocAndQuiz)> const lock(*this);
  return madeQuiz();
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string>> MediaMarkers<kReads>::toc() {
  return madeToc();
}

template <MediaMarkerReads kReads>
std::shared_ptr<Parameter<std::string>> MediaMarkers<kReads>::quiz() {
  return madeQuiz();
}

template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::addTocAndQuiz(ParameterVector* parameters) const {
  // Goes through the making functions, not the bare slots, so the list receives real parameters
  // and not null pointers. Listing therefore creates whichever of the two was missing.
  parameters->push_back(madeToc());
  parameters->push_back(madeQuiz());
}

template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::xmlOfTocAndQuiz(XMLOptions& options, int indentation) const {
  xmlOfMarker(toc_.get(), options, indentation, "name=\"toc\"");
  xmlOfMarker(quiz_.get(), options, indentation, "name=\"quiz\"");
}

template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::xmlOfEveryTocAndQuiz(XMLOptions& options, int indentation) const {
  // Both pairs deduce the same type because the two literals decay to `char const*`, which the
  // braced list needs. The slots are only looked at, so writing leaves an unmade marker unmade.
  for (auto const& [marker, extra] :
       {std::pair{toc_.get(), "name=\"toc\""}, std::pair{quiz_.get(), "name=\"quiz\""}}) {
    if (marker != nullptr) {
      marker->toXML(options, indentation, extra);
    } else {
      detail::DefaultParameterXml::emptyStepXML(options, indentation, extra);
    }
  }
}

template <MediaMarkerReads kReads>
void MediaMarkers<kReads>::xmlOfIdent(XMLOptions& options, int indentation) const {
  ident_.toXML(options, indentation, "name=\"ident\"");
}

template <MediaMarkerReads kReads>
std::shared_ptr<LeftParameter<std::string>> const& MediaMarkers<kReads>::madeToc() const {
  // The lambda runs only when the slot is empty, so the project mutex is read at making time and
  // not when the media is constructed.
  return toc_.made([this] { return markerParameter(projectMutex(), "toc"); });
}

template <MediaMarkerReads kReads>
std::shared_ptr<LeftParameter<std::string>> const& MediaMarkers<kReads>::madeQuiz() const {
  return quiz_.made([this] { return markerParameter(projectMutex(), "quiz"); });
}

// The member definitions live in this .cpp, so a new `kReads` value needs its own instantiation
// here and a matching `extern template` in the header, or its users fail to link.
template class MediaMarkers<MediaMarkerReads::kNone>;
template class MediaMarkers<MediaMarkerReads::kTocAndQuiz>;

}  // namespace Orvanta
