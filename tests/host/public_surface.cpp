// A host of the whole public surface, linked against the shared library alone: it compiles
// every piece of code that the public headers let a host compile into its own program,
//   - every inline function of the public headers and of what they include (this file is
//     compiled with -fkeep-inline-functions, so each is emitted whether called or not);
//   - every member the headers define of each class template instance the library makes
//     (listed from the library's sources by library_instances.sh), as a host inlining them
//     would compile them;
//   - one instance of each public class template that every host instantiates for itself,
//     and the value texts of every value type the library writes;
// and references each function template instance the library exports. A function any of
// these calls that the library does not export is an undefined reference, and this program
// does not link. Running it does nothing.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/Orvanta.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

#include "library_instances.inc"

// Templates the library does not instantiate for a host: each with types that the public
// headers hand out.
template class ConstIterator<Track::MediaMap>;
template class ConstRIterator<Track::MediaMap>;
template class ConstIterator<std::map<OrvTime, std::shared_ptr<AudioMedia>>>;
template class ConstIterator<std::map<std::string, std::shared_ptr<ParameterInterface const>>>;
template class ConstIterator<std::vector<std::weak_ptr<Media>>>;
template class IndexingIterator<Mixer, std::shared_ptr<Track>>;
template class IndexingIterator<Mixer const, std::shared_ptr<Track const>>;
template class IndexingIterator<Effectable const, std::shared_ptr<Effect const>>;
template class IndexingIterator<SourceBin const, std::shared_ptr<Source const>>;
template class MTVector<std::shared_ptr<Media const>>;
template class MTVector<std::shared_ptr<ParameterInterface const>>;
template class ValueException<OrvTime>;
template class DanglingWeakPtrException<Media const>;
template class DecoratedCloneable<Media>;
template class CloneDecorator<Media>;

// The value text of every value type that parameters and attributes hold.
#define ORVANTA_CHECK_VALUE_TEXT(T) template std::string xml_representation(T const&);
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_CHECK_VALUE_TEXT)
ORVANTA_CHECK_VALUE_TEXT(bool)
ORVANTA_CHECK_VALUE_TEXT(unsigned int)
ORVANTA_CHECK_VALUE_TEXT(long long)
ORVANTA_CHECK_VALUE_TEXT(Language)
ORVANTA_CHECK_VALUE_TEXT(SafeRational)
ORVANTA_CHECK_VALUE_TEXT(RationalTime)
#undef ORVANTA_CHECK_VALUE_TEXT

// The member template a host's own element writer instantiates for itself.
void writeWholeElements(XMLOptions& options) {
  options.writeWholeElements([&options] { options.write("<Element/>\n"); });
}

}  // namespace Orvanta

// Each function template instance the library exports, named once (but the track's protected
// section instances, which only a subclass can name). Not static, so that the compiler keeps
// them and with them the references.
namespace functions {

using Orvanta::Range;
using Orvanta::RationalTime;
using Orvanta::Rect;
using Orvanta::SafeRational;

auto parameterValueAtTimeInt = &Orvanta::Parametric::parameterValueAtTime<int>;
auto parameterValueAtTimeDouble = &Orvanta::Parametric::parameterValueAtTime<double>;
auto parameterValueAtTimeFloat = &Orvanta::Parametric::parameterValueAtTime<float>;
auto parameterValueAtTimeString = &Orvanta::Parametric::parameterValueAtTime<std::string>;
auto addDoubleParameter = &Orvanta::VectorNode::addParameter<double>;
auto addStringParameter = &Orvanta::VectorNode::addParameter<std::string>;
auto addDoubleValue = &Orvanta::VectorNode::addValue<double>;
auto addIntValue = &Orvanta::VectorNode::addValue<int>;
auto addStringValue = &Orvanta::VectorNode::addValue<std::string>;
std::shared_ptr<Orvanta::Parameter<double>> (Orvanta::VectorNode::*doubleParameter)(
    std::string const&) = &Orvanta::VectorNode::parameter<double>;
std::shared_ptr<Orvanta::Parameter<double> const> (Orvanta::VectorNode::*constDoubleParameter)(
    std::string const&) const = &Orvanta::VectorNode::parameter<double>;
std::shared_ptr<Orvanta::Parameter<std::string>> (Orvanta::VectorNode::*stringParameter)(
    std::string const&) = &Orvanta::VectorNode::parameter<std::string>;
std::shared_ptr<Orvanta::Parameter<std::string> const> (Orvanta::VectorNode::*constStringParameter)(
    std::string const&) const = &Orvanta::VectorNode::parameter<std::string>;
auto newVisualTrack = &Orvanta::Mixer::newTrack<Orvanta::VisualTrack>;
auto newImageTrack = &Orvanta::Mixer::newTrack<Orvanta::ImageTrack>;
auto newAudioTrack = &Orvanta::Mixer::newTrack<Orvanta::AudioTrack>;
auto newGenericTrack = &Orvanta::Mixer::newTrack<Orvanta::GenericTrack>;
std::ostream& (*rangeText)(std::ostream&, Range<long long> const&) = &Orvanta::operator<<;
std::ostream& (*doubleRangeText)(std::ostream&, Range<double> const&) = &Orvanta::operator<<;
std::ostream& (*rationalRangeText)(std::ostream&,
                                   Range<SafeRational> const&) = &Orvanta::operator<<;
std::ostream& (*timeRangeText)(std::ostream&, Range<RationalTime> const&) = &Orvanta::operator<<;
std::ostream& (*intRectText)(std::ostream&, Rect<int> const&) = &Orvanta::operator<<;
std::ostream& (*floatRectText)(std::ostream&, Rect<float> const&) = &Orvanta::operator<<;
std::ostream& (*doubleRectText)(std::ostream&, Rect<double> const&) = &Orvanta::operator<<;

}  // namespace functions

int main() {
  return 0;
}
