#pragma once

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace Orvanta::testing {

// Collects what is written to a stream (such as std::cerr) while it lives, and puts the stream
// back afterwards.
class StreamCapture {
 public:
  explicit StreamCapture(std::ostream& stream)
      : stream_(stream), previous_(stream.rdbuf(captured_.rdbuf())) {}
  ~StreamCapture() { stream_.rdbuf(previous_); }
  StreamCapture(StreamCapture const&) = delete;
  StreamCapture& operator=(StreamCapture const&) = delete;

  // Everything written so far.
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::ostream& stream_;
  std::streambuf* previous_;
};

}  // namespace Orvanta::testing
