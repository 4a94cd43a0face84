#pragma once

#include <map>
#include <string>

namespace Orvanta {

class Media;
class Mixer;

namespace testing {

// A mixer's tracks and their media as one line of text, for comparing whole timelines: each
// track in order as "[...]", holding its media in start order as "<label> <start>-<end>"
// separated by blanks, a group followed by its own mixer's tracks in braces. Media without a
// label are written as "?".
//
//   "[a 100-200] [] [G 100-400 {[a 0-100] [b 50-300]}]"
using MediaLabels = std::map<Media const*, std::string>;

std::string layoutOf(Mixer const& mixer, MediaLabels const& labels);

}  // namespace testing
}  // namespace Orvanta
