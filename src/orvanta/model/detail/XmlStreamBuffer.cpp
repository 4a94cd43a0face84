#include "orvanta/model/detail/XmlStreamBuffer.h"

namespace Orvanta::detail {

XmlStreamBuffer::XmlStreamBuffer(std::streambuf* target) : target_(target) {}

void XmlStreamBuffer::holdBack(std::string_view text) {
  heldBack_ = text;
}

bool XmlStreamBuffer::dropHeldBack() {
  bool const wasHeld = !heldBack_.empty();
  heldBack_ = {};
  return wasHeld;
}

void XmlStreamBuffer::releaseHeldBack() {
  release();
}

bool XmlStreamBuffer::releaseNow() {
  std::string_view const text = heldBack_;
  heldBack_ = {};
  return target_ != nullptr &&
         target_->sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
             static_cast<std::streamsize>(text.size());
}

XmlStreamBuffer::int_type XmlStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  if (!release()) {
    return traits_type::eof();
  }
  return target_->sputc(traits_type::to_char_type(c));
}

std::streamsize XmlStreamBuffer::xsputn(char_type const* text, std::streamsize count) {
  if (count <= 0) {
    return 0;
  }
  if (!release()) {
    return 0;
  }
  return target_->sputn(text, count);
}

int XmlStreamBuffer::sync() {
  return target_ != nullptr ? target_->pubsync() : -1;
}

}  // namespace Orvanta::detail
