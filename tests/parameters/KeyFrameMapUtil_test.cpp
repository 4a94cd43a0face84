/*
 * Checks the XML block written for a map of integer keyframes: an empty map gives no text at all,
 * and a filled one gives its elements in time order, whatever the order of insertion.
 */
#include "orvanta/parameters/KeyFrameMapUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "orvanta/model/XMLOptions.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

std::string blockOf(KeyFrameMap<int> const& keyFrames, int indentation) {
  std::ostringstream out;
  {
    // The options write into the stream, so this scope ends them before its text is taken.
    XMLOptions options(out);
    KeyFrameMapUtil<int>().keyFramesXML(keyFrames, options, indentation);
  }
  return out.str();
}

TEST(KeyFrameMapUtil, WritesTheKeyframesBlockInTimeOrder) {
  auto const project = std::make_shared<testing::FakeProject>();
  KeyFrameMap<int> keyFrames;
  EXPECT_EQ(blockOf(keyFrames, 2), "");

  // Time 5 goes in before 0, yet 0 is written first and gets id 1: identifiers follow the order of
  // writing.
  keyFrames.emplace(5, std::make_shared<KeyFrame<int>>(project, 5, 2, 0));
  keyFrames.emplace(0, std::make_shared<KeyFrame<int>>(project, 0, 1, 0));
  EXPECT_EQ(blockOf(keyFrames, 2),
            "  <Keyframes>\n"
            "  <Keyframe id=\"1\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" />\n"
            "  <Keyframe id=\"2\"  time=\"5/1\" value=\"2\" leadInLength=\"0/1\" />\n"
            "  </Keyframes>\n");
}

}  // namespace
}  // namespace Orvanta
