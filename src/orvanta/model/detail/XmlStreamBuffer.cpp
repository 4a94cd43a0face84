/*
 * Collects writes in a fixed array while at least one element is open and sends them to the target
 * in bulk. `depth_` decides the mode: opening the outermost element installs the array as the put
 * area, closing it empties and removes that area. `passed_` plus the bytes in the area gives a
 * running write count, by which a held-back text is recognized as still the last thing written.
 */
#include "orvanta/model/detail/XmlStreamBuffer.h"

#include <cstring>
#include <utility>

namespace Orvanta::detail {

XmlStreamBuffer::XmlStreamBuffer(std::streambuf* target) : target_(target) {}

XmlStreamBuffer::~XmlStreamBuffer() {
  pass();
}

void XmlStreamBuffer::openElement() {
  if (depth_++ == 0) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
}

bool XmlStreamBuffer::closeElement() {
  if (depth_ == 0 || --depth_ != 0) {
    return true;
  }
  bool const passed = pass();
  // Without a put area there is no room, so later non-empty writes reach `xsputn` or `overflow`
  // and go straight to the target.
  setp(nullptr, nullptr);
  heldBack_ = 0;
  return passed;
}

bool XmlStreamBuffer::holdBack(std::string_view text) {
  if (!put(text)) {
    heldBack_ = 0;
    return false;
  }
  heldBack_ = text.size();
  heldBackAt_ = written();
  return true;
}

bool XmlStreamBuffer::dropHeldBack() {
  if (!isHeld()) {
    heldBack_ = 0;
    return false;
  }
  pbump(-static_cast<int>(std::exchange(heldBack_, 0)));
  return true;
}

bool XmlStreamBuffer::isHeld() const {
  return heldBack_ != 0 && written() == heldBackAt_ &&
         static_cast<std::size_t>(pptr() - pbase()) >= heldBack_;
}

bool XmlStreamBuffer::pass() {
  auto const count = static_cast<std::streamsize>(pptr() - pbase());
  if (count == 0) {
    return true;
  }
  bool const passed = target_ != nullptr && target_->sputn(pbase(), count) == count;
  passed_ += static_cast<std::size_t>(count);
  setp(pbase(), epptr());
  return passed;
}

XmlStreamBuffer::int_type XmlStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  if (depth_ == 0) {
    if (target_ == nullptr) {
      return traits_type::eof();
    }
    ++passed_;
    return target_->sputc(traits_type::to_char_type(c));
  }
  if (!pass()) {
    return traits_type::eof();
  }
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize XmlStreamBuffer::xsputn(char_type const* text, std::streamsize count) {
  if (count <= 0) {
    return 0;
  }
  // A text that exactly fills the room is still copied; inside an element `pass` frees the whole
  // array, so anything shorter than it then fits.
  if (count > epptr() - pptr()) {
    if (!pass() || target_ == nullptr) {
      return 0;
    }
    // Outside elements, or too long to collect: straight on to the target.
    if (depth_ == 0 || count >= static_cast<std::streamsize>(buffer_.size())) {
      std::streamsize const done = target_->sputn(text, count);
      passed_ += static_cast<std::size_t>(done);
      return done;
    }
  }
  copy(pptr(), std::string_view(text, static_cast<std::size_t>(count)));
  pbump(static_cast<int>(count));
  return count;
}

int XmlStreamBuffer::sync() {
  // A text still held back stays in the buffer: a flush must not decide how its element ends.
  std::size_t const held = isHeld() ? heldBack_ : 0;
  char* const heldText = pptr() - held;
  std::streamsize const before = heldText - pbase();
  bool passed = true;
  if (before != 0) {
    passed = target_ != nullptr && target_->sputn(pbase(), before) == before;
    passed_ += static_cast<std::size_t>(before);
    // With 100 bytes before a held-back 2, `written()` stays 102: 100 are passed on and 2 move to
    // the front, so the text can still be dropped. The ranges may overlap, hence `memmove`.
    std::memmove(pbase(), heldText, held);
    setp(pbase(), epptr());
    pbump(static_cast<int>(held));
  }
  if (!passed || target_ == nullptr) {
    return -1;
  }
  return target_->pubsync();
}

}  // namespace Orvanta::detail
