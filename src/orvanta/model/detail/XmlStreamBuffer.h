#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <ios>
#include <streambuf>
#include <string_view>

#include "orvanta/foundation/Export.h"

namespace Orvanta::detail {

// The stream buffer of one XML writing run, in front of the target's buffer.
//
// Outside elements every write goes straight on to the target. While an element is open
// (`openElement` .. `closeElement`, nested) writes collect in a buffer of its own, which goes
// on to the target when it fills, when the stream is flushed and when the outermost element
// closes: an element costs the target a few large writes instead of one per insertion.
//
// Inside an element a short text can be held back: the XML writer holds back the ">" and line
// feed that open an element's body, so that an element whose body writes nothing can be closed
// with "/>" without seeking (the target need not report or restore positions).
//
// Exported although internal: `XMLOptions::write`, inline in the host's code, writes through
// `put`, which may call `xsputn`.
class ORVANTA_EXPORT XmlStreamBuffer final : public std::streambuf {
 public:
  // `target` may be null; every write then fails.
  explicit XmlStreamBuffer(std::streambuf* target);
  // Passes on what is still collected; a failure then is not reported.
  ~XmlStreamBuffer() override;

  XmlStreamBuffer(XmlStreamBuffer const&) = delete;
  XmlStreamBuffer& operator=(XmlStreamBuffer const&) = delete;

  void openElement();
  // Closes the innermost element; closing the outermost passes the collected text on to the
  // target. False when the target refused some of it.
  bool closeElement();

  // Writes `text` (inside an element) and marks it held back: until something else is
  // written it can still be taken back. False when it could not be written.
  bool holdBack(std::string_view text);

  // Takes the held-back text back; true when it was still held, that is when nothing has
  // been written since holdBack.
  bool dropHeldBack();

  // Writes `text` as `sputn` does, straight into the buffer when it fits; false when not all
  // of it was written.
  [[gnu::always_inline]] bool put(std::string_view text) {
    auto const count = static_cast<std::streamsize>(text.size());
    if (count <= epptr() - pptr()) {
      copy(pptr(), text);
      pbump(static_cast<int>(count));
      return true;
    }
    return xsputn(text.data(), count) == count;
  }

  // Keeps the held-back text written.
  void releaseHeldBack() { heldBack_ = 0; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(char_type const* text, std::streamsize count) override;
  int sync() override;

 private:
  // Copies `text` to `to`. Most of what an element writes comes in pieces of a few bytes: those
  // are copied with two fixed-size, overlapping moves each, which the compiler inlines, instead
  // of a call to memcpy.
  [[gnu::always_inline]] static void copy(char* to, std::string_view text) {
    char const* const from = text.data();
    std::size_t const size = text.size();
    if (size > 16) {
      std::memcpy(to, from, size);
    } else if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
      std::memcpy(to, from, 2);
      std::memcpy(to + size - 2, from + size - 2, 2);
    } else if (size == 1) {
      *to = *from;
    }
  }

  static constexpr std::size_t kCapacity = 16384;

  // Passes the collected text on to the target; false when it refused some.
  bool pass();
  // Whether the held-back text is still the last thing written and still in the buffer (a
  // text passed on cannot be taken back).
  bool isHeld() const;
  // Bytes written through this buffer so far, collected ones included.
  std::size_t written() const { return passed_ + static_cast<std::size_t>(pptr() - pbase()); }

  std::streambuf* target_;
  int depth_ = 0;
  std::size_t passed_ = 0;
  // The length of the held-back text and the count of bytes written when it was written.
  std::size_t heldBack_ = 0;
  std::size_t heldBackAt_ = 0;
  std::array<char, kCapacity> buffer_;
};

}  // namespace Orvanta::detail
