#pragma once

namespace Orvanta::testing {

// What a fresh file-backed picture (a video or image file) writes between its start and end
// tags, its identifiers numbered from 3 on: its transform, crops, opacity and ident.
inline constexpr char const* kFreshVisualFileBody =
    " <Transformer>\n"
    "  <VectorParam id=\"3\"  name=\"translation\">\n"
    "   <InterpolatingParam id=\"4\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"5\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"6\" interp=\"linr\" value=\"0\"  />\n"
    "  </VectorParam>\n"
    "  <VectorParam id=\"7\"  name=\"rotation\">\n"
    "   <InterpolatingParam id=\"8\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"9\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"10\" interp=\"linr\" value=\"0\"  />\n"
    "  </VectorParam>\n"
    "  <VectorParam id=\"11\"  name=\"shear\">\n"
    "   <InterpolatingParam id=\"12\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"13\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"14\" interp=\"linr\" value=\"0\"  />\n"
    "  </VectorParam>\n"
    "  <VectorParam id=\"15\"  name=\"scale\">\n"
    "   <InterpolatingParam id=\"16\" interp=\"linr\" value=\"1\"  />\n"
    "   <InterpolatingParam id=\"17\" interp=\"linr\" value=\"1\"  />\n"
    "   <InterpolatingParam id=\"18\" interp=\"linr\" value=\"1\"  />\n"
    "  </VectorParam>\n"
    "  <VectorParam id=\"19\"  name=\"anchor\">\n"
    "   <InterpolatingParam id=\"20\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"21\" interp=\"linr\" value=\"0\"  />\n"
    "   <InterpolatingParam id=\"22\" interp=\"linr\" value=\"0\"  />\n"
    "  </VectorParam>\n"
    " </Transformer>\n"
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

}  // namespace Orvanta::testing
