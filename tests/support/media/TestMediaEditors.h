#pragma once

#include <memory>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/editors/MediaEditor.h"
#include "orvanta/media/editors/RationalMediaEditor.h"

namespace Orvanta::testing {

// Whether a small test media kind is time-based or a still.
enum class TestMediaKind { TimeBased, Still };

// The double and exact editors of a small test media kind: the temporal editors for a
// time-based media, the static editors for a still. A still's editors add its start trims to
// the media's own running sums, in track units (`trimStartSum`) and in source time
// (`rationalTrimStartSum`).
struct TestMediaEditors {
  TestMediaEditors(TestMediaKind kind, Media const* media, OrvTime* trimStartSum,
                   RationalTime* rationalTrimStartSum);

  std::unique_ptr<MediaEditor> editor;
  std::unique_ptr<RationalMediaEditor> rationalEditor;
};

}  // namespace Orvanta::testing
