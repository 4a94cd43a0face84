#pragma once

#include <string>

namespace Orvanta::testing {

// What a new timeline writes at indentation 1, its identifiers numbered from 3 on, as it stands
// in a new project's or a new project asset's document after the source bin (2).
inline std::string const kNewTimelineElement =
    " <Timeline id=\"3\"  >\n"
    "  <Attributes>\n"
    "   <Attribute id=\"4\" value=\"0\" name=\"width\"/>\n"
    "   <Attribute id=\"5\" value=\"0\" name=\"height\"/>\n"
    "   <Attribute id=\"6\" value=\"(0,0,0,255)\" name=\"backgroundColor\"/>\n"
    "  </Attributes>\n"
    "  <CaptionAttributes id=\"7\"  >\n"
    "   <Attribute id=\"8\" value=\"1\" name=\"captionsEnabled\"/>\n"
    "   <Attribute id=\"9\" value=\"Arial\" name=\"captionsFontName\"/>\n"
    "   <Attribute id=\"10\" value=\"32\" name=\"captionsFontSize\"/>\n"
    "   <Attribute id=\"11\" value=\"(0,0,0,255)\" name=\"captionsBackgroundColor\"/>\n"
    "   <Attribute id=\"12\" value=\"(255,255,255,255)\" name=\"captionsForegroundColor\"/>\n"
    "   <Attribute id=\"13\" value=\"en\" name=\"lang\"/>\n"
    "   <Attribute id=\"14\" value=\"0\" name=\"captionsAlignment\"/>\n"
    "   <Attribute id=\"15\" value=\"1\" name=\"captionsDefaultFontSize\"/>\n"
    "   <Attribute id=\"16\" value=\"0.5\" name=\"captionsOpacity\"/>\n"
    "   <Attribute id=\"17\" value=\"1\" name=\"captionsBackgroundEnabled\"/>\n"
    "   <Attribute id=\"18\" value=\"1\" name=\"captionsBackgroundOnlyAroundText\"/>\n"
    "  </CaptionAttributes>\n"
    "  <Parameters>\n"
    "   <VectorParam id=\"19\"  name=\"eyePosition\">\n"
    "    <InterpolatingParam id=\"20\" interp=\"linr\" value=\"0\"  />\n"
    "    <InterpolatingParam id=\"21\" interp=\"linr\" value=\"0\"  />\n"
    "    <InterpolatingParam id=\"22\" interp=\"linr\" value=\"3000\"  />\n"
    "   </VectorParam>\n"
    "   <VectorParam id=\"23\"  name=\"eyeLookAtPosition\">\n"
    "    <InterpolatingParam id=\"24\" interp=\"linr\" value=\"0\"  />\n"
    "    <InterpolatingParam id=\"25\" interp=\"linr\" value=\"0\"  />\n"
    "    <InterpolatingParam id=\"26\" interp=\"linr\" value=\"0\"  />\n"
    "   </VectorParam>\n"
    "   <VectorParam id=\"27\"  name=\"eyeUpVector\">\n"
    "    <InterpolatingParam id=\"28\" interp=\"linr\" value=\"0\"  />\n"
    "    <InterpolatingParam id=\"29\" interp=\"linr\" value=\"1\"  />\n"
    "    <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  />\n"
    "   </VectorParam>\n"
    "   <InterpolatingParam id=\"31\" interp=\"linr\" value=\"0\"  name=\"fov\"/>\n"
    "   <InterpolatingParam id=\"32\" interp=\"linr\" value=\"1.5\"  "
    "name=\"nearClipDistance\"/>\n"
    "   <InterpolatingParam id=\"33\" interp=\"linr\" value=\"6000\"  "
    "name=\"farClipDistance\"/>\n"
    "  </Parameters>\n"
    " </Timeline>\n";

}  // namespace Orvanta::testing
