#include "orvanta/foundation/CaptionData.h"

#include <algorithm>
#include <cstddef>
#include <istream>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

namespace {

// The most text read in one step: the string grows with the input actually received, never
// ahead of it by more than this.
constexpr std::size_t kReadChunk = 64 * 1024;

// Reads exactly `length` bytes without skipping white space; empty when the stream ends first.
std::string readRaw(std::istream& in, std::size_t length) {
  std::string text;
  while (in && text.size() < length) {
    std::size_t const offset = text.size();
    std::size_t const chunk = std::min(kReadChunk, length - offset);
    text.resize(offset + chunk);
    in.read(text.data() + offset, static_cast<std::streamsize>(chunk));
    text.resize(offset + static_cast<std::size_t>(in.gcount()));
  }
  if (text.size() < length) {
    return {};
  }
  return text;
}

}  // namespace

bool CaptionData::operator==(CaptionData const& other) const {
  return text_ == other.text_ && position_ == other.position_;
}

std::ostream& operator<<(std::ostream& out, CaptionData const& caption) {
  out << '{' << caption.text().size() << ',';
  out.write(caption.text().data(), static_cast<std::streamsize>(caption.text().size()));
  return out << ',' << caption.position() << '}';
}

std::istream& operator>>(std::istream& in, CaptionData& caption) {
  detail::skipSeparator(in);
  auto const length = detail::readOrZero<std::size_t>(in);
  detail::skipSeparator(in);
  std::string text = readRaw(in, length);
  detail::skipSeparator(in);
  auto const position = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  if (auto const nul = text.find('\0'); nul != std::string::npos) {
    text.resize(nul);
  }
  caption = CaptionData(std::move(text), static_cast<CaptionData::Position>(position));
  return in;
}

}  // namespace Orvanta
