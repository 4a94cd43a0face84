#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaDispatcher.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta {

// A media dispatcher written once over the kinds list: `Dispatcher` is `MediaDispatcher` or
// `ConstMediaDispatcher`, and every operation hands its typed media to one member template of
// `Derived`, `visit`, which reads the kind from the class (`detail::kMediaKindOf<Kind>`):
//
//   class Finder : public MediaVisitor<Finder, ConstMediaDispatcher> {
//     friend MediaVisitor;
//     template <typename Kind>
//     void visit(std::shared_ptr<Kind const> media);
//   };
//
// `Derived` may add operations after the kinds', as any dispatcher may.
template <typename Derived, typename Dispatcher>
class ORVANTA_EXPORT MediaVisitor : public Dispatcher {
  static_assert(std::is_same_v<Dispatcher, MediaDispatcher> ||
                std::is_same_v<Dispatcher, ConstMediaDispatcher>);

  // A kind as the dispatcher hands it: const for `ConstMediaDispatcher`.
  template <typename Kind>
  using Dispatched =
      std::conditional_t<std::is_same_v<Dispatcher, ConstMediaDispatcher>, Kind const, Kind>;

 public:
#define ORVANTA_VISIT_MEDIA_KIND(Kind)                                   \
  void dispatchMedia(std::shared_ptr<Dispatched<Kind>> media) override { \
    static_cast<Derived*>(this)->template visit<Kind>(std::move(media)); \
  }
  ORVANTA_MEDIA_KINDS(ORVANTA_VISIT_MEDIA_KIND)
#undef ORVANTA_VISIT_MEDIA_KIND
};

namespace detail {

// The visitor of `visitMedia`: hands every kind to `visit`.
template <typename Visit>
class MediaVisit : public MediaVisitor<MediaVisit<Visit>, ConstMediaDispatcher> {
 public:
  explicit MediaVisit(Visit& visit) : visit_(visit) {}

  template <typename Kind>
  void visit(std::shared_ptr<Kind const> media) {
    visit_(std::move(media));
  }

 private:
  Visit& visit_;
};

}  // namespace detail

// Calls `visit` with `media` as a shared pointer to its const concrete kind, the kind's
// operation of its const `receiveDispatcher` (nothing for a media of no kind); whatever `visit`
// throws passes through. `visit` takes each kind, as a generic lambda does:
//
//   visitMedia(media, [&]<typename Kind>(std::shared_ptr<Kind const> typed) { ... });
//
// Throws `std::bad_weak_ptr` when no shared pointer owns the media.
template <typename Visit>
void visitMedia(Media const& media, Visit&& visit) {
  detail::MediaVisit<std::remove_reference_t<Visit>> visitor(visit);
  media.receiveDispatcher(&visitor);
}

}  // namespace Orvanta
