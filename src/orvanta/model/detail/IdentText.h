#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

namespace Orvanta::detail {

// The text " id=\"", the identifier in decimal, "\" ", to write with what follows it in one
// `XMLOptions::write`.
class IdentText {
 public:
  explicit IdentText(unsigned int ident) {
    char* end = std::to_chars(text_ + 5, text_ + sizeof(text_) - 2, ident).ptr;
    *end++ = '"';
    *end++ = ' ';
    size_ = static_cast<std::size_t>(end - text_);
  }
  // NOLINTNEXTLINE(google-explicit-constructor)
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[24] = " id=\"";
  std::size_t size_;
};

}  // namespace Orvanta::detail
