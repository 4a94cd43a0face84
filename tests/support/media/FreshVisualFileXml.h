#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

namespace Orvanta::testing {

// What a fresh transformer writes, indented by `depth` spaces: its translation, rotation,
// shear, scale and anchor vectors at their defaults (scale 1, the others 0), each with its
// three keyframed components, their identifiers numbered from `firstId` on (20 of them).
inline std::string freshTransformerXml(int firstId, int depth = 1) {
  struct Vector {
    char const* name;
    char const* value;
  };
  static constexpr Vector kVectors[] = {
      {"translation", "0"}, {"rotation", "0"}, {"shear", "0"}, {"scale", "1"}, {"anchor", "0"}};
  std::string const indent(static_cast<std::size_t>(depth), ' ');
  std::string text = indent + "<Transformer>\n";
  int id = firstId;
  for (Vector const& vector : kVectors) {
    text += indent + " <VectorParam id=\"" + std::to_string(id++) + "\"  name=\"" + vector.name +
            "\">\n";
    for (int component = 0; component < 3; ++component) {
      text += indent + "  <InterpolatingParam id=\"" + std::to_string(id++) +
              "\" interp=\"linr\" value=\"" + vector.value + "\"  />\n";
    }
    text += indent + " </VectorParam>\n";
  }
  return text + indent + "</Transformer>\n";
}

// What a fresh visual media writes of its crops and opacity inside its parameters, indented
// by two spaces: the source and geometry crops (their four sides at 0, keyframed) and the
// opacity (1), their identifiers numbered from `firstId` on (11 of them).
inline std::string freshCropsAndOpacityXml(int firstId) {
  std::string text;
  int id = firstId;
  for (char const* crop : {"sourceCrop", "geometryCrop"}) {
    text += "  <VectorParam id=\"" + std::to_string(id++) + "\"  name=\"" + crop + "\">\n";
    for (int side = 0; side < 4; ++side) {
      text += "   <InterpolatingParam id=\"" + std::to_string(id++) +
              "\" interp=\"linr\" value=\"0\"  />\n";
    }
    text += "  </VectorParam>\n";
  }
  return text + "  <InterpolatingParam id=\"" + std::to_string(id) +
         "\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n";
}

// What a fresh file-backed picture (a video or image file) writes between its start and end
// tags, its identifiers numbered from 3 on: its transform, crops, opacity and ident.
inline std::string freshVisualFileBody() {
  return freshTransformerXml(3) + " <Parameters>\n" + freshCropsAndOpacityXml(23) +
         " </Parameters>\n"
         " <Attributes>\n"
         "  <Attribute id=\"34\" value=\"\" name=\"ident\"/>\n"
         " </Attributes>\n";
}

}  // namespace Orvanta::testing
