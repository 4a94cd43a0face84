/*
 * Holds what the double editors share: the link to their media and a stretch that rescales the
 * track duration by the ratio of new to current speed.
 */
#include "orvanta/media/editors/MediaEditor.h"

#include <cmath>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

MediaEditor::MediaEditor(Media const* media) : media_(media) {}

MediaEditor::~MediaEditor() = default;

double MediaEditor::stretch(double scalar, Range<OrvTime>* track, Range<double>* /*mediaRange*/,
                            double* currentScalar) {
  double const found = media().findScalar(scalar);
  double const exact = static_cast<double>(track->duration) / *currentScalar * found;
  // Duration 75 at current scalar 2 with 1 found gives 37.5, hence 38; 37.4 would give 37.
  double const rounded = std::fmod(exact, 1.0) >= 0.5 ? std::ceil(exact) : std::floor(exact);
  // Every double from 2^63 up is beyond the 64-bit time; NaN fails the first test.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // Tested before the cast, which is undefined for a double outside the integer's range.
  if (!(rounded > 0.0) || rounded >= kTwoTo63) {
    throw ValueException<double>("invalid duration after media stretch (<=0)", scalar);
  }
  track->duration = static_cast<OrvTime>(rounded);
  *currentScalar = scalar == 1.0 ? 1.0 : found;
  return *currentScalar;
}

}  // namespace Orvanta
