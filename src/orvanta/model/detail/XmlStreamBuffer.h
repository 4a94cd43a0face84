#pragma once

#include <streambuf>
#include <string_view>

namespace Orvanta::detail {

// An unbuffered stream buffer that forwards every write to another buffer and can hold a short
// text back until something else is written. The XML writer holds back the ">" and line feed
// that open an element's body, so that an element whose body writes nothing can be closed
// with "/>" without seeking: the output stream need not report or restore positions.
class XmlStreamBuffer final : public std::streambuf {
 public:
  // `target` may be null; every write then fails.
  explicit XmlStreamBuffer(std::streambuf* target);

  // Holds `text` back; it is written just before the next non-empty write. `text` must
  // outlive the hold.
  void holdBack(std::string_view text);

  // Forgets the held-back text; true when it was still held, that is when nothing has been
  // written since holdBack.
  bool dropHeldBack();

  // Writes the held-back text now, if any.
  void releaseHeldBack();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(char_type const* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the held-back text, if any; false when the target refused it.
  bool release() { return heldBack_.empty() || releaseNow(); }
  bool releaseNow();

  std::streambuf* target_;
  std::string_view heldBack_;
};

}  // namespace Orvanta::detail
