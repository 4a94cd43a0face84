#pragma once

// Clang's thread-safety attributes. With -Wthread-safety the compiler then checks what a
// comment would otherwise only say: which mutex guards a member, which a function must be
// called with, which lock a guard takes and releases. Other compilers see nothing.
#if defined(__clang__)
#define ORVANTA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ORVANTA_THREAD_ANNOTATION(x)
#endif

// A class whose objects are locks.
#define ORVANTA_CAPABILITY(name) ORVANTA_THREAD_ANNOTATION(capability(name))
// A class whose objects hold a lock for their lifetime.
#define ORVANTA_SCOPED_CAPABILITY ORVANTA_THREAD_ANNOTATION(scoped_lockable)
// A member read and written only while the lock is held.
#define ORVANTA_GUARDED_BY(lock) ORVANTA_THREAD_ANNOTATION(guarded_by(lock))
// A function called only while the locks are held.
#define ORVANTA_REQUIRES(...) ORVANTA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// A function that takes the locks it names (naming none: the object itself).
#define ORVANTA_ACQUIRE(...) ORVANTA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// A function that releases the locks it names (naming none: those the object holds).
#define ORVANTA_RELEASE(...) ORVANTA_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
// A function that must not be called while the locks are held.
#define ORVANTA_EXCLUDES(...) ORVANTA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
