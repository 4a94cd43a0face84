// The XML writer against plain ostream writes of the same bytes, on two documents:
//   - 100,000 small elements of a few attributes (the cost of the element frame);
//   - real content: 1,000 interpolating parameters of 100 keyframes each (the cost of the
//     keyframe lines, with their times, values and lead-ins), once as set and once with every
//     keyframe handed out as an object before (as an editor that showed them leaves them).
// Both sides write into a string stream that already holds a document, so that neither
// measures the growth of a fresh buffer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Comparison.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/InterpolatingParam.h"

namespace {

using Orvanta::InterpolatingParam;
using Orvanta::RationalTime;
using Orvanta::XMLable;
using Orvanta::XMLOptions;

// Writes a document with `write` into `out` from its start; `out` keeps its buffer.
template <typename Write>
void rewrite(std::ostringstream& out, Write const& write) {
  out.seekp(0);
  write(out);
  benchmark::DoNotOptimize(out.tellp());
}

template <typename Write>
std::string written(Write const& write) {
  std::ostringstream out;
  write(out);
  return std::move(out).str();
}

// Both writers must write the same bytes; the benchmark stops with an error otherwise.
template <typename Writer, typename Baseline>
void compareWriters(benchmark::State& state, Writer const& writer, Baseline const& baseline) {
  std::string const text = written(writer);
  if (text != written(baseline)) {
    state.SkipWithError("the writer and the baseline wrote different bytes");
    return;
  }
  std::ostringstream writerOut;
  std::ostringstream baselineOut;
  rewrite(writerOut, writer);
  rewrite(baselineOut, baseline);
  bench::compare(
      state, 1, static_cast<double>(text.size()), [&] { rewrite(writerOut, writer); },
      [&] { rewrite(baselineOut, baseline); });
}

// ---- 100,000 small elements: <Attribute id="…" name="…" value="…" />

constexpr int kElements = 100000;

class Attribute : public XMLable {
 public:
  Attribute(std::string name, int value) : name_(std::move(name)), value_(value) {}

  void xmlName(XMLOptions& options) const override { options << "Attribute"; }
  void xmlAttributes(XMLOptions& options) const override {
    options << "name=\"" << Orvanta::xml_representation(name_) << "\" value=\""
            << Orvanta::xml_representation(value_) << '"';
  }
  void xmlBody(XMLOptions&, int) const override {}

  std::string const& name() const { return name_; }
  int value() const { return value_; }

 private:
  std::string name_;
  int value_;
};

class Attributes : public XMLable {
 public:
  Attributes() {
    attributes_.reserve(kElements);
    for (int i = 0; i < kElements; ++i) {
      attributes_.emplace_back(i % 2 == 0 ? "opacity" : "volume", i);
    }
  }

  void xmlName(XMLOptions& options) const override { options << "Attributes"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions& options, int indentation) const override {
    for (Attribute const& attribute : attributes_) {
      attribute.toXML(options, indentation, {});
    }
  }

  std::vector<Attribute> const& attributes() const { return attributes_; }

 private:
  std::vector<Attribute> attributes_;
};

Attributes const& smallElements() {
  static Attributes const attributes;
  return attributes;
}

void BM_SmallElements(benchmark::State& state) {
  compareWriters(
      state, [](std::ostream& out) { smallElements().toXML(out); },
      [](std::ostream& out) {
        out << "<Attributes id=\"1\"  >\n";
        unsigned int ident = 2;
        for (Attribute const& attribute : smallElements().attributes()) {
          out << " <Attribute id=\"" << ident++ << "\" name=\"" << attribute.name() << "\" value=\""
              << attribute.value() << "\" />\n";
        }
        out << "</Attributes>\n";
      });
}
BENCHMARK(BM_SmallElements)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- 1,000 interpolating parameters of 100 keyframes each

constexpr int kParameters = 1000;
constexpr int kKeyFrames = 100;

class Project : public Orvanta::ThreadSafe {
 public:
  Orvanta::ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable Orvanta::ReadWriteMutex mutex_;
};

// The keyframe times: frames of a 30 per second clock, so most are fractions.
RationalTime keyFrameTime(int index) {
  return RationalTime(3 * index, 30);
}

double keyFrameValue(int parameter, int index) {
  return 0.5 + 0.5 * std::sin(0.1 * index + parameter);
}

// The parameters, each written with the extra text name="p<index>".
class Parameters : public XMLable {
 public:
  explicit Parameters(bool handedOut) : project_(std::make_shared<Project>()) {
    for (int p = 0; p < kParameters; ++p) {
      std::string name = "p";
      name += std::to_string(p);
      auto parameter = std::make_shared<InterpolatingParam<double>>(project_, name, nullptr);
      for (int k = 0; k < kKeyFrames; ++k) {
        parameter->setKeyFrame(keyFrameTime(k), keyFrameValue(p, k), RationalTime(0));
        if (handedOut) {
          benchmark::DoNotOptimize(parameter->keyFrameAtTime(keyFrameTime(k)));
        }
      }
      parameters_.push_back(std::move(parameter));
    }
  }

  void xmlName(XMLOptions& options) const override { options << "Parameters"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions& options, int indentation) const override {
    for (std::size_t p = 0; p < parameters_.size(); ++p) {
      std::string extra = "name=\"p";
      extra += std::to_string(p);
      extra += '"';
      parameters_[p]->toXML(options, indentation, std::move(extra));
    }
  }

 private:
  std::shared_ptr<Project> project_;
  std::vector<std::shared_ptr<InterpolatingParam<double>>> parameters_;
};

Parameters const& realContent() {
  static Parameters const parameters(false);
  return parameters;
}

Parameters const& realContentHandedOut() {
  static Parameters const parameters(true);
  return parameters;
}

// The same document through plain ostream insertions.
void writeRealContentWithOstream(std::ostream& out) {
  out << std::setprecision(17);
  out << "<Parameters id=\"1\"  >\n";
  unsigned int ident = 2;
  for (int p = 0; p < kParameters; ++p) {
    out << " <InterpolatingParam id=\"" << ident << "\"  name=\"p" << p << "\">\n"
        << "  <Parameters>\n"
        << "   <Parameter id=\"" << ident + 1 << "\"  name=\"interpolater\">\n"
        << "    <Keyframes>\n"
        << "    <Keyframe id=\"" << ident + 2
        << "\"  time=\"0/1\" value=\"linr\" leadInLength=\"0/1\" />\n"
        << "    </Keyframes>\n"
        << "   </Parameter>\n"
        << "  </Parameters>\n"
        << "  <Keyframes>\n";
    ident += 3;
    for (int k = 0; k < kKeyFrames; ++k) {
      RationalTime const time = keyFrameTime(k);
      out << "  <Keyframe id=\"" << ident++ << "\"  time=\"" << time.numerator() << '/'
          << time.denominator() << "\" value=\"" << keyFrameValue(p, k)
          << "\" leadInLength=\"0/1\" />\n";
    }
    out << "  </Keyframes>\n"
        << " </InterpolatingParam>\n";
  }
  out << "</Parameters>\n";
}

void BM_InterpolatingParameters(benchmark::State& state) {
  compareWriters(
      state, [](std::ostream& out) { realContent().toXML(out); }, writeRealContentWithOstream);
}
BENCHMARK(BM_InterpolatingParameters)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InterpolatingParametersHandedOut(benchmark::State& state) {
  compareWriters(
      state, [](std::ostream& out) { realContentHandedOut().toXML(out); },
      writeRealContentWithOstream);
}
BENCHMARK(BM_InterpolatingParametersHandedOut)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
