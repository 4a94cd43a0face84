#pragma once

#include <cstddef>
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

// What a fresh file-backed picture (a video or image file) writes between its start and end
// tags, its identifiers numbered from 3 on: its transform, crops, opacity and ident.
inline std::string freshVisualFileBody() {
  return freshTransformerXml(3) +
         " <Parameters>\n"
         "  <VectorParam id=\"23\"  name=\"sourceCrop\">\n"
         "   <InterpolatingParam id=\"24\" interp=\"linr\" value=\"0\"  />\n"
         "   <InterpolatingParam id=\"25\" interp=\"linr\" value=\"0\"  />\n"
         "   <InterpolatingParam id=\"26\" interp=\"linr\" value=\"0\"  />\n"
         "   <InterpolatingParam id=\"27\" interp=\"linr\" value=\"0\"  />\n"
         "  </VectorParam>\n"
         "  <VectorParam id=\"28\"  name=\"geometryCrop\">\n"
         "   <InterpolatingParam id=\"29\" interp=\"linr\" value=\"0\"  />\n"
         "   <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  />\n"
         "   <InterpolatingParam id=\"31\" interp=\"linr\" value=\"0\"  />\n"
         "   <InterpolatingParam id=\"32\" interp=\"linr\" value=\"0\"  />\n"
         "  </VectorParam>\n"
         "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
         " </Parameters>\n"
         " <Attributes>\n"
         "  <Attribute id=\"34\" value=\"\" name=\"ident\"/>\n"
         " </Attributes>\n";
}

}  // namespace Orvanta::testing
