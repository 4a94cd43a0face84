#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/ThreadSafety.h"
#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta {

// The writer of a project, as clang's thread-safety analysis (-Wthread-safety) sees it: a
// capability held where a thread runs commands, which the project does under its write lock.
// What may run only there says so with `ORVANTA_UNDER_WRITE_LOCK` at its declaration: the
// handler's primitives, a command's steps and the history's runs of them. The analysis then
// refuses to compile a call from anywhere the writer is not held, such as a primitive called
// by a host outside a command. Other compilers see nothing.
//
// There is one writer, `projectWriter`, for every project: the analysis knows a function's
// requirement by its declaration, so it cannot tie the handler a command receives to the lock
// of the project behind it. What it proves is that a primitive runs where some project's
// writer is held; that this is the handler's own project stays the project's business.
//
// The writer is taken where the project takes its write lock around a command, an undo, a
// redo or a restore (`Lock`), and claimed without a lock where commands run on the thread that
// runs them by another rule (`Claim`). The lock itself stays unknown to the analysis (see
// `ReadWriteMutex`): it re-enters, which the writer does not, so a function that holds the
// writer cannot take it again.
class ORVANTA_EXPORT ORVANTA_CAPABILITY("project writer") ProjectWriter {
 public:
  class Lock;
  class Claim;
};

// The one writer that `ORVANTA_UNDER_WRITE_LOCK` requires.
inline constexpr ProjectWriter projectWriter{};

// A function that runs only where the project's writer is held: a command runs, under the
// project's write lock. Placed after the parameters and qualifiers, before `override`.
#define ORVANTA_UNDER_WRITE_LOCK ORVANTA_REQUIRES(::Orvanta::projectWriter)

// Holds the write lock of `mutex` (a `ReadWriteMutex::ScopedWriteLock`, with its refusal of an
// upgrade) and the writer for its lifetime: what the project holds around each command, undo,
// redo and restore.
class ORVANTA_EXPORT ORVANTA_SCOPED_CAPABILITY ProjectWriter::Lock {
 public:
  explicit Lock(ReadWriteMutex& mutex) ORVANTA_ACQUIRE(projectWriter) : lock_(mutex) {}
  ~Lock() ORVANTA_RELEASE() = default;

  Lock(Lock const&) = delete;
  Lock& operator=(Lock const&) = delete;

 private:
  ReadWriteMutex::ScopedWriteLock lock_;
};

// Holds the writer for its lifetime and takes no lock: the caller vouches that it runs commands
// as their project allows, which the analysis cannot see. The update queue claims it for its
// run, which the project's write lock covers within a command and the thread that runs commands
// outside one; a test claims it to run a command with a handler of its own, or to set a project
// up through the primitives on its one thread.
class ORVANTA_EXPORT ORVANTA_SCOPED_CAPABILITY ProjectWriter::Claim {
 public:
  Claim() ORVANTA_ACQUIRE(projectWriter) {}
  // Written out: the analysis sees a claim's end only where its destructor is not trivial.
  ~Claim() ORVANTA_RELEASE() {}  // NOLINT(modernize-use-equals-default)

  Claim(Claim const&) = delete;
  Claim& operator=(Claim const&) = delete;
};

}  // namespace Orvanta
