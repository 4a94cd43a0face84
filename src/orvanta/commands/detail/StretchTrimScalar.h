#pragma once

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;

namespace detail {

// The exact scalar that drags the end of `media` by `offset` by stretching it:
// s × (d − offset) ÷ d, with s the media's exact scalar and d its track duration (the rational
// operators, multiplication first). Refused before anything changes: `ValueException<OrvTime>`
// "invalid media stretch trim offset", carrying `offset`, when d − offset is no 64-bit time; a
// media of track duration 0 throws the zero-denominator error of `SafeRational`.
SafeRational stretchTrimScalar(Media const& media, OrvTime offset);

}  // namespace detail
}  // namespace Orvanta
