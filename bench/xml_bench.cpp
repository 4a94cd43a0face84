// Writing 100,000 small elements into a string stream through the XML writer, against
// writing the same bytes with plain ostream writes.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/xml_representation.h"

namespace {

using Orvanta::XMLable;
using Orvanta::XMLOptions;

constexpr int kElements = 100000;

// A small element: <Attribute id="…" name="…" value="…" />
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

Attributes const& document() {
  static Attributes const attributes;
  return attributes;
}

void writeWithWriter(std::ostream& out) {
  document().toXML(out);
}

void writeWithOstream(std::ostream& out) {
  out << "<Attributes id=\"1\"  >\n";
  unsigned int ident = 2;
  for (Attribute const& attribute : document().attributes()) {
    out << " <Attribute id=\"" << ident++ << "\" name=\"" << attribute.name() << "\" value=\""
        << attribute.value() << "\" />\n";
  }
  out << "</Attributes>\n";
}

template <typename Write>
std::string written(Write write) {
  std::ostringstream out;
  write(out);
  return std::move(out).str();
}

// Each iteration rewrites one string stream from its start, so that both sides measure
// writing rather than the growth of a fresh 4 MB buffer.
template <typename Write>
void measure(benchmark::State& state, Write write) {
  std::ostringstream out;
  for (auto _ : state) {
    out.seekp(0);
    write(out);
    benchmark::DoNotOptimize(out.tellp());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_XmlWriter(benchmark::State& state) {
  if (written(writeWithWriter) != written(writeWithOstream)) {
    state.SkipWithError("the writer and the baseline wrote different bytes");
    return;
  }
  measure(state, writeWithWriter);
}
BENCHMARK(BM_XmlWriter)->Unit(benchmark::kMillisecond);

void BM_PlainOstream(benchmark::State& state) {
  measure(state, writeWithOstream);
}
BENCHMARK(BM_PlainOstream)->Unit(benchmark::kMillisecond);

}  // namespace
