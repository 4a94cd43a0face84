/*
 * The protocol of the project lock (`ReadWriteMutex`, read through `ProjectReadLock`) for the
 * SPIN model checker. Each scene below is a few threads, each running a short program of guards
 * (make one, end the innermost); the checker tries every interleaving of their steps. From the
 * repository's root, in a scratch folder (the checker writes its files where it runs):
 *
 *   model=$PWD/src/orvanta/model/detail/lock/protocol/ProjectLock.pml
 *   cd "$(mktemp -d)" && spin -o3 -a -DSCENE=1 "$model" && gcc -DSAFETY -o pan pan.c &&
 *     ./pan -m20000 -w21
 *
 * (scripts/check_lock_model.sh runs every scene.) It must find no assertion violated and no
 * invalid end state, which is a deadlock: a thread blocked on the registry's mutex or on a
 * condition, with nothing left to wake it. ProjectLock_queuedReadsCounted.pml is the admission
 * that counts a read queued for the registry's mutex as inside and wakes nobody when it lets a
 * reader in, which fails.
 *
 * The lock's own code is checked too, under a scheduler that explores its schedules
 * (tests/scheduler/): that check runs the code itself, with stores made visible as late as x86
 * allows, but explores schedules within a bound on deviations; this one explores every
 * interleaving of larger scenes, of a model that assumes every store is seen at once.
 *
 * ---- What a step is
 *
 * The model assumes sequential consistency: every step sees every earlier step of every thread.
 * The lock gets that where it matters from its fences (the kernel's membarrier on the writer's
 * side with compiler barriers on the readers', or sequentially consistent read-modify-writes
 * where the kernel refuses membarrier), which are the C++ code's to get right: the writer's
 * fence is here a step with no effect of its own.
 *
 * One step is one atomic action of the code that another thread can observe or affect: a load,
 * a store or a read-modify-write of a word that threads touch without the registry's mutex (the
 * gate, a slot's counters, queued mark and word, `waiting`, the project's owner count); an
 * acquire or a release of the registry's mutex; a condition wait, which releases the mutex and
 * blocks until notified (waking and taking the mutex again are one step); notify_all marks every
 * waiter notified. What no other thread can observe or affect at that moment joins the step
 * before it: the counts the registry's mutex guards (`levels_`, `owner_`, `waitingWriters_`,
 * `waitingReaders_`, `asleepReaders_`, `threadReads_`, the conditions' waiters) while it is
 * held; a thread's own slot counters and queued mark while it holds that mutex (other threads
 * read them only under it); `waiting` read under the mutex (it changes only under it); the slot
 * words read under the mutex, which change under it but for a thread binding its own slot, a
 * step of its own while the slot holds no read (`bind`), which the model leaves out (below); the
 * choice of the thread's next guard. No step holds two actions another thread can see.
 *
 * Abstractions:
 * - each thread has at most one slot per lock, bound to it from the start and never rebound (so
 *   no slot word changes without the registry's mutex); a
 *   slot's counters are one count `h` (entered - left - leftElsewhere), and `held()` is one load
 *   of it (the code loads `left` before `entered`, which can only count more);
 * - `readerWakeups_` is not kept: a reader that returns from the wait without SPURIOUS was
 *   reached by a wake-up (`notify_all` on the readers' condition is called only by
 *   `wakeHeldBackReaders`); with -DSPURIOUS=1 any wait may also return by itself;
 * - a scan visits the other threads' slots in the order of their pids (the code: the
 *   registry's records in the order they were made); scene 1 puts X's slot first or, with
 *   -DXPID=3, last;
 * - `owner_` is cleared when `levels_` falls to 0 (the code leaves it stale and reads it only
 *   while `levels_` > 0);
 * - in scenes where no lock dies the slot words and the projects never change, and the keyed
 *   fast path's loads of them (the word before and after counting, `expired()`) are left out; a
 *   refused reader's last look at its project (`liveProjectLock`, which finds it gone) is left
 *   out too;
 * - releases on another thread than the one that took the read (shared guards), a guard that
 *   ends before one made after it, and exceptions other than the refusal of a project that is
 *   gone are not modelled;
 * - a dying lock always takes the whole way: the code's two shortcuts, a death with no slot bound
 *   to the lock since its reads last ended (`bindings_`, which only a binding, left out above,
 *   changes) and a death that marks no slot and finds no reader waiting (no count to fence
 *   for, and no one to wait for), are where every slot is bound and the whole way finds nothing.
 *
 * ---- Labels and the code they stand for
 *
 *   next         the thread's first guard (each later one is chosen in the step that ended the
 *                one before: the thread's program, `PROG`)
 *   rd_nested    ProjectReadLock::lock: `holderIn` finds a guard of the thread that
 *                holds the lock: the new guard takes nothing
 *   rd_bound     ProjectReadLock::lock: slot->lock.load(relaxed) of the keyed slot
 *   rd_gone      lockSlowly -> lockThroughProject -> liveProjectLock: project.lock() finds no
 *                project: refused (throwProjectGone)
 *   rd_enter     ReaderRegistry::enter: entered + 1 (the read is counted); also the start of
 *                ReadWriteMutex::ScopedReadLock::ScopedReadLock
 *   rd_reload    ProjectReadLock::lock: slot->lock.load(seq_cst) != bound
 *   rd_expired   ProjectReadLock::lock: project.expired()
 *   rd_undo      ProjectReadLock::lock: ReaderRegistry::releaseAsOwner after either
 *                (then rl_waiting), and refused
 *   rd_gate      ReadWriteMutex::enterThrough: gate_.load(); zero: held
 *   eh_queued    ReadWriteMutex::enterHeldBack: slot.queued.store(1)
 *   eh_lock      enterHeldBack: guard.lock(); slot.queued.store(0); the writer's own read:
 *                leave(slot), ++levels_
 *   eh_decide    enterHeldBack: readerMayEnter(readers() - 1); let in: wakeHeldBackReaders()
 *                and the guard's release; held back: leave(slot), then sleepHeldBack up to
 *                readersCondition_.wait, which releases the mutex
 *   eh_woken     sleepHeldBack: the wait returns, --waitingReaders_ (and --asleepReaders_ when
 *                it woke by itself); enterHeldBack: the slot word is no longer the lock:
 *                refused, writers.notify_all(); otherwise ReaderRegistry::enter(slot) and
 *                readers() again
 *   eh_unlock    the release of the registry's mutex that ends the function holding it
 *   lr           ReadWriteMutex::lockReadAsThread: the mutex; the writer's own read
 *   lr_decide    lockReadAsThread: readerMayEnter(readers()); listRead and
 *                wakeHeldBackReaders(), or sleepHeldBack
 *   lr_woken     sleepHeldBack: the wait returns
 *   sc_queued    ReaderRegistry::readersOf -> ReaderSlot::inside(): queued.load() of another
 *                thread's slot
 *   sc_held      ReaderSlot::inside() -> held(), and the slot's word: its count
 *   wr           ReadWriteMutex::lockWrite: the mutex; re-entry, ++levels_
 *   wr_gate      lockWrite: gate_.store(1)
 *   wr_fence     lockWrite: ReaderRegistry::writerFence()
 *   wr_decide1   lockWrite: writerMayEnter(): enter and release the mutex, or
 *                ++waitingWriters_ and waiting.fetch_add(1)
 *   wr_fence2    lockWrite: writerFence()
 *   wr_decide2   lockWrite: while (!writerMayEnter()) writers.wait(); leaving the loop:
 *                waiting.fetch_sub(1), --waitingWriters_, levels_ = 1
 *   wr_woken     lockWrite: writers.wait() returns
 *   uw           ReadWriteMutex::unlockWrite (a write lock or a writer level ends): the mutex,
 *                --levels_; wakeAfterWrite: writers.notify_all() while a writer waits
 *   uw_gate      wakeAfterWrite: gate_.store(0), wakeHeldBackReaders()
 *   rl           ReaderRegistry::releaseAsOwner (kOwnSlot) or release (kSlot): left + 1
 *   rl_waiting   releaseAsOwner, release: waiting.load()
 *   rl_wake      ReaderRegistry::wakeWriters: the mutex, writers.notify_all()
 *   ut           ReadWriteMutex::unlockThread: the mutex, the listed read ends, notify
 *   dr           the project's last owner lets go: its owner count falls to zero
 *   dr_lock      ReadWriteMutex::~ReadWriteMutex: the mutex; the thread's own slot L | kDying
 *   dr_mark      ~ReadWriteMutex: compare_exchange(L, L | kDying) on another thread's slot
 *   dr_fence     ~ReadWriteMutex: registry.writerFence()
 *   dr_slot      ~ReadWriteMutex, othersRemain(): another thread's slot.held() and word
 *   dr_waiting   ~ReadWriteMutex: waiting.fetch_add(1)
 *   dr_fence2    ~ReadWriteMutex: writerFence()
 *   dr_wake      ~ReadWriteMutex: othersRemain() from waitingReaders_ (every reader held back
 *                has been woken: asleepReaders_ = 0, checked)
 *   dr_wait      ~ReadWriteMutex: registry.writers.wait()
 *   dr_woken     ~ReadWriteMutex: the wait returns
 *   dr_unwaiting ~ReadWriteMutex: waiting.fetch_sub(1)
 *   dr_unmark    ~ReadWriteMutex: compare_exchange(L | kDying, 0) on another thread's slot (the
 *                thread's own, L | kDead while it holds reads through it, joins the step
 *                before)
 *   dr_unlock    ~ReadWriteMutex returns, releasing the mutex: the lock is gone
 *
 * ---- What is checked (each assertion names its property, which pan reports when it fails)
 *
 * The properties that the lock's header lists are named here as there and in the scheduled
 * scenes' failures: `exclusion`, `heldBackReadersAwake`, `letInOnReadersInside`,
 * `deathEndsClean`, `noDeathUnderAnotherRead`, `noTouchAfterDeath`, and `noThreadWaitsForEver`,
 * which pan reports as an invalid end state and the check script by its name. The others check
 * the counts and the model's own bookkeeping. The header's `heldBackRefusedOnceDying` (a reader
 * asleep held back when the lock begins dying is refused on waking) is the refusal at `eh_woken`
 * itself here, which the scenes check on the code.
 *
 * The monitor, in every state: no writer inside while another thread's reader is inside
 * (`exclusion`). And wherever the registry's mutex is free (`countsAtRest`): `gate_` != 0
 * exactly while a writer holds or waits;
 * `asleepReaders_` <= `waitingReaders_`; readers asleep only while a writer holds or waits;
 * `waitingReaders_` is the number of readers waiting on the condition and `asleepReaders_` the
 * number of them no wake-up reached; and no reader sleeps held back (waits with no wake-up on its
 * way) while the lock is held by readers and by no writer: it would sleep on while readers come
 * and go (`heldBackReadersAwake`). Every count stays >= 0 (`countsNeverNegative`).
 *
 * A reader let in on the slow path is let in on readers inside: each other thread's slot counts
 * what that thread had inside or in the fast path's window (counted, not yet marked queued; in
 * the admission that counts queued reads, not yet through the gate) at some instant while the
 * slot was read, `sumLo` <= count <= `sumHi`: never a read that is queued or held back
 * (`scanCountsReadersInside`). And the admission itself: a reader is let in while a writer waits
 * only when readers were inside or in the window at some instant of its scan, or it reads inside
 * a read of its own (`letInOnReadersInside`); -DWRITER_HOLDS_BACK=0 lets readers in regardless,
 * which the check script requires to fail it.
 *
 * A dying lock: it begins with no writer holding or waiting and no listed read (`deathOfAFreeLock`)
 * and no reader held back asleep (`noneAsleepAtDeath`); it ends with no reader waiting on its
 * condition and no slot still bound to it or marked dying (`deathEndsClean`), and with no other
 * thread's reader inside, another thread's read counted only in the window of a fast path that
 * will find its slot changed (`noDeathUnderAnotherRead`); nothing touches the lock once it is
 * gone (`noTouchAfterDeath`); a
 * refused reader holds and counts nothing (`refusedHoldsNothing`). A thread that asks for the
 * write lock holds no read of it, as the scenes have it (`noUpgradeAsked`).
 *
 * Each `printf("reached: ...")` marks a path; the script checks that each scene reaches the
 * paths it is there for (pan lists the marks it did not reach; -o3 keeps each one a step of its
 * own, so that none hides in a merged one).
 *
 * ---- Scenes (-DSCENE=n)
 *
 * 1  P's writer W writes twice; X writes Q and reads P inside; R1 and R2 each read P and Q
 *    inside it. X, held back on P, must not sleep on while R1 and R2 hold P and wait for Q.
 *    -DXPID=n runs X as thread n (1 to 3).
 * 2  Readers nested both ways (A reads P then Q inside, B reads Q then P inside), a writer on
 *    each lock.
 * 3  P dies: W writes P, then reads it and lets the project go (its own read is left dead),
 *    while two keyed readers race it: held back, woken, let in, or refused.
 * 4  P's writer re-enters its write lock and reads inside it, a guard nested in that read; a
 *    reader takes the mutex's own read lock inside its guard while the writer waits; a thread
 *    with no free slot reads as a listed reader.
 * 5  Two writers of P hand it over while two readers are held back.
 * 6  T, a thread with no free slot, reads P as a listed reader and Q inside it, listed too, while
 *    a writer waits on each; R reads Q and P inside it.
 */

#ifndef SCENE
#define SCENE 1
#endif
/* A reader on its way to the slow path marks its slot queued, and readers() counts only the
   reads inside. */
#ifndef QUEUED_MARK
#define QUEUED_MARK 1
#endif
/* A reader let in on the slow path wakes the readers held back. */
#ifndef WAKE_ON_ENTRY
#define WAKE_ON_ENTRY 1
#endif
/* A reader is held back while a writer waits and no reader is inside (0: let in regardless). */
#ifndef WRITER_HOLDS_BACK
#define WRITER_HOLDS_BACK 1
#endif
/* A thread waiting on a condition may also wake by itself. */
#ifndef SPURIOUS
#define SPURIOUS 0
#endif

#define MAXT 4 /* threads, at most */
#define NL 2   /* locks */
#define P 0
#define Q 1
#define FREE 15
#define NOSLOT 255
#define DEPTH 4 /* guards alive on one thread, at most */

/* A slot word. */
#define W_UNBOUND 0
#define W_LIVE 1  /* L */
#define W_DYING 2 /* L | kDying */
#define W_DEAD 3  /* L | kDead */

/* A thread's program: each entry an operation and its lock, OP(code, lock). */
#define DONE 0
#define RD 1   /* a ProjectReadLock, keyed to the project */
#define SR 2   /* a ReadWriteMutex::ScopedReadLock */
#define LR 3   /* a ProjectReadLock of a thread whose slots are all busy: listed */
#define WR 4   /* a ScopedWriteLock */
#define END 5  /* the thread's innermost guard ends */
#define DROP 6 /* the thread lets the project go, the last owner: the lock dies */
#define OP(code, lock) ((code) * NL + (lock))
#define AT(i, x, rest) (pc == (i) -> (x) : (rest))

/* How a guard holds its lock (the stack of a thread's guards keeps kind * 4 + guard * 2 + lock,
   guard = 1 for a ProjectReadLock that holds the lock itself, in which a later one nests). */
#define K_NONE 0   /* nothing: nested, or refused */
#define K_SLOT 1   /* counted in the slot, released on its thread (kOwnSlot) */
#define K_SCOPED 2 /* counted in the slot (kSlot) */
#define K_LEVEL 3  /* a writer level (kWriterLevel) */
#define K_LISTED 4 /* listed (kThread) */
#define K_WRITE 5  /* the write lock */

/* Where a scan returns. */
#define R_EH 1
#define R_LR 2
#define R_WR1 3
#define R_WR2 4
#define R_DR1 5
#define R_DR2 6

#if SCENE == 1
#define NT 4
#define DEATH 0
#ifndef XPID
#define XPID 1 /* X's thread, 1 to 3: where a scan meets X's slot among R1's and R2's */
#endif
#define SLOTS_P 14                   /* X, R1, R2 */
#define SLOTS_Q (14 & ~(1 << XPID)) /* R1, R2 */
#define PROG_W AT(0, OP(WR, P), AT(1, OP(END, 0), AT(2, OP(WR, P), AT(3, OP(END, 0), DONE))))
#define PROG_X AT(0, OP(WR, Q), AT(1, OP(RD, P), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG_R AT(0, OP(RD, P), AT(1, OP(RD, Q), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG (t == 0 -> PROG_W : (t == XPID -> PROG_X : PROG_R))
#elif SCENE == 2
#define NT 4
#define DEATH 0
#define SLOTS_P 3 /* A, B */
#define SLOTS_Q 3
#define PROG_A AT(0, OP(RD, P), AT(1, OP(RD, Q), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG_B AT(0, OP(RD, Q), AT(1, OP(RD, P), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG_WP AT(0, OP(WR, P), AT(1, OP(END, 0), DONE))
#define PROG_WQ AT(0, OP(WR, Q), AT(1, OP(END, 0), DONE))
#define PROG (t == 0 -> PROG_A : (t == 1 -> PROG_B : (t == 2 -> PROG_WP : PROG_WQ)))
#elif SCENE == 3
#define NT 3
#define DEATH 1
#define SLOTS_P 7 /* W, R1, R2 */
#define SLOTS_Q 0
#define PROG_W                                                                                  \
  AT(0, OP(WR, P), AT(1, OP(END, 0), AT(2, OP(RD, P), AT(3, OP(DROP, P), AT(4, OP(END, 0), DONE)))))
#define PROG_R AT(0, OP(RD, P), AT(1, OP(END, 0), DONE))
#define PROG (t == 0 -> PROG_W : PROG_R)
#elif SCENE == 4
#define NT 3
#define DEATH 0
#define SLOTS_P 3 /* W, R; T has no free slot */
#define SLOTS_Q 0
#define PROG_W                                                                                  \
  AT(0, OP(WR, P), AT(1, OP(WR, P), AT(2, OP(END, 0), AT(3, OP(RD, P),                          \
  AT(4, OP(RD, P), AT(5, OP(END, 0), AT(6, OP(END, 0), AT(7, OP(END, 0), DONE))))))))
#define PROG_R AT(0, OP(RD, P), AT(1, OP(SR, P), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG_T AT(0, OP(LR, P), AT(1, OP(END, 0), DONE))
#define PROG (t == 0 -> PROG_W : (t == 1 -> PROG_R : PROG_T))
#elif SCENE == 5
#define NT 4
#define DEATH 0
#define SLOTS_P 12 /* R1, R2 */
#define SLOTS_Q 0
#define PROG_W AT(0, OP(WR, P), AT(1, OP(END, 0), DONE))
#define PROG_R AT(0, OP(RD, P), AT(1, OP(END, 0), DONE))
#define PROG (t < 2 -> PROG_W : PROG_R)
#elif SCENE == 6
#define NT 4
#define DEATH 0
#define SLOTS_P 8 /* R; T has no free slot */
#define SLOTS_Q 8
#define PROG_T AT(0, OP(LR, P), AT(1, OP(LR, Q), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG_WP AT(0, OP(WR, P), AT(1, OP(END, 0), DONE))
#define PROG_WQ AT(0, OP(WR, Q), AT(1, OP(END, 0), DONE))
#define PROG_R AT(0, OP(RD, Q), AT(1, OP(RD, P), AT(2, OP(END, 0), AT(3, OP(END, 0), DONE))))
#define PROG (t == 0 -> PROG_T : (t == 1 -> PROG_WP : (t == 2 -> PROG_WQ : PROG_R)))
#else
#error "SCENE is 1 to 6"
#endif

#define t _pid
#define ME (1 << t)
#define SLOT(u, lock) ((u) * NL + (lock))
#define HASSLOT(u, lock) (((((lock) == P) -> SLOTS_P : SLOTS_Q) >> (u)) & 1)

/* ---- The registry (every lock shares it) */
byte mtx = FREE;       /* ReaderRegistry::mutex: its owner, or FREE */
byte waiting;          /* ReaderRegistry::waiting */
byte wcvWait, wcvNote; /* ReaderRegistry::writers: its waiters, and those of them notified */

/* ---- Each lock */
bit gate[NL];             /* gate_ */
byte levels[NL];          /* levels_ */
byte owner[NL];           /* owner_ */
byte wWriters[NL];        /* waitingWriters_ */
byte wReaders[NL];        /* waitingReaders_ */
byte asleep[NL];          /* asleepReaders_ */
byte listed[NL];          /* threadReadCount_ */
byte rcvWait[NL];         /* readersCondition_: its waiters */
byte rcvNote[NL];         /* and those of them notified */
bit alive[NL] = 1;        /* the project: some owner still holds it */
bit dead[NL];             /* the lock is gone */

/* ---- Each thread's slot for each lock, SLOT(thread, lock) */
byte word[MAXT * NL] = W_LIVE; /* ReaderSlot::lock */
byte h[MAXT * NL];             /* ReaderSlot::held() */
bit q[MAXT * NL];              /* ReaderSlot::queued */
byte lt[MAXT * NL];            /* the thread's entry in threadReads_ */

/* ---- Ghosts: the reads of each slot inside the lock, and the one in the fast path's window
   (counted, not yet marked queued or let in); the reads a scan of another thread's slot could
   see (the least and the most there were while it was read), summed over the scan. */
byte ins[MAXT * NL];
bit win[MAXT * NL];
byte sU = NOSLOT;
byte sLo, sHi, sumLo, sumHi;

/* An assertion named after its property: pan reports "assertion violated <name>". The names
   are hidden, no part of a state. */
hidden byte countsNeverNegative, noTouchAfterDeath, refusedHoldsNothing, scanCountsReadersInside,
           letInOnReadersInside, noUpgradeAsked, deathOfAFreeLock, noneAsleepAtDeath,
           deathEndsClean, noDeathUnderAnotherRead, exclusion, countsAtRest, heldBackReadersAwake;
#define CHECK(name, condition) name = (condition); assert(name)

inline dec(x) {
  CHECK(countsNeverNegative, x > 0);
  x--
}

/* Any access to the lock's own memory. */
inline touch(lock) {
  CHECK(noTouchAfterDeath, !dead[lock])
}

/* A thread's reads inside or in the window changed: the slot being read sees the new number. */
inline moved(slot) {
  if
  :: sU == slot ->
    sLo = (ins[slot] + win[slot] < sLo -> ins[slot] + win[slot] : sLo);
    sHi = (ins[slot] + win[slot] > sHi -> ins[slot] + win[slot] : sHi)
  :: else -> skip
  fi
}

inline notifyWriters() {
  wcvNote = wcvNote | wcvWait
}

/* ReadWriteMutex::wakeHeldBackReaders */
inline wakeHeldBack(lock) {
  if
  :: wReaders[lock] > 0 -> asleep[lock] = 0; rcvNote[lock] = rcvWait[lock]
  :: else -> skip
  fi
}

inline push(k, guard) {
  stk[depth] = (k) * 4 + (guard) * 2 + L;
  holding = holding | ((guard) << L);
  depth++
}

/* The next thread slot after u (from u = 0 when first) that another thread has for L. */
inline skipToOther(u) {
  do
  :: u < NT && (u == t || !HASSLOT(u, L)) -> u++
  :: else -> break
  od
}

inline returnFromScan() {
  if
  :: ret == R_EH -> goto eh_decide
  :: ret == R_LR -> goto lr_decide
  :: ret == R_WR1 -> goto wr_decide1
  :: else -> goto wr_decide2
  fi
}

/* readers(): from the first other thread's slot; the caller holds the registry's mutex. */
inline scanStart() {
  c = 0;
  u = 0;
  skipToOther(u);
  if
  :: u < NT ->
#if QUEUED_MARK
    goto sc_queued
#else
    goto sc_held
#endif
  :: else -> u = 0; returnFromScan()
  fi
}

/* The thread's own slot, which only it changes: its count in readers(). */
#define OWN (HASSLOT(t, L) && word[s] == W_LIVE -> h[s] - q[s] : 0)

inline scanDone() {
  sumLo = 0;
  sumHi = 0;
  c = 0
}

/* othersRemain(): from waitingReaders_, then the other threads' slots. */
inline remainStart() {
  if
  :: wReaders[L] > 0 -> remainAnswer(1)
  :: else ->
    u = 0;
    skipToOther(u);
    if
    :: u < NT -> goto dr_slot
    :: else -> u = 0; remainAnswer(0)
    fi
  fi
}

inline remainAnswer(yes) {
  if
  :: ret == R_DR1 && yes -> goto dr_waiting
  :: ret == R_DR1 && !yes -> unmarkStart()
  :: ret == R_DR2 && yes -> goto dr_wait
  :: else -> goto dr_unwaiting
  fi
}

/* The marks end: the thread's own slot (dead while it holds reads through it), then the
   others'. */
inline unmarkStart() {
  if
  :: word[s] == W_DYING && h[s] > 0 -> word[s] = W_DEAD
  :: word[s] == W_DYING && h[s] == 0 -> word[s] = W_UNBOUND
  :: else -> skip
  fi;
  u = 0;
  skipToOther(u);
  if
  :: u < NT -> goto dr_unmark
  :: else -> u = 0; goto dr_unlock
  fi
}

/* The thread's program: the entry at pc. A guard nested in one of the thread's that holds its
   lock takes nothing (holderIn). Joins the step that ended the entry before. */
inline dispatch() {
  op = PROG;
  L = op % NL;
  op = op / NL;
  s = SLOT(t, L);
  kind = 0;
  bound = 0;
  if
  :: op == DONE -> goto finished
  :: op == RD && ((holding >> L) & 1) -> goto rd_nested
  :: op == RD && !((holding >> L) & 1) -> kind = K_SLOT;
#if DEATH
    goto rd_bound
#else
    goto rd_enter
#endif
  :: op == SR -> kind = K_SCOPED; goto rd_enter
  :: op == LR -> goto lr
  :: op == WR -> goto wr
  :: op == DROP -> goto dr
  :: op == END ->
    depth--;
    kind = stk[depth] / 4;
    L = stk[depth] % 2;
    s = SLOT(t, L);
    holding = holding & ~(((stk[depth] / 2) % 2) << L);
    stk[depth] = 0;
    if
    :: kind == K_NONE -> pc++; goto next
    :: kind == K_SLOT || kind == K_SCOPED -> goto rl
    :: kind == K_LEVEL || kind == K_WRITE -> goto uw
    :: else -> goto ut
    fi
  fi
}

#define FINISH pc++; dispatch()

/* At a lock's death: thread u's slot is bound to it no longer, and, but for the dying thread, u
   reads it no more (a read in the window will find its slot changed). */
#define UNBOUND(u, lock) (word[SLOT(u, lock)] != W_LIVE && word[SLOT(u, lock)] != W_DYING || !HASSLOT(u, lock))
#define GONE_FOR(u, lock) (t == (u) || ins[SLOT(u, lock)] == 0 && (h[SLOT(u, lock)] == 0 || win[SLOT(u, lock)]))

active [NT] proctype Thread() {
  byte pc;         /* the next entry of the thread's program */
  byte op;         /* the entry under way: its operation, its lock, the thread's slot for it */
  byte L;
  byte s;
  byte stk[DEPTH]; /* the thread's guards, innermost last */
  byte depth;
  byte holding;    /* bit L: a guard of the thread holds L */
  byte kind;       /* how the read being taken is to be held */
  byte u;          /* a scan's position */
  bit qv;          /* the queued mark a scan loaded */
  byte ret;        /* where a scan returns */
  short c;         /* a scan's count */
  byte bound;      /* the slot word the keyed fast path loaded */

next:
  atomic {
    dispatch()
  }

rd_nested:
  atomic {
    printf("reached: a guard nested in one that holds the lock\n");
    push(K_NONE, 0);
    FINISH
  }

  /* ---- A read counted in the thread's slot: the fast path */
#if DEATH
rd_bound:
  atomic {
    bound = word[s];
    if
    :: bound != W_LIVE -> goto rd_gone
    :: else -> skip
    fi
  }
#endif
rd_enter:
  atomic {
    h[s]++;
    win[s] = 1;
    moved(s);
#if DEATH
    if
    :: kind == K_SCOPED -> goto rd_gate
    :: else -> skip
    fi
#endif
  }
#if DEATH
rd_reload:
  atomic {
    if
    :: word[s] != bound -> printf("reached: refused, the slot marked after counting\n"); goto rd_undo
    :: else -> skip
    fi
  }
rd_expired:
  atomic {
    if
    :: !alive[L] -> printf("reached: refused, the project expired\n"); goto rd_undo
    :: else -> skip
    fi
  }
#endif
rd_gate:
  atomic {
    touch(L);
    if
    :: gate[L] == 0 ->
      win[s] = 0;
      ins[s]++;
      push(kind, kind == K_SLOT);
      FINISH
    :: else ->
#if QUEUED_MARK
      goto eh_queued
#else
      win[s] = 0;
      moved(s);
      goto eh_lock
#endif
    fi
  }
#if DEATH
rd_gone:
  atomic {
    printf("reached: refused, the project gone\n");
    CHECK(refusedHoldsNothing, !alive[L] && h[s] == ins[s] && !win[s]);
    push(K_NONE, 0);
    FINISH
  }
rd_undo:
  atomic {
    dec(h[s]);
    win[s] = 0;
    moved(s);
    CHECK(refusedHoldsNothing, !alive[L] && h[s] == ins[s]);
    push(K_NONE, 0);
    goto rl_waiting
  }
#endif

  /* ---- Held back: enterHeldBack */
#if QUEUED_MARK
eh_queued:
  atomic {
    q[s] = 1;
    win[s] = 0;
    moved(s)
  }
#endif
eh_lock:
  atomic {
    mtx == FREE -> mtx = t;
    q[s] = 0;
    touch(L);
    if
    :: levels[L] > 0 && owner[L] == t ->
      printf("reached: the writer's own read\n");
      dec(h[s]);
      if
      :: waiting > 0 -> notifyWriters()
      :: else -> skip
      fi;
      levels[L]++;
      push(K_LEVEL, kind == K_SLOT);
      goto eh_unlock
    :: else -> ret = R_EH; scanStart()
    fi
  }
eh_decide:
  atomic {
    if
    :: levels[L] == 0 && (c + OWN + listed[L] - 1 > 0 || wWriters[L] == 0 || !WRITER_HOLDS_BACK) ->
      CHECK(scanCountsReadersInside, sumLo <= c && c <= sumHi);
      CHECK(letInOnReadersInside, wWriters[L] == 0 || sumHi + ins[s] + listed[L] > 0);
      if
      :: wWriters[L] > 0 -> printf("reached: a reader let in while a writer waits\n")
      :: else -> skip
      fi;
#if WAKE_ON_ENTRY
      wakeHeldBack(L);
#endif
      ins[s]++;
      push(kind, kind == K_SLOT);
      scanDone();
      mtx = FREE;
      FINISH
    :: else ->
      printf("reached: a reader held back\n");
      dec(h[s]);
      if
      :: waiting > 0 -> notifyWriters()
      :: else -> skip
      fi;
      wReaders[L]++;
      asleep[L]++;
      rcvWait[L] = rcvWait[L] | ME;
      scanDone();
      mtx = FREE
    fi
  }
eh_woken:
  atomic {
    if
    :: (rcvNote[L] & ME) && mtx == FREE -> mtx = t
#if SPURIOUS
    :: !(rcvNote[L] & ME) && mtx == FREE ->
      printf("reached: a held-back reader woke by itself\n");
      mtx = t;
      dec(asleep[L])
#endif
    fi;
    rcvWait[L] = rcvWait[L] & ~ME;
    rcvNote[L] = rcvNote[L] & ~ME;
    touch(L);
    dec(wReaders[L]);
    if
    :: word[s] != W_LIVE ->
      printf("reached: refused on waking, the slot marked\n");
      CHECK(refusedHoldsNothing, kind == K_SLOT && h[s] == ins[s] && !win[s]);
      notifyWriters();
      push(K_NONE, 0);
      goto eh_unlock
    :: else ->
      printf("reached: a held-back reader woken\n");
      h[s]++;
      ret = R_EH;
      scanStart()
    fi
  }
eh_unlock:
  atomic {
    mtx = FREE;
    FINISH
  }

  /* ---- Listed: lockReadAsThread */
lr:
  atomic {
    mtx == FREE -> mtx = t;
    touch(L);
    if
    :: levels[L] > 0 && owner[L] == t -> levels[L]++; push(K_LEVEL, 1); goto eh_unlock
    :: else -> ret = R_LR; scanStart()
    fi
  }
lr_decide:
  atomic {
    if
    :: levels[L] == 0 && (c + listed[L] > 0 || wWriters[L] == 0 || !WRITER_HOLDS_BACK) ->
      CHECK(scanCountsReadersInside, sumLo <= c && c <= sumHi);
      CHECK(letInOnReadersInside, wWriters[L] == 0 || sumHi + listed[L] > 0);
      printf("reached: a listed reader let in\n");
      listed[L]++;
      lt[s]++;
#if WAKE_ON_ENTRY
      wakeHeldBack(L);
#endif
      push(K_LISTED, 1);
      scanDone();
      mtx = FREE;
      FINISH
    :: else ->
      printf("reached: a listed reader held back\n");
      wReaders[L]++;
      asleep[L]++;
      rcvWait[L] = rcvWait[L] | ME;
      scanDone();
      mtx = FREE
    fi
  }
lr_woken:
  atomic {
    if
    :: (rcvNote[L] & ME) && mtx == FREE -> mtx = t
#if SPURIOUS
    :: !(rcvNote[L] & ME) && mtx == FREE -> mtx = t; dec(asleep[L])
#endif
    fi;
    rcvWait[L] = rcvWait[L] & ~ME;
    rcvNote[L] = rcvNote[L] & ~ME;
    touch(L);
    dec(wReaders[L]);
    ret = R_LR;
    scanStart()
  }

  /* ---- readers(): the other threads' slots, one by one */
#if QUEUED_MARK
sc_queued:
  atomic {
    qv = q[SLOT(u, L)];
    sU = SLOT(u, L);
    sLo = ins[sU] + win[sU];
    sHi = sLo
  }
#endif
sc_held:
  atomic {
#if !QUEUED_MARK
    sU = SLOT(u, L);
    sLo = ins[sU] + win[sU];
    sHi = sLo;
#endif
    if
    :: word[sU] == W_LIVE ->
      c = c + h[sU] - qv;
      sumLo = sumLo + sLo;
      sumHi = sumHi + sHi
    :: else -> skip
    fi;
    sU = NOSLOT;
    sLo = 0;
    sHi = 0;
    qv = 0;
    u++;
    skipToOther(u);
    if
    :: u < NT ->
#if QUEUED_MARK
      goto sc_queued
#else
      goto sc_held
#endif
    :: else -> u = 0; returnFromScan()
    fi
  }

  /* ---- The write lock: lockWrite, unlockWrite */
wr:
  atomic {
    mtx == FREE -> mtx = t;
    touch(L);
    if
    :: levels[L] > 0 && owner[L] == t ->
      printf("reached: the write lock re-entered\n");
      levels[L]++;
      push(K_WRITE, 0);
      goto eh_unlock
    :: else -> CHECK(noUpgradeAsked, h[s] == 0 && lt[s] == 0) /* threadReads(self) */
    fi
  }
wr_gate:
  gate[L] = 1;
wr_fence:
  atomic {
    skip;
    ret = R_WR1;
    scanStart()
  }
wr_decide1:
  atomic {
    if
    :: levels[L] == 0 && c + OWN + listed[L] == 0 ->
      levels[L] = 1;
      owner[L] = t;
      push(K_WRITE, 0);
      scanDone();
      mtx = FREE;
      FINISH
    :: else -> wWriters[L]++; waiting++; scanDone()
    fi
  }
wr_fence2:
  atomic {
    skip;
    ret = R_WR2;
    scanStart()
  }
wr_decide2:
  atomic {
    if
    :: levels[L] == 0 && c + OWN + listed[L] == 0 ->
      dec(waiting);
      dec(wWriters[L]);
      levels[L] = 1;
      owner[L] = t;
      push(K_WRITE, 0);
      scanDone();
      goto eh_unlock
    :: else ->
      printf("reached: a writer waits\n");
      wcvWait = wcvWait | ME;
      scanDone();
      mtx = FREE
    fi
  }
wr_woken:
  atomic {
    if
    :: (wcvNote & ME) && mtx == FREE -> mtx = t
#if SPURIOUS
    :: !(wcvNote & ME) && mtx == FREE -> mtx = t
#endif
    fi;
    wcvWait = wcvWait & ~ME;
    wcvNote = wcvNote & ~ME;
    touch(L);
    ret = R_WR2;
    scanStart()
  }
uw:
  atomic {
    mtx == FREE -> mtx = t;
    touch(L);
    dec(levels[L]);
    if
    :: levels[L] > 0 -> goto eh_unlock
    :: levels[L] == 0 && wWriters[L] > 0 ->
      printf("reached: the write lock left to a waiting writer\n");
      owner[L] = 0;
      notifyWriters();
      goto eh_unlock
    :: else -> owner[L] = 0
    fi
  }
uw_gate:
  atomic {
    gate[L] = 0;
    wakeHeldBack(L);
    goto eh_unlock
  }

  /* ---- A counted read ends: ReaderRegistry::releaseAsOwner, release */
rl:
  atomic {
    dec(h[s]);
    dec(ins[s]);
    moved(s)
  }
rl_waiting:
  atomic {
    if
    :: waiting > 0 -> skip
    :: else -> FINISH
    fi
  }
rl_wake:
  atomic {
    mtx == FREE -> mtx = t;
    notifyWriters();
    goto eh_unlock
  }

  /* ---- A listed read ends: unlockThread */
ut:
  atomic {
    mtx == FREE -> mtx = t;
    touch(L);
    dec(listed[L]);
    dec(lt[s]);
    if
    :: waiting > 0 -> notifyWriters()
    :: else -> skip
    fi;
    goto eh_unlock
  }

  /* ---- The lock dies: ~ReadWriteMutex */
dr:
  alive[L] = 0;
dr_lock:
  atomic {
    mtx == FREE -> mtx = t;
    touch(L);
    CHECK(deathOfAFreeLock, levels[L] == 0 && wWriters[L] == 0 && listed[L] == 0);
    if
    :: HASSLOT(t, L) && word[s] == W_LIVE -> word[s] = W_DYING
    :: else -> skip
    fi;
    u = 0;
    skipToOther(u);
    if
    :: u < NT -> goto dr_mark
    :: else -> u = 0; goto dr_fence
    fi
  }
dr_mark:
  atomic {
    if
    :: word[SLOT(u, L)] == W_LIVE -> word[SLOT(u, L)] = W_DYING
    :: else -> skip
    fi;
    u++;
    skipToOther(u);
    if
    :: u < NT -> goto dr_mark
    :: else -> u = 0
    fi
  }
dr_fence:
  atomic {
    skip;
    ret = R_DR1;
    remainStart()
  }
dr_slot:
  atomic {
    if
    :: h[SLOT(u, L)] > 0 && word[SLOT(u, L)] == W_DYING -> u = 0; remainAnswer(1)
    :: else ->
      u++;
      skipToOther(u);
      if
      :: u < NT -> goto dr_slot
      :: else -> u = 0; remainAnswer(0)
      fi
    fi
  }
dr_waiting:
  waiting++;
dr_fence2:
  skip;
dr_wake:
  atomic {
    CHECK(noneAsleepAtDeath, asleep[L] == 0);
    ret = R_DR2;
    remainStart()
  }
dr_wait:
  atomic {
    printf("reached: the dying lock waits for its readers\n");
    wcvWait = wcvWait | ME;
    mtx = FREE
  }
dr_woken:
  atomic {
    if
    :: (wcvNote & ME) && mtx == FREE -> mtx = t
#if SPURIOUS
    :: !(wcvNote & ME) && mtx == FREE -> mtx = t
#endif
    fi;
    wcvWait = wcvWait & ~ME;
    wcvNote = wcvNote & ~ME;
    touch(L);
    remainStart()
  }
dr_unwaiting:
  atomic {
    dec(waiting);
    unmarkStart()
  }
dr_unmark:
  atomic {
    if
    :: word[SLOT(u, L)] == W_DYING -> word[SLOT(u, L)] = W_UNBOUND
    :: else -> skip
    fi;
    u++;
    skipToOther(u);
    if
    :: u < NT -> goto dr_unmark
    :: else -> u = 0
    fi
  }
dr_unlock:
  atomic {
    CHECK(deathEndsClean, wReaders[L] == 0 && rcvWait[L] == 0 && UNBOUND(0, L) &&
          UNBOUND(1, L) && UNBOUND(2, L) && UNBOUND(3, L));
    CHECK(noDeathUnderAnotherRead,
          GONE_FOR(0, L) && GONE_FOR(1, L) && GONE_FOR(2, L) && GONE_FOR(3, L));
    if
    :: HASSLOT(t, L) && word[s] == W_DEAD -> printf("reached: the dying thread's own slot left dead\n")
    :: else -> skip
    fi;
    dead[L] = 1;
    mtx = FREE;
    FINISH
  }

finished:
  skip
}

/* ---- The monitor */
#define BITS(x) (((x) & 1) + (((x) >> 1) & 1) + (((x) >> 2) & 1) + (((x) >> 3) & 1))
#define READ_IN(u, lock) (ins[SLOT(u, lock)] + lt[SLOT(u, lock)])
#define READERS_IN(lock) (READ_IN(0, lock) + READ_IN(1, lock) + READ_IN(2, lock) + READ_IN(3, lock))
#define ASLEEP(lock) (rcvWait[lock] & ~rcvNote[lock])
#define WRITER(lock) (levels[lock] > 0 || wWriters[lock] > 0)
#define EXCLUSION(lock) (levels[lock] == 0 || READERS_IN(lock) == READ_IN(owner[lock], lock))
#define AT_REST(lock)                                                                          \
  ((gate[lock] != 0) == WRITER(lock) && asleep[lock] <= wReaders[lock] &&                      \
   (asleep[lock] == 0 || WRITER(lock)) && asleep[lock] == BITS(ASLEEP(lock)) &&               \
   wReaders[lock] == BITS(rcvWait[lock]))
#define HELD_BACK_AWAKE(lock) (ASLEEP(lock) == 0 || levels[lock] > 0 || READERS_IN(lock) == 0)
#define ALL_HOLD                                                                               \
  (EXCLUSION(P) && EXCLUSION(Q) &&                                                             \
   (mtx != FREE || AT_REST(P) && AT_REST(Q) && HELD_BACK_AWAKE(P) && HELD_BACK_AWAKE(Q)))

active proctype Monitor() {
end:
  atomic {
    !ALL_HOLD ->
    CHECK(exclusion, EXCLUSION(P) && EXCLUSION(Q));
    CHECK(countsAtRest, AT_REST(P) && AT_REST(Q));
    CHECK(heldBackReadersAwake, HELD_BACK_AWAKE(P) && HELD_BACK_AWAKE(Q))
  }
}
