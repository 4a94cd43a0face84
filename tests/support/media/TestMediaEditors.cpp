/*
 * Picks the pair of editors that matches a media kind, so that the double and the exact editor
 * follow the same kind. Only the editors of a still take the trim sums; for a time-based media
 * both pointers go unused.
 */
#include "support/media/TestMediaEditors.h"

#include "orvanta/media/editors/RationalStaticEditor.h"
#include "orvanta/media/editors/RationalTemporalEditor.h"
#include "orvanta/media/editors/StaticEditor.h"
#include "orvanta/media/editors/TemporalEditor.h"

namespace Orvanta::testing {

TestMediaEditors::TestMediaEditors(TestMediaKind kind, Media const* media, OrvTime* trimStartSum,
                                   RationalTime* rationalTrimStartSum) {
  if (kind == TestMediaKind::Still) {
    editor = std::make_unique<StaticEditor>(media, trimStartSum);
    rationalEditor = std::make_unique<RationalStaticEditor>(media, rationalTrimStartSum);
  } else {
    editor = std::make_unique<TemporalEditor>(media);
    rationalEditor = std::make_unique<RationalTemporalEditor>(media);
  }
}

}  // namespace Orvanta::testing
