#pragma once

#include <cstdint>
#include <iosfwd>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// One recorded key action: the key's character code, where it is shown and the flags of the
// keyboard event. A plain value record; two keystrokes are equal when their characters are,
// whatever their positions and flags.
class ORVANTA_EXPORT KeystrokeData {
 public:
  // Where the keystroke is shown; any 32-bit value is kept as given.
  enum class Position : std::int32_t {};

  // Character 0, position 0, event flags 0.
  KeystrokeData() = default;
  // The event flags start at 0.
  KeystrokeData(int character, Position position) : character_(character), position_(position) {}

  int character() const { return character_; }
  void setCharacter(int character) { character_ = character; }
  int position() const { return static_cast<int>(position_); }
  void setPosition(int position) { position_ = static_cast<Position>(position); }
  std::int32_t eventFlags() const { return eventFlags_; }
  void setEventFlags(std::int32_t eventFlags) { eventFlags_ = eventFlags; }

  // Compares the characters only.
  bool operator==(KeystrokeData const& other) const { return character_ == other.character_; }

 private:
  std::int32_t character_ = 0;
  Position position_{};
  std::int32_t eventFlags_ = 0;
};

// Writes "{" character "," position "}", for example {65,1}.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, KeystrokeData const& keystroke);

// Reads a separator, an int stored as the character, a separator, an int stored as the event
// flags and a separator. The second number is the one the writer wrote as the position, yet it
// lands in the event flags and the position keeps its old value: {66,3} read into a keystroke
// at position 1 gives character 66, event flags 3, position 1. A number that could not be read
// is stored as 0 and the stream is left failed.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, KeystrokeData& keystroke);

}  // namespace Orvanta
