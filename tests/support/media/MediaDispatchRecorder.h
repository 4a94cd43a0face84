#pragma once

#include <memory>
#include <string>

#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/MediaDispatcher.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta::testing {

// A dispatcher over media and over const media that records which operation was called last:
// the kind it names ("TextBox", ...) and the address of the media it was handed.
//
//   MediaDispatchRecorder recorder;
//   media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
//   EXPECT_EQ(recorder.kind, "TextBox");
class MediaDispatchRecorder : public MediaDispatcher, public ConstMediaDispatcher {
 public:
#define ORVANTA_RECORD_KIND(Kind)                                  \
  void dispatchMedia(std::shared_ptr<Kind> media) override {       \
    record(#Kind, media.get(), false);                             \
  }                                                                \
  void dispatchMedia(std::shared_ptr<Kind const> media) override { \
    record(#Kind, media.get(), true);                              \
  }
  ORVANTA_MEDIA_KINDS(ORVANTA_RECORD_KIND)
#undef ORVANTA_RECORD_KIND

  // The kind of the last call, empty before any.
  std::string kind;
  // The media handed to the last call, as an address.
  void const* media = nullptr;
  // Whether the last call was the const twin's.
  bool viaConst = false;
  int calls = 0;

 private:
  void record(char const* name, void const* address, bool constant) {
    kind = name;
    media = address;
    viaConst = constant;
    ++calls;
  }
};

}  // namespace Orvanta::testing
