// Guarded SafeRational arithmetic and exact comparison beside the same operations on plain
// boost::rational<long long>. Operands are small (numerators within +-1000, denominators up
// to 1000), so boost's unguarded arithmetic never overflows and both sides compute the same
// exact results; the difference is the cost of the guard.
//
// After the usual table the program prints, for each operation, the ratio of SafeRational's
// CPU time to boost::rational's measured in this same run (the medians when the run has
// repetitions).
#include <benchmark/benchmark.h>

#include <boost/rational.hpp>
#include <cstddef>
#include <functional>
#include <iomanip>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "orvanta/foundation/SafeRational.h"

namespace {

using Boost = boost::rational<long long>;
using Orvanta::SafeRational;

constexpr std::size_t kCount = 1024;  // a power of two: the index wraps with a mask

template <typename R>
struct Operands {
  std::vector<R> left;
  std::vector<R> right;  // never zero, so every pair can be divided
};

template <typename R>
Operands<R> const& operands() {
  static Operands<R> const values = [] {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<long long> numerator(-1000, 1000);
    std::uniform_int_distribution<long long> denominator(1, 1000);
    Operands<R> made;
    for (std::size_t i = 0; i < kCount; ++i) {
      made.left.emplace_back(numerator(random), denominator(random));
      long long n = numerator(random);
      made.right.emplace_back(n == 0 ? 1 : n, denominator(random));
    }
    return made;
  }();
  return values;
}

template <typename R, typename Op>
void run(benchmark::State& state) {
  Operands<R> const& values = operands<R>();
  Op const op;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(op(values.left[i], values.right[i]));
    i = (i + 1) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Add_SafeRational(benchmark::State& s) {
  run<SafeRational, std::plus<>>(s);
}
void BM_Add_boost(benchmark::State& s) {
  run<Boost, std::plus<>>(s);
}
void BM_Subtract_SafeRational(benchmark::State& s) {
  run<SafeRational, std::minus<>>(s);
}
void BM_Subtract_boost(benchmark::State& s) {
  run<Boost, std::minus<>>(s);
}
void BM_Multiply_SafeRational(benchmark::State& s) {
  run<SafeRational, std::multiplies<>>(s);
}
void BM_Multiply_boost(benchmark::State& s) {
  run<Boost, std::multiplies<>>(s);
}
void BM_Divide_SafeRational(benchmark::State& s) {
  run<SafeRational, std::divides<>>(s);
}
void BM_Divide_boost(benchmark::State& s) {
  run<Boost, std::divides<>>(s);
}
void BM_Less_SafeRational(benchmark::State& s) {
  run<SafeRational, std::less<>>(s);
}
void BM_Less_boost(benchmark::State& s) {
  run<Boost, std::less<>>(s);
}

BENCHMARK(BM_Add_SafeRational);
BENCHMARK(BM_Add_boost);
BENCHMARK(BM_Subtract_SafeRational);
BENCHMARK(BM_Subtract_boost);
BENCHMARK(BM_Multiply_SafeRational);
BENCHMARK(BM_Multiply_boost);
BENCHMARK(BM_Divide_SafeRational);
BENCHMARK(BM_Divide_boost);
BENCHMARK(BM_Less_SafeRational);
BENCHMARK(BM_Less_boost);

// The console table, then one line per operation: SafeRational's time, boost's, and their
// ratio. A run with repetitions is summed up by its medians, a run without by its only
// measurement.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(std::vector<Run> const& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (Run const& run : runs) {
      bool const single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      bool const median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!run.error_occurred && (single || median)) {
        nanoseconds_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nSafeRational / boost::rational, CPU time per operation in this run:\n";
    for (char const* operation : {"Add", "Subtract", "Multiply", "Divide", "Less"}) {
      std::string const name = std::string("BM_") + operation;
      auto const guarded = nanoseconds_.find(name + "_SafeRational");
      auto const plain = nanoseconds_.find(name + "_boost");
      if (guarded == nanoseconds_.end() || plain == nanoseconds_.end() || plain->second <= 0) {
        continue;
      }
      out << std::left << std::setw(10) << operation << std::right << std::fixed
          << std::setprecision(2) << std::setw(8) << guarded->second << " ns " << std::setw(8)
          << plain->second << " ns   ratio " << guarded->second / plain->second << "\n";
    }
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
