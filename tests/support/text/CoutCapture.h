#pragma once

#include <iostream>

#include "support/text/StreamCapture.h"

namespace Orvanta::testing {

// Collects what is written to std::cout while it lives, and puts the stream back afterwards.
class CoutCapture : public StreamCapture {
 public:
  CoutCapture() : StreamCapture(std::cout) {}
};

}  // namespace Orvanta::testing
