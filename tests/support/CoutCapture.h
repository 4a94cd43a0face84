#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace Orvanta::testing {

// Collects what is written to std::cout while it lives, and puts the stream back afterwards.
class CoutCapture {
 public:
  CoutCapture() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(previous_); }
  CoutCapture(CoutCapture const&) = delete;
  CoutCapture& operator=(CoutCapture const&) = delete;

  // Everything written so far.
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* previous_;
};

}  // namespace Orvanta::testing
