/*
 * Checks how a time is carried down a chain of converters linked by parent pointers. The static
 * functions climb from the given converter to the outermost one, then convert on the way back,
 * each level receiving the result of the level outside it. The tests use a fake converter with a
 * chosen formula and a shared log, so both the result and the order of the calls can be compared.
 * Rounding to whole units, null, exceptions and cycles are covered as well.
 */
#include "orvanta/effects/model/EffectTimeConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {
namespace {

// A converter whose conversion is a given function; it records its name in `calls` each time
// one of its conversions runs.
class FakeConverter : public EffectTimeConverter {
 public:
  // The log is borrowed and may be null, in which case nothing is recorded. It has to outlive the
  // converter.
  FakeConverter(std::string name, std::function<SafeRational(SafeRational)> convert,
                std::vector<std::string>* calls = nullptr)
      : name_(std::move(name)), convert_(std::move(convert)), calls_(calls) {}

  // The prefix marks which of the three conversions ran, so the log can tell a clipping call from
  // a plain one.
  SafeRational parentTimeToEffectTime(SafeRational t) const override { return run("effect:", t); }
  SafeRational parentTimeToThisTime(SafeRational t) const override { return run("", t); }
  // Clips to times of at least 0.
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override {
    SafeRational const converted = run("clip:", t);
    return converted < 0 ? SafeRational(0) : converted;
  }
  EffectTimeConverter* timeConverterParent() const override { return parent_; }
  void setTimeConverterParent(EffectTimeConverter* parent) override { parent_ = parent; }

 private:
  SafeRational run(std::string const& prefix, SafeRational t) const {
    // The name is logged before the conversion runs, so a conversion that throws still leaves its
    // entry.
    if (calls_ != nullptr) {
      calls_->push_back(prefix + name_);
    }
    return convert_(t);
  }

  std::string name_;
  std::function<SafeRational(SafeRational)> convert_;
  std::vector<std::string>* calls_;
  EffectTimeConverter* parent_ = nullptr;
};

auto adding(long long n) {
  return [n](SafeRational t) { return t + n; };
}

TEST(EffectTimeConverter, ConvertsAlongTheChainOutermostFirst) {
  std::vector<std::string> calls;
  FakeConverter c2("c2", adding(10), &calls);
  FakeConverter c1("c1", adding(10), &calls);
  FakeConverter c0("c0", adding(10), &calls);
  c0.setTimeConverterParent(&c1);
  c1.setTimeConverterParent(&c2);

  // Three levels add 10 each: 5 + 30 = 35. The sum would be the same in any order, so the order is
  // proved by the log.
  EXPECT_EQ(EffectTimeConverter::recursiveFromGlobalToParametricTime(&c0, 5), 35);
  EXPECT_EQ(calls, (std::vector<std::string>{"c2", "c1", "c0"}));

  calls.clear();
  EXPECT_EQ(EffectTimeConverter::recursiveFromGlobalToParametricTime(&c2, 5), 15);
  EXPECT_EQ(calls, (std::vector<std::string>{"c2"}));
}

TEST(EffectTimeConverter, OrderOfLevelsMatters) {
  FakeConverter outer("outer", [](SafeRational t) { return t * 2; });
  FakeConverter inner("inner", adding(1));
  inner.setTimeConverterParent(&outer);
  // The outer level doubles first: 3 * 2 + 1 = 7. Starting with the inner level would give (3 + 1)
  // * 2 = 8.
  EXPECT_EQ(EffectTimeConverter::recursiveFromGlobalToParametricTime(&inner, 3), 7);
}

TEST(EffectTimeConverter, NullConverterReturnsTheTime) {
  EXPECT_EQ(EffectTimeConverter::recursiveFromGlobalToParametricTime(nullptr, SafeRational(12, 5)),
            SafeRational(12, 5));
  // With no converter there is no level to clip at, so even the clipping form returns -1 as it is.
  EXPECT_EQ(
      EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(nullptr, SafeRational(-1)),
      -1);
}

TEST(EffectTimeConverter, ClippingConvertsWithClippingAtEveryLevel) {
  std::vector<std::string> calls;
  FakeConverter outer("outer", adding(-10), &calls);
  FakeConverter inner("inner", adding(3), &calls);
  inner.setTimeConverterParent(&outer);
  // 4 - 10 clips to 0 at the outer level, then 0 + 3.
  EXPECT_EQ(EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(&inner, 4), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"clip:outer", "clip:inner"}));
  // Without clipping: 4 - 10 + 3.
  EXPECT_EQ(EffectTimeConverter::recursiveFromGlobalToParametricTime(&inner, 4), -3);
}

TEST(EffectTimeConverter, WholeUnitWrappersTruncateTowardZero) {
  FakeConverter halving("half", [](SafeRational t) { return t / 2; });
  EXPECT_EQ(halving.parentTimeToThisOrvTime(7), 3);
  // Half of -7 is -3.5, which becomes -3; rounding down would give -4.
  EXPECT_EQ(halving.parentTimeToThisOrvTime(-7), -3);
  EXPECT_EQ(halving.parentTimeToEffectOrvTime(9), 4);
  FakeConverter shifting("shift", adding(-20));
  // 7 - 20 = -13, which the clipping form raises to 0 and the plain form on the next line returns.
  EXPECT_EQ(shifting.clippingParentTimeToThisOrvTime(7), 0);
  EXPECT_EQ(shifting.parentTimeToThisOrvTime(7), -13);
}

// Dividing a SafeRational by 0 throws std::domain_error. The exception passes through unchanged,
// and the inner level, which was waiting for the outer result, does not run.
TEST(EffectTimeConverter, AnExceptionOfOneLevelEndsTheConversion) {
  std::vector<std::string> calls;
  FakeConverter outer(
      "outer", [](SafeRational t) { return t / 0; }, &calls);
  FakeConverter inner("inner", adding(1), &calls);
  inner.setTimeConverterParent(&outer);
  EXPECT_THROW(EffectTimeConverter::recursiveFromGlobalToParametricTime(&inner, 1),
               std::domain_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
}

// The parents run from a to b to c and back to b. The loop does not include a, so comparing each
// parent with the starting converter would not find it.
TEST(EffectTimeConverter, ACycleOfParentsIsRefusedBeforeAnyConversion) {
  std::vector<std::string> calls;
  FakeConverter a("a", adding(1), &calls);
  FakeConverter b("b", adding(1), &calls);
  FakeConverter c("c", adding(1), &calls);
  a.setTimeConverterParent(&b);
  b.setTimeConverterParent(&c);
  c.setTimeConverterParent(&b);
  try {
    EffectTimeConverter::recursiveFromGlobalToParametricTime(&a, 0);
    FAIL() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_STREQ(e.what(), "time converter parents form a cycle");
  }
  // The shortest cycle, a converter that is its own parent, is refused by the clipping form too.
  a.setTimeConverterParent(&a);
  EXPECT_THROW(EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(&a, 0),
               OrvantaException);
  // An empty log shows that the chain is checked before the first conversion, so a refused call
  // has run none of them.
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Orvanta
