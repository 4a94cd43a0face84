#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The value of a caption: its text and where it is placed. A plain value record; the library
// stores and compares the position but never interprets it.
class ORVANTA_EXPORT CaptionData {
 public:
  // Where the caption is placed; any 32-bit value is kept as given.
  enum class Position : std::int32_t {};

  // Empty text, position 0.
  CaptionData() = default;
  CaptionData(std::string text, Position position) : text_(std::move(text)), position_(position) {}

  std::string const& text() const { return text_; }
  void setText(std::string const& text) { text_ = text; }
  int position() const { return static_cast<int>(position_); }
  void setPosition(int position) { position_ = static_cast<Position>(position); }

  // Equal texts (byte for byte) and equal positions.
  bool operator==(CaptionData const& other) const;

 private:
  std::string text_;
  Position position_{};
};

// Writes "{" length "," text "," position "}": the text's length in bytes, then the text
// unchanged, so a text holding commas and braces stays readable: {4,a,b},2}.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, CaptionData const& caption);

// Reads a separator, the length, a separator, exactly that many bytes of text taken raw, a
// separator, the position and a separator; the text is cut at its first NUL character. The
// text is read as it arrives, so a length larger than the input costs no more memory than
// the input itself: the read stops at the end of the stream with the stream failed. A field
// that could not be read is stored empty (text) or 0 (position).
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, CaptionData& caption);

}  // namespace Orvanta
