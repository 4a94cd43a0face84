/*
 * Pins down that a settings object answers each query with the default its caller passes, that the
 * factory builds a new object per call, and that the cache hands every caller, on whichever
 * thread, the same object for the same exact name.
 */
#include "orvanta/foundation/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/DefaultSettings.h"
#include "orvanta/foundation/SettingsCache.h"

namespace Orvanta {
namespace {

TEST(Settings, EveryQueryAnswersItsDefault) {
  Settings const& settings = *SettingsCache::instance()->grabSettings("annotationsSettings.plist");
  EXPECT_EQ(settings.value("speechBubbleRatio", 0.6), 0.6);
  EXPECT_EQ(settings.value("", std::string("text")), "text");
  EXPECT_EQ(settings.value("count", std::int32_t{-3}), -3);
  EXPECT_EQ(settings.subValue("key", "", std::string()), "");
  EXPECT_EQ(settings.subValue("", "sub", std::int32_t{7}), 7);
}

TEST(Settings, CreateMakesANewObjectEachTime) {
  auto const first = Settings::create("a.plist");
  auto const second = Settings::create("a.plist");
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(dynamic_cast<DefaultSettings*>(first.get()), nullptr);
}

TEST(Settings, TheCacheSharesOneObjectPerByteExactName) {
  SettingsCache* cache = SettingsCache::instance();
  EXPECT_EQ(cache, SettingsCache::instance());
  Settings* settings = cache->grabSettings("cache-test.plist");
  EXPECT_EQ(cache->grabSettings("cache-test.plist"), settings);
  EXPECT_NE(cache->grabSettings("Cache-Test.plist"), settings);
}

TEST(Settings, ConcurrentFirstRequestsGetTheSameObject) {
  constexpr int kThreads = 8;
  std::array<Settings*, kThreads> seen{};
  std::latch start(kThreads);
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // The latch holds each thread until all eight have arrived, so their first lookups of the
      // name overlap; otherwise an early thread could finish before the next one starts.
      start.arrive_and_wait();
      seen[i] = SettingsCache::instance()->grabSettings("concurrent.plist");
    });
  }
  // Destroying a jthread joins it, so every slot of `seen` is written before the loop below reads
  // it.
  threads.clear();
  for (Settings* settings : seen) {
    EXPECT_EQ(settings, seen.front());
  }
}

}  // namespace
}  // namespace Orvanta
