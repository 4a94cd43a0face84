/*
 * Escapes text for XML and supplies the stream in which other values are formatted. A thread keeps
 * one formatter, which a ValueTextStream marks as lent while it lives; one made meanwhile on the
 * same thread builds its own, so nested formatting cannot overwrite the outer text.
 */
#include "orvanta/model/xml_representation.h"

#include <cstddef>
#include <locale>
#include <streambuf>

namespace Orvanta {

std::string xml_representation(std::string_view text) {
  std::string escaped;
  XmlForm<std::string_view>::append(escaped, text);
  return escaped;
}

namespace detail {

// Appends whatever is written to a string.
class StringBuffer final : public std::streambuf {
 public:
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      text.push_back(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(char_type const* chars, std::streamsize count) override {
    text.append(chars, static_cast<std::size_t>(count));
    return count;
  }
};

class ValueTextStream::Formatter {
 public:
  Formatter() : stream(&buffer) { stream.imbue(std::locale::classic()); }

  // Empty, with the settings of a new stream.
  void reset() {
    buffer.text.clear();
    // Drops a failure left by an earlier value, which would otherwise make the next insertion fail
    // too.
    stream.clear();
    stream.flags(std::ios::dec);
    stream.precision(6);
    stream.width(0);
    stream.fill(' ');
  }

  StringBuffer buffer;
  std::ostream stream;
  bool lent = false;
};

ValueTextStream::ValueTextStream() {
  thread_local Formatter threadFormatter;
  if (threadFormatter.lent) {
    own_ = std::make_unique<Formatter>();
    formatter_ = own_.get();
  } else {
    formatter_ = &threadFormatter;
    formatter_->lent = true;
  }
  formatter_->reset();
}

// Clears the mark of the formatter this object used: a nested one clears its own, and the thread's
// stays lent to the outer object.
ValueTextStream::~ValueTextStream() {
  formatter_->lent = false;
}

std::ostream& ValueTextStream::stream() {
  return formatter_->stream;
}

std::string_view ValueTextStream::text() const {
  return formatter_->buffer.text;
}

}  // namespace detail

}  // namespace Orvanta
