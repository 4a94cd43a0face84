#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/MediaDispatcher.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta::testing {

// Hands a dispatcher an empty pointer of one concrete media kind, so that the kind alone
// decides what the dispatcher does; for the kinds no media class stands for yet.
using KindDispatch = std::function<void(MediaDispatcher&)>;

// Every concrete media kind by name, in the order of the dispatchers' operations (`UnifiedMedia`
// first, `AMFile` last), with its dispatch.
//
//   for (auto const& [kind, dispatch] : everyMediaKind()) { dispatch(adder); ... }
inline std::vector<std::pair<std::string, KindDispatch>> everyMediaKind() {
  return {
#define ORVANTA_KIND_DISPATCH(Kind) \
  {#Kind, [](MediaDispatcher& dispatcher) { dispatcher.dispatchMedia(std::shared_ptr<Kind>()); }},
      ORVANTA_MEDIA_KINDS(ORVANTA_KIND_DISPATCH)
#undef ORVANTA_KIND_DISPATCH
  };
}

// The twin over const dispatchers: hands one an empty pointer of one const media kind.
using ConstKindDispatch = std::function<void(ConstMediaDispatcher&)>;

// Every concrete media kind by name with its const dispatch, in the same order.
inline std::vector<std::pair<std::string, ConstKindDispatch>> everyConstMediaKind() {
  return {
#define ORVANTA_CONST_KIND_DISPATCH(Kind)                     \
  {#Kind, [](ConstMediaDispatcher& dispatcher) {              \
     dispatcher.dispatchMedia(std::shared_ptr<Kind const>()); \
   }},
      ORVANTA_MEDIA_KINDS(ORVANTA_CONST_KIND_DISPATCH)
#undef ORVANTA_CONST_KIND_DISPATCH
  };
}

}  // namespace Orvanta::testing
