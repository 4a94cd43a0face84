#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/MediaMarkerReads.h"
#include "orvanta/media/components/detail/LazyAttribute.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/detail/MadeOnce.h"

namespace Orvanta {

class XMLOptions;

// What a media that stores its own markers holds beside its timing, written once: its ident
// attribute (empty text), and its table-of-contents and quiz step parameters "toc" and "quiz"
// (without keyframes, consulting no time scalar). The reads lock as `kReads` says; the parameters
// and the attribute are handed out as they are, shared, and may outlive the media in other hands. A
// copy has clones of the three, with their keyframes, on the same project (the media's binding,
// which `Media` holds).
//
// Each of the three is made when somebody first asks for it, once, also when several threads ask
// at once, and is the same object every time after; until then the media holds nothing for it.
// An unmade toc or quiz has no keyframe, and an unmade ident writes its XML as the made one
// would. A copy copies only the made ones.
//
// A media kind derives from it beside its timing implementation (`Media` is a virtual base of
// both):
//
//   class MixerEffect : public MediaImpl, public MediaMarkers<MediaMarkerReads::kTocAndQuiz>
//
// A media that answers these from another media (a unified media, from its visual half) does
// not. The member definitions are in MediaMarkers.cpp, which instantiates the two rules above.
template <MediaMarkerReads kReads>
class ORVANTA_EXPORT MediaMarkers : public virtual Media {
 public:
  MediaMarkers& operator=(MediaMarkers const&) = delete;
  ~MediaMarkers() override;

  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;
  // Read-locked when `kReads` holds `kTocAndQuiz`.
  std::shared_ptr<Parameter<std::string> const> toc() const override;
  std::shared_ptr<Parameter<std::string> const> quiz() const override;
  std::shared_ptr<Parameter<std::string>> toc() override;
  std::shared_ptr<Parameter<std::string>> quiz() override;

 protected:
  // None of the three made yet: each is made on the media's project (the binding `Media`
  // holds) when first asked for.
  MediaMarkers();
  // Clones of the other's ident, toc and quiz, on its project.
  MediaMarkers(MediaMarkers const& other);

  // Appends the toc and then the quiz to `parameters` (made if they were not).
  void addTocAndQuiz(ParameterVector* parameters) const;
  // Writes the toc and then the quiz, each with its name as extra text (name="toc",
  // name="quiz"), only when it has a keyframe (never when it is not made).
  void xmlOfTocAndQuiz(XMLOptions& options, int indentation) const;
  // Writes the toc and then the quiz as `xmlOfTocAndQuiz` does, and also each that is not made
  // or has no keyframe, as its empty element: the media's markers written always, without
  // making them.
  void xmlOfEveryTocAndQuiz(XMLOptions& options, int indentation) const;
  // Writes the ident with name="ident".
  void xmlOfIdent(XMLOptions& options, int indentation) const;

 private:
  // The toc and the quiz, made when first asked for.
  std::shared_ptr<LeftParameter<std::string>> const& madeToc() const;
  std::shared_ptr<LeftParameter<std::string>> const& madeQuiz() const;

  detail::LazyAttribute<std::string> ident_;
  detail::MadeOnce<LeftParameter<std::string>> toc_;
  detail::MadeOnce<LeftParameter<std::string>> quiz_;
};

extern template class ORVANTA_EXPORT MediaMarkers<MediaMarkerReads::kNone>;
extern template class ORVANTA_EXPORT MediaMarkers<MediaMarkerReads::kTocAndQuiz>;

}  // namespace Orvanta
