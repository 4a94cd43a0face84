/*
 * Checks the reverse counterpart of the locking container iterator, here over a list. It is built
 * from the container's own crbegin and crend together with the project, walks from the last
 * element to the first, and blocks the write lock until the iterators are gone.
 */
#include "orvanta/model/ConstRIterator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <type_traits>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;

using Sources = std::list<std::shared_ptr<std::string const>>;

static_assert(std::forward_iterator<ConstRIterator<Sources>>);
// A value without a vtable.
static_assert(!std::is_polymorphic_v<ConstRIterator<Sources>>);

TEST(ConstRIterator, WalksFromTheLastElementHoldingTheReadLock) {
  auto project = std::make_shared<FakeProject>();
  Sources const sources{std::make_shared<std::string const>("a"),
                        std::make_shared<std::string const>("b"),
                        std::make_shared<std::string const>("c")};
  std::string names;
  {
    ConstRIterator<Sources> const end(sources.crend(), project);
    for (ConstRIterator<Sources> it(sources.crbegin(), project); it != end; it++) {
      // The first star yields the list's shared pointer, the second the string behind it.
      names += **it;
    }
    // The loop's iterator has ended with the loop, so this shows that an end iterator alone also
    // holds the lock.
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()), OrvantaException);
  }
  EXPECT_EQ(names, "cba");
  EXPECT_NO_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()));

  std::weak_ptr<ThreadSafe const> const handle = project;
  // The iterators above are gone and handle is weak, so this drops the last owner and the handle
  // expires.
  project.reset();
  EXPECT_THROW(ConstRIterator<Sources>(sources.crbegin(), handle),
               DanglingWeakPtrException<ThreadSafe const>);
}

}  // namespace
}  // namespace Orvanta
