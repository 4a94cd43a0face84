/*
 * Exercises a pool of integer identifiers that hands out retired numbers before drawing new ones
 * from a counter starting at 0. Tests that expect fixed numbers use a pool of their own, because
 * the process-wide instance keeps its state from one test to the next.
 */
#include "orvanta/foundation/IdentManager.h"

#include <gtest/gtest.h>
#include <cstddef>

#include <cstdint>
#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "orvanta/model/XMLIdentified.h"

namespace Orvanta {
namespace {

TEST(IdentManager, RetiredIdentifiersComeBackFirstMostRecentFirst) {
  IdentManager pool;
  EXPECT_EQ(pool.newIdent(), 0u);
  EXPECT_EQ(pool.newIdent(), 1u);
  EXPECT_EQ(pool.newIdent(), 2u);
  pool.retireIdent(1);
  pool.retireIdent(0);
  // Retired numbers come back last in, first out: 1 then 0 went in, so 0 then 1 come out, and only
  // then does the counter go on at 3.
  EXPECT_EQ(pool.newIdent(), 0u);
  EXPECT_EQ(pool.newIdent(), 1u);
  EXPECT_EQ(pool.newIdent(), 3u);
}

TEST(IdentManager, NothingIsChecked) {
  IdentManager pool;
  pool.retireIdent(5);
  pool.retireIdent(5);
  EXPECT_EQ(pool.newIdent(), 5u);
  EXPECT_EQ(pool.newIdent(), 5u);
  // Retiring 5 did not move the counter, which still starts at 0.
  EXPECT_EQ(pool.newIdent(), 0u);
}

TEST(IdentManager, XMLIdentifiedDrawsOnTheProcessWidePool) {
  EXPECT_EQ(IdentManager::instance(), IdentManager::instance());
  unsigned int const ident = XMLIdentified::newXMLIdent();
  XMLIdentified::retireXMLIdent(ident);
  // Holds only if nothing else in the process draws or retires an identifier in between.
  EXPECT_EQ(IdentManager::instance()->newIdent(), ident);
}

TEST(IdentManager, ConcurrentCallersGetDistinctIdentifiers) {
  constexpr int kThreads = 4;
  constexpr int kEach = 1000;
  IdentManager pool;
  std::vector<std::vector<std::uint32_t>> taken(kThreads);
  std::latch start(kThreads);
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      for (int n = 0; n < kEach; ++n) {
        taken[i].push_back(pool.newIdent());
      }
    });
  }
  // Destroying a jthread joins it, so the vectors are complete before they are read.
  threads.clear();
  std::set<std::uint32_t> all;
  for (auto const& idents : taken) {
    all.insert(idents.begin(), idents.end());
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

}  // namespace
}  // namespace Orvanta
