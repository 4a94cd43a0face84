#!/usr/bin/env python3
"""Mutation campaign on the project lock's sources; scripts/mutate_lock.sh runs it.

Makes every mutant of the lock's own code by a few operators, each one change of one place:

  delete   a statement that touches shared state (an atomic load, store or read-modify-write, a
           fence, a wait or notification, the registry's mutex or a guard of it, a read counted
           or released, a field the registry's mutex guards), taken out;
  swap     two neighbouring statements (or blocks) of one block, one of which touches shared
           state, in the other order;
  order    a memory order made weaker (seq_cst to acq_rel, acquire, release or relaxed as the
           operation allows; acq_rel, acquire and release to relaxed);
  bound    a comparison off by one: < and <=, > and >= exchanged, a compared literal one more,
           a loop's bound one less, a step of one made two or none;
  notify   a notification of every waiting thread made one of one thread, and back;
  negate   the condition of an if or a while negated;
  and-or   one && made || and one || made &&;
  while-if the loop around a wait made a single test;
  duplicate  a statement that touches shared state done twice;
  critical a statement moved across the start of a critical section (a guard of a mutex made
           as it takes it): one that touches shared state from after the guard to before it,
           any other from before it to after it;
  expected the value a compare-exchange expects taken from another variable of its type;
  flag     a flag constant's bit moved to another bit.

The first four make their mutants first, so that theirs keep their names as operators are added.

For each mutant, in a scratch copy of the tree: compiles the changed sources' objects as the
release library does and compares their machine code with the original's (identical: equivalent,
and the code is kept to show); a mutant that does not compile is no mutant; otherwise checks them
with clang's thread-safety analysis (an error in CI's clang build), then builds the scheduled
scenes' program and runs each scene, the quickest first, until one fails; if none does (and unless
--scenes-only), builds and runs the library's locking tests. Keeps each verdict in the work
folder, so that a campaign stopped goes on where it stopped, and writes the table.
"""

import argparse
import concurrent.futures
import dataclasses
import datetime
import difflib
import hashlib
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time

# The operators, in the order they make their mutants.
OPERATORS = ["delete", "swap", "order", "bound", "notify", "negate", "and-or", "while-if",
             "duplicate", "critical", "expected", "flag"]

# The lock's own sources: what the mutants change.
SOURCES = [
    "src/orvanta/model/ReadWriteMutex.h",
    "src/orvanta/model/ReadWriteMutex.cpp",
    "src/orvanta/model/ProjectReadLock.h",
    "src/orvanta/model/ProjectReadLock.cpp",
    "src/orvanta/model/detail/lock/ReaderRecord.h",
    "src/orvanta/model/detail/lock/ReaderRecord.cpp",
    "src/orvanta/model/detail/lock/ReaderRegistry.h",
    "src/orvanta/model/detail/lock/ReaderRegistry.cpp",
    "src/orvanta/model/detail/lock/ReaderSlot.h",
    "src/orvanta/model/detail/lock/ThreadSerial.h",
    "src/orvanta/model/detail/lock/ThreadSerial.cpp",
    "src/orvanta/model/detail/lock/ProcessFence.h",
    "src/orvanta/model/detail/lock/ProcessFence.cpp",
    "src/orvanta/model/detail/lock/LockPrimitives.h",
]
OBJECT_SOURCES = [path for path in SOURCES if path.endswith(".cpp")]

# A mutant is built with warnings left warnings (a statement deleted may leave a parameter
# unused), but for a function that no longer returns its value, which is no program.
WARNINGS = ["-DORVANTA_WERROR=OFF", "-DCMAKE_CXX_FLAGS=-Werror=return-type"]

# Survivors explained by hand, and the table.
EXPLAINED = "tests/scheduler/mutants/explained.txt"

# What else decides a verdict once the machine code differs: a verdict kept in the work folder
# stands only while these are unchanged.
VERDICT_INPUTS = ["tests/scheduler", "tests/support/threads", "tests/model", "tests/CMakeLists.txt"]

# Calls into every inline function of the lock's headers that touches shared state, so that a
# mutant of a header changes some object's machine code wherever it changes what runs.
PROBE = """\
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta::probe {

void scopedRead(ReadWriteMutex& mutex) { ReadWriteMutex::ScopedReadLock const lock(mutex); }
void enter(detail::ReaderSlot& slot) { detail::ReaderRegistry::enter(slot); }
void release(detail::ReaderSlot& slot) { detail::ReaderRegistry::release(slot); }
void releaseAsOwner(detail::ReaderSlot& slot) { detail::ReaderRegistry::releaseAsOwner(slot); }
void leaveAnywhere(detail::ReaderSlot& slot) { slot.leaveAnywhere(); }
int held(detail::ReaderSlot const& slot) { return slot.held(); }
int inside(detail::ReaderSlot const& slot) { return slot.inside(); }
bool live(std::uintptr_t word) { return detail::ReaderSlot::bindsLiveLock(word); }
detail::ReaderSlot* slotFor(detail::ReaderRecord& record, ReadWriteMutex const* lock, bool keyed) {
  return record.slotFor(lock, keyed);
}
detail::ReaderSlot* slotKeyedTo(detail::ReaderRecord& record,
                                std::weak_ptr<ThreadSafe const> const& project) {
  return record.slotKeyedTo(project);
}
bool heldByInnermostGuard(std::weak_ptr<ThreadSafe const> const& project) {
  return ProjectReadLock::heldByInnermostGuard(project);
}

}  // namespace Orvanta::probe
"""

# A statement touches shared state when it names one of these.
SHARED = re.compile(
    r"\.load\(|\.store\(|fetch_add|fetch_sub|compare_exchange|writerFence\(|ProcessFence::run"
    r"|membarrier\(|\.wait\(|notify_all\(|\.lock\(\)|\.unlock\(\)|AnnotatedLock\b|\benter\("
    r"|releaseAsOwner\(|\brelease\(|leaveAnywhere\(|\bleave\(|wakeWriters\(|wakeHeldBackReaders\("
    r"|wakeAfterWrite\(|sleepHeldBack\(|listRead\(|atomic_signal_fence|unlockWrite\(|lockWrite\("
    r"|unlockThread\(|lockReadAsThread\(|readAgain\(|enterThrough\(|enterHeldBack\(|countOwn\("
    r"|\bbind\(|\bheld\(\)|\binside\(\)|readersOf\(|holdsReads\(|\breads\(|expired\(\)"
    r"|\b(levels_|owner_|waitingWriters_|waitingReaders_|asleepReaders_|readerWakeups_"
    r"|threadReads_|threadReadCount_|inUse|records)\b")
# Lines no operator changes: the lock's checks, and declarations of what a class holds.
LEFT_ALONE = re.compile(r"ORVANTA_LOCK_INVARIANT|static_assert|ORVANTA_GUARDED_BY")
# The lock's checks of itself, which only builds with ORVANTA_LOCK_CHECKS call: no operator
# changes their bodies.
CHECKS = re.compile(r"\b(countsHold|mayCountOwn|isCallers)\(")
SCOPE_OPENER = re.compile(r"^\s*(template\b.*)?\b(namespace|class|struct|union|enum)\b")

WEAKER = {
    "load": {"seq_cst": ["acquire", "relaxed"], "acquire": ["relaxed"]},
    "store": {"seq_cst": ["release", "relaxed"], "release": ["relaxed"]},
    "rmw": {
        "seq_cst": ["acq_rel", "acquire", "release", "relaxed"],
        "acq_rel": ["acquire", "release", "relaxed"],
        "acquire": ["relaxed"],
        "release": ["relaxed"],
    },
    "fence": {"seq_cst": ["acq_rel", "relaxed"]},
}


@dataclasses.dataclass
class Mutant:
    number: int
    path: str
    line: int  # 1-based, of the first line changed
    operator: str
    before: str  # the changed line(s), as they were
    after: str  # and as they are in the mutant ("" when deleted)
    content: str  # the mutated file
    sources: str  # a digest of the lock's unmutated sources

    @property
    def name(self):
        return "m%03d" % self.number

    def key(self):
        return hashlib.sha1((self.path + "\0" + self.content).encode()).hexdigest()[:16]

    def state(self):
        """The mutant's file and every other source of the lock as they are."""
        return hashlib.sha1((self.path + "\0" + self.content + "\0" +
                             self.sources).encode()).hexdigest()[:16]


def code_of(line):
    """The line without its comment (the lock's code has no // inside a string)."""
    at = line.find("//")
    return (line if at < 0 else line[:at]).rstrip()


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


@dataclasses.dataclass
class Unit:
    """A statement, or a block statement with what it encloses, in one block of code."""

    start: int  # 0-based line
    end: int  # inclusive
    block: int  # the line that opened the enclosing block
    compound: bool


def units_of(lines):
    """The statements of the file's function bodies, by a scan of its braces (the code is
    clang-formatted: one statement a line, every block braced)."""
    units = []
    stack = []  # (kind, opening line) of the open braces
    i = 0
    n = len(lines)
    while i < n:
        code = code_of(lines[i])
        stripped = code.strip()
        in_code = bool(stack) and stack[-1][0] == "code"
        if (in_code and stripped and not stripped.startswith("}") and not stripped.startswith("#")
                and not re.match(r"^(case\b.*|default):$", stripped)):
            # A statement from here: until its parentheses close and it ends in ; or {.
            j = i
            depth = 0
            text = ""
            while j < n:
                part = code_of(lines[j])
                text += part
                depth += part.count("(") - part.count(")")
                if depth <= 0 and (part.endswith(";") or part.endswith("{")):
                    break
                j += 1
            if j >= n:
                break
            if code_of(lines[j]).endswith("{"):
                # A block statement: up to the brace that closes it, and its else branches.
                level = 0
                k = i
                while k < n:
                    part = code_of(lines[k])
                    level += part.count("{") - part.count("}")
                    if level == 0 and k >= j:
                        following = code_of(lines[k]).strip()
                        if following.startswith("} else"):
                            level += following.count("{") - following.count("}")
                            k += 1
                            continue
                        break
                    k += 1
                units.append(Unit(i, k, stack[-1][1], True))
                # Scan inside the block too.
                kind = "scope" if SCOPE_OPENER.match(code) else "code"
                stack.append((kind, j))
                i = j + 1
                continue
            units.append(Unit(i, j, stack[-1][1], False))
            i = j + 1
            continue
        # Braces outside a statement: namespaces, classes, function bodies, block ends.
        for char in code:
            if char == "{":
                if SCOPE_OPENER.match(code) and not re.search(r"\)\s*(const\s*)?\{", code):
                    kind = "scope"
                elif CHECKS.search(code):
                    kind = "check"
                elif "(" in code or ")" in code or (stack and stack[-1][0] == "code"):
                    kind = "code"
                else:
                    kind = "scope"
                stack.append((kind, i))
            elif char == "}":
                if stack:
                    stack.pop()
        # A body of one statement on its function's line.
        m = re.search(r"\{ ([^{}]*;) \}", code)
        if m and not in_code:
            units.append(Unit(i, i, -1 - i, False))
        i += 1
    return units


def touches_shared(lines, unit):
    text = " ".join(code_of(lines[k]) for k in range(unit.start, unit.end + 1))
    return bool(SHARED.search(text)) and not LEFT_ALONE.search(text)


def operation_of(code, at):
    """Which kind of atomic operation the memory order at `at` belongs to."""
    head = code[:at]
    calls = [(m.start(), m.group(1)) for m in re.finditer(
        r"(\.load|\.store|fetch_add|fetch_sub|compare_exchange_\w+|atomic_signal_fence"
        r"|atomic_thread_fence)\(", head)]
    if not calls:
        return None
    name = calls[-1][1]
    if name == ".load":
        return "load"
    if name == ".store":
        return "store"
    if name.startswith("atomic_"):
        return "fence"
    return "rmw"


def bound_changes(code):
    """(column, old, new) for each off-by-one change of the line's code."""
    changes = []
    for m in re.finditer(r" (<=|>=|<|>) ", code):
        op = m.group(1)
        flipped = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}[op]
        changes.append((m.start(), m.group(0), " %s " % flipped))
    for m in re.finditer(r" (<=|>=|<|>) (\d+)\b", code):
        changes.append((m.start(), m.group(0), " %s %d" % (m.group(1), int(m.group(2)) + 1)))
    for m in re.finditer(r"(; \w+ < )([\w:]+)(;)", code):
        changes.append((m.start(), m.group(0), "%s%s - 1%s" % (m.group(1), m.group(2), m.group(3))))
    for m in re.finditer(r" ([+-]) 1\b", code):
        changes.append((m.start(), m.group(0), " %s 2" % m.group(1)))
        changes.append((m.start(), m.group(0), ""))
    return changes


def generate(root):
    mutants = []
    sources = digest_of(root, SOURCES)

    def add(path, line, operator, before, after, lines):
        mutants.append(Mutant(len(mutants) + 1, path, line, operator, before, after,
                              "\n".join(lines), sources))

    for path in SOURCES:
        lines, units, code_lines = parsed(root, path)
        # delete
        for unit in units:
            if unit.compound or not touches_shared(lines, unit):
                continue
            before = " ".join(lines[k].strip() for k in range(unit.start, unit.end + 1))
            if unit.block < 0:
                # A body of one statement: the statement goes, the braces stay.
                line = lines[unit.start]
                m = re.search(r"\{ ([^{}]*;) \}", line)
                changed = lines[:unit.start] + [line[:m.start()] + "{}" + line[m.end():]
                                               ] + lines[unit.start + 1:]
                before = m.group(1)
            else:
                changed = lines[:unit.start] + lines[unit.end + 1:]
            add(path, unit.start + 1, "delete", before, "", changed)
        # swap: neighbouring units of one block, only comments between them
        for first, second in zip(units, units[1:]):
            if first.block != second.block or first.end >= second.start:
                continue
            between = lines[first.end + 1:second.start]
            if any(code_of(line).strip() for line in between):
                continue
            if not (touches_shared(lines, first) or touches_shared(lines, second)):
                continue
            if any(LEFT_ALONE.search(lines[unit.start]) for unit in (first, second)):
                continue
            if indent_of(lines[first.start]) != indent_of(lines[second.start]):
                continue
            a = lines[first.start:first.end + 1]
            b = lines[second.start:second.end + 1]
            changed = lines[:first.start] + b + between + a + lines[second.end + 1:]
            before = "%s / %s" % (lines[first.start].strip(), lines[second.start].strip())
            add(path, first.start + 1, "swap", before,
                "%s / %s" % (lines[second.start].strip(), lines[first.start].strip()), changed)
        # order and bound, line by line
        for k in sorted(code_lines):
            line = lines[k]
            code = code_of(line)
            if LEFT_ALONE.search(code):
                continue
            for m in re.finditer(r"std::memory_order_(\w+)", code):
                operation = operation_of(code, m.start())
                for weaker in WEAKER.get(operation, {}).get(m.group(1), []):
                    changed_line = line[:m.start()] + "std::memory_order_" + weaker + line[m.end():]
                    add(path, k + 1, "order", line.strip(), changed_line.strip(),
                        lines[:k] + [changed_line] + lines[k + 1:])
            for column, old, new in bound_changes(code):
                changed_line = line[:column] + new + line[column + len(old):]
                add(path, k + 1, "bound", line.strip(), changed_line.strip(),
                    lines[:k] + [changed_line] + lines[k + 1:])
    # The later operators, after every mutant of the first four, so that those keep their names.
    made = {(m.path, m.content) for m in mutants}
    for path in SOURCES:
        for line, operator, before, after, changed in later_mutants(root, path):
            content = "\n".join(changed)
            if (path, content) in made:
                continue  # the same mutant as one made already (a guard swapped with its next)
            made.add((path, content))
            add(path, line, operator, before, after, changed)
    return mutants


def parsed(root, path):
    """The file's lines, its statements (`Unit`s) outside the scheduled build's seam, and the
    lines those statements span."""
    with open(os.path.join(root, path)) as f:
        lines = f.read().split("\n")
    # What only the scheduled build compiles is the tests' seam, not the lock's code.
    seam = set()
    inside = False
    for k, line in enumerate(lines):
        if re.match(r"^#if.*ORVANTA_LOCK_SCHEDULED", line):
            inside = True
        elif inside and re.match(r"^#(endif|else)", line):
            inside = False
        if inside:
            seam.add(k)
    units = [unit for unit in units_of(lines) if unit.start not in seam]
    code_lines = set()
    for unit in units:
        for k in range(unit.start, unit.end + 1):
            code_lines.add(k)
    return lines, units, code_lines


# A statement whose copy is no mutant: a declaration (which does not compile twice) or a jump
# (whose copy never runs).
NOT_DUPLICATED = re.compile(r"^\s*(return\b|break;|continue;|throw\b|"
                            r"(?!return\b|throw\b|delete\b)(auto|[\w:]+(<[^;]*>)?)"
                            r"(\s+const)?[\s*&]+\w+\s*(=|\(|\{|;))")
# A guard of the registry's mutex taken as it is made, which a critical section begins with.
GUARD = re.compile(r"^\s*(AnnotatedLock|LockHolder)( const)? \w+\((?!.*defer_lock)[^;]*\);")
# A constant that names a flag bit: a power of two, of an unsigned type.
FLAG = re.compile(r"^(\s*(?:static )?(?:inline )?constexpr (?:std::uintptr_t|std::uint\d+_t|unsigned)"
                  r" (k\w+) = )(\d+)(;.*)$")


def balanced(text):
    depth = 0
    for char in text:
        depth += {"(": 1, ")": -1}.get(char, 0)
        if depth < 0:
            return False
    return depth == 0


def later_mutants(root, path):
    """(line, operator, before, after, the mutated lines) of the operators added after the first
    four: notifications, waits' loops, conditions, copies, critical sections, compare-exchanges'
    expected values and flag bits."""
    lines, units, code_lines = parsed(root, path)
    made = []

    def changed_at(k, new):
        made.append((k + 1, None, lines[k].strip(), new.strip(), lines[:k] + [new] + lines[k + 1:]))

    def line_mutant(operator, k, new):
        changed_at(k, new)
        made[-1] = (made[-1][0], operator) + made[-1][2:]

    for k in sorted(code_lines):
        line = lines[k]
        code = code_of(line)
        if LEFT_ALONE.search(code):
            continue
        # notify: one waiter woken where all were, and all where one was
        for m in re.finditer(r"\bnotify_(all|one)\(", code):
            other = "one" if m.group(1) == "all" else "all"
            line_mutant("notify", k, line[:m.start()] + "notify_" + other + line[m.end() - 1:])
        # negate: the condition of an if or a while (on one line) negated
        m = re.match(r"^(\s*(?:\} else )?(?:if|while) \()(.*)(\) \{)$", code)
        if m and balanced(m.group(2)):
            line_mutant("negate", k, m.group(1) + "!(" + m.group(2) + ")" + m.group(3) +
                        line[len(code):])
        # and-or: one && made || and one || made &&
        for m in re.finditer(r" (&&|\|\|) ", code):
            other = "||" if m.group(1) == "&&" else "&&"
            line_mutant("and-or", k, line[:m.start()] + " %s " % other + line[m.end():])
    for unit in units:
        text = " ".join(code_of(lines[k]) for k in range(unit.start, unit.end + 1))
        # while-if: the loop around a wait made a single test
        if unit.compound and re.match(r"^\s*while \(", lines[unit.start]) and re.search(
                r"\.wait\(|sleepHeldBack\(", text):
            line_mutant("while-if", unit.start,
                        lines[unit.start].replace("while (", "if (", 1))
        # duplicate: a statement touching shared state done twice
        if not unit.compound and touches_shared(lines, unit) and not NOT_DUPLICATED.match(
                code_of(lines[unit.start])) and not (unit.block < 0 and NOT_DUPLICATED.match(
                    re.search(r"\{ ([^{}]*;) \}", lines[unit.start]).group(1))):
            statement = lines[unit.start:unit.end + 1]
            before = " ".join(line.strip() for line in statement)
            if unit.block < 0:
                line = lines[unit.start]
                m = re.search(r"\{ ([^{}]*;) \}", line)
                new = line[:m.start()] + "{ %s %s }" % (m.group(1), m.group(1)) + line[m.end():]
                made.append((unit.start + 1, "duplicate", m.group(1), "done twice", lines[:unit.start] +
                             [new] + lines[unit.start + 1:]))
            else:
                made.append((unit.start + 1, "duplicate", before, "done twice", lines[:unit.end + 1] +
                             statement + lines[unit.end + 1:]))
    # critical: a statement of a guard's block moved from after the guard to before it (out of
    # the critical section), or from before it to after it (into the section)
    for guard in units:
        if guard.compound or not GUARD.match(code_of(lines[guard.start])):
            continue
        siblings = [u for u in units if u.block == guard.block and u is not guard]
        for unit in siblings:
            # Into the section, any statement; out of it, one that touches shared state.
            if GUARD.match(code_of(lines[unit.start])) or (unit.start > guard.end and
                                                           not touches_shared(lines, unit)):
                continue
            moved = lines[unit.start:unit.end + 1]
            rest = lines[:unit.start] + lines[unit.end + 1:]
            if unit.start > guard.end:
                at, where = guard.start, "out of"
            else:
                at, where = guard.end + 1 - len(moved), "into"
            changed = rest[:at] + moved + rest[at:]
            made.append((unit.start + 1, "critical", lines[unit.start].strip(),
                         "moved %s the section of %s" % (where, lines[guard.start].strip()),
                         changed))
    # expected: the value a compare-exchange expects taken from another variable of its type
    for k in sorted(code_lines):
        m = re.search(r"compare_exchange_\w+\((\w+),", code_of(lines[k]))
        if not m:
            continue
        start = k
        while start > 0 and not re.match(r"^\S.*\{$", lines[start]):
            start -= 1
        name = m.group(1)
        declared = None
        for d in range(k - 1, start, -1):
            dm = re.match(r"^(\s*)([\w:]+) %s = (\w+);" % name, lines[d])
            if dm:
                declared = (d, dm)
                break
        if declared is None:
            continue
        d, dm = declared
        kind, value = dm.group(2), dm.group(3)
        others = []
        for j in range(start, k):
            for om in re.finditer(r"\b%s (?:const )?(\w+)\s*[=(,)]" % re.escape(kind), lines[j]):
                if om.group(1) not in (name, value) and om.group(1) not in others:
                    others.append(om.group(1))
        for other in others:
            line_mutant("expected", d, lines[d].replace("= %s;" % value, "= %s;" % other, 1))
    # flag: a flag constant's bit moved to another bit
    text = "\n".join(open(os.path.join(root, p)).read() for p in SOURCES)
    flags = []
    for k, line in enumerate(lines):
        m = FLAG.match(line)
        if m and int(m.group(3)) > 0 and int(m.group(3)) & (int(m.group(3)) - 1) == 0 and \
                re.search(r"(\||&) (\w+::)?%s\b|\b%s \)?\s*(\||&)" % (m.group(2), m.group(2)), text):
            flags.append((k, m))
    top = max([int(m.group(3)) for _, m in flags], default=0) * 2
    for k, m in flags:
        bit = 1
        while bit <= top:
            if bit != int(m.group(3)):
                line_mutant("flag", k, m.group(1) + str(bit) + m.group(4))
            bit *= 2
    return made


# ---- Building and running


def compile_run(command, env=None, timeout=None):
    """Runs a compilation or build: a failure the compiler does not explain (a compiler the
    system killed for memory) is tried again, and ends the campaign the third time."""
    for attempt in range(3):
        status, output = run(command, env=env, timeout=timeout)
        killed = status is None or status < 0 or "Killed signal" in output
        if status == 0 or ("error:" in output and not killed):
            return status, output
        time.sleep(30)
    raise RuntimeError("a build fails again and again:\n" + output[-3000:])


def run(command, cwd=None, timeout=None, env=None):
    """Runs `command`, returning (exit status, output); status None when it timed out."""
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return None, output.decode(errors="replace")
    return process.returncode, output.decode(errors="replace")


def digest_of(root, paths):
    sha = hashlib.sha1()
    for top in paths:
        full = os.path.join(root, top)
        files = [full] if os.path.isfile(full) else sorted(
            os.path.join(d, f) for d, _, fs in os.walk(full) for f in fs)
        for name in files:
            # The kept faults, the table and its explanations decide no run.
            if "/tests/scheduler/mutants/" in name:
                continue
            sha.update(os.path.relpath(name, root).encode())
            with open(name, "rb") as f:
                sha.update(f.read())
    return sha.hexdigest()[:16]


class Job:
    """A scratch copy of the tree with its builds, where one mutant at a time is tried."""

    def __init__(self, index, root, work, cores, build_jobs):
        self.index = index
        self.folder = os.path.join(work, "job%d" % index)
        self.src = os.path.join(self.folder, "src")
        self.build = os.path.join(self.folder, "build")
        self.locking = os.path.join(self.folder, "build-locking")
        self.cores = cores
        self.build_jobs = build_jobs
        self.root = root
        self.env = dict(os.environ, CCACHE_BASEDIR=self.src, CCACHE_NOHASHDIR="1")
        self.commands = None
        self.original_dumps = None
        self.locking_configured = False
        self.difference = []  # of the mutant tried last, from the original's machine code

    def configure(self, extra, folder):
        options = ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                   "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG", "-DORVANTA_BUILD_TESTS=ON",
                   "-DORVANTA_BUILD_EXAMPLES=OFF", "-DORVANTA_BUILD_BENCH=OFF",
                   "-DORVANTA_BUILD_FUZZ=OFF", "-DORVANTA_INSTALL=OFF",
                   "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"] + WARNINGS + extra
        status, output = run(["cmake", "-S", self.src, "-B", folder] + options, env=self.env)
        if status != 0:
            raise RuntimeError("the copy does not configure:\n" + output)

    def prepare(self):
        if os.path.isdir(self.src):
            shutil.rmtree(self.src)
        os.makedirs(self.src)
        subprocess.run("tar -C %s -c --exclude=./build --exclude=./.git . | tar -x -C %s" %
                       (shlex.quote(self.root), shlex.quote(self.src)), shell=True, check=True)
        # A campaign stopped in the middle of a mutant leaves its objects in the build, older
        # than nothing the copy brings back: the lock's sources count as changed now.
        for path in SOURCES:
            os.utime(os.path.join(self.src, path))
        self.configure([], self.build)
        with open(os.path.join(self.build, "compile_commands.json")) as f:
            entries = json.load(f)
        self.commands = {}
        for entry in entries:
            relative = os.path.relpath(entry["file"], self.src)
            if relative in OBJECT_SOURCES and "OrvantaObjects.dir" in entry["command"]:
                self.commands[relative] = entry["command"]
        missing = set(OBJECT_SOURCES) - set(self.commands)
        if missing:
            raise RuntimeError("no release compile command for %s" % ", ".join(sorted(missing)))
        with open(os.path.join(self.folder, "Probe.cpp"), "w") as f:
            f.write(PROBE)
        self.original_dumps = self.machine_code(list(self.commands) + ["probe"], listings=True)
        if self.original_dumps is None:
            raise RuntimeError("the original lock does not compile")
        analysis = self.thread_safety(list(self.commands) + ["probe"])
        if analysis:
            raise RuntimeError("clang's thread-safety analysis rejects the original lock: " +
                               analysis)

    def compile_command(self, source, output):
        command = shlex.split(self.commands["src/orvanta/model/ReadWriteMutex.cpp" if source ==
                                            "probe" else source])
        at = command.index("-o")
        command[at + 1] = output
        command[-1] = (os.path.join(self.folder, "Probe.cpp") if source == "probe" else
                       os.path.join(self.src, source))
        # Debugging information does not change the code; it names each instruction's line.
        return command[:1] + ["-g"] + command[1:]

    def machine_code(self, sources, listings=False):
        """The machine code of each source's object, normalized; None when one does not
        compile. With `listings`, also each instruction's line (for the original, whose lines
        an equivalent mutant's verdict shows)."""
        dumps = {}
        folder = os.path.join(self.folder, "objects")
        os.makedirs(folder, exist_ok=True)

        def compiled(source):
            obj = os.path.join(folder, os.path.basename(source) + ".o")
            command = self.compile_command(source, obj)
            if not listings:
                command.remove("-g")
            status, _ = compile_run(["nice", "-n", "10"] + command, env=self.env)
            return obj if status == 0 else None

        with concurrent.futures.ThreadPoolExecutor(self.build_jobs) as pool:
            objects = list(pool.map(compiled, sources))
        if None in objects:
            return None
        for source, obj in zip(sources, objects):
            stripped = obj + ".stripped"
            subprocess.run(["objcopy", "--strip-debug", obj, stripped], check=True)
            code = subprocess.run(["objdump", "-dr", "-C", "-w", "--no-show-raw-insn", stripped],
                                  check=True, capture_output=True, text=True).stdout
            data = subprocess.run(["objdump", "-s", stripped],
                                  check=True, capture_output=True, text=True).stdout
            dumps[source] = ("\n".join(code.split("\n")[3:]) + "\n".join(data.split("\n")[3:]))
            dumps[source + ":code"] = "\n".join(code.split("\n")[3:])
            if listings:
                # Kept for showing which instructions a changed line compiled to.
                dumps[source + ":listing"] = subprocess.run(
                    ["objdump", "-dl", "-C", "-w", "--no-show-raw-insn", obj], check=True,
                    capture_output=True, text=True).stdout
        return dumps

    def thread_safety(self, sources):
        """The first report of clang's thread-safety analysis on `sources`, which CI's clang
        build makes an error; empty when there is none."""
        for source in sources:
            command = self.compile_command(source, os.devnull)
            command = (["clang++"] + [word for word in command[1:] if word not in (
                "-g", "-mtls-dialect=gnu2", "-o", os.devnull)] + [
                    "-fsyntax-only", "-Wno-everything", "-Wthread-safety",
                    "-Werror=thread-safety"])
            status, output = run(["nice", "-n", "10"] + command, env=self.env)
            if status != 0:
                m = re.search(r"error: (.*)", output)
                return (m.group(1) if m else output.strip()[:200]).strip()
        return ""

    def affected(self, path):
        """The objects a change of `path` compiles into: those whose sources include it."""
        if path.endswith(".cpp"):
            return [path]
        header = os.path.basename(path)
        return [source for source in list(self.commands) + ["probe"] if source == "probe" or
                header in self.included(os.path.join(self.src, source))]

    def included(self, source, seen=None):
        """The lock's headers `source` includes, directly or through others."""
        seen = set() if seen is None else seen
        with open(source) as f:
            for name in re.findall(r'^#include "orvanta/model/(?:detail/lock/)?([^"/]+\.h)"',
                                   f.read(), re.M):
                header = next((p for p in SOURCES if p.endswith("/" + name)), None)
                if header and name not in seen:
                    seen.add(name)
                    self.included(os.path.join(self.src, header), seen)
        return seen

    def build_target(self, folder, target, timeout):
        return compile_run(["nice", "-n", "10", "cmake", "--build", folder, "--target", target,
                            "-j", str(self.build_jobs)], env=self.env, timeout=timeout)

    def pinned(self, command):
        return ["nice", "-n", "10", "taskset", "-c", self.cores] + command


def code_difference(original, mutant, sources):
    """The first lines where the mutant's instructions differ from the original's."""
    for source in sources:
        if original[source + ":code"] != mutant[source + ":code"]:
            lines = difflib.unified_diff(original[source + ":code"].split("\n"),
                                         mutant[source + ":code"].split("\n"), lineterm="",
                                         n=3)
            return [re.sub(r"\s+", " ", line) for line in list(lines)[2:32]]
    return ["(the instructions are the same: only data differs)"]


def failure_of(output):
    """The line that says why a run failed."""
    for pattern in (r"schedule failed: .*", r"invariant .*", r".*Failure\n.*", r"Expected.*",
                    r"Value of: .*", r".*Assertion.*", r"terminate called.*", r"Orvanta: .*",
                    r"ERROR: .*"):
        m = re.search(pattern, output)
        if m:
            return " ".join(m.group(0).split())[:200]
    return ""


def shown_code(listing, path, line):
    """The instructions the original object attributes to `path`:`line` in the first function
    that has any, with the three before them (an inlined atomic operation's instruction is the
    standard header's line)."""
    name = os.path.basename(path)
    function = None
    current = None
    window = []  # the function's instructions so far: (attributed to the line, instruction)
    for text in listing.split("\n") + ["0 <end>:"]:
        m = re.match(r"^[0-9a-f]+ <(.*)>:$", text)
        if m:
            if any(mine for mine, _ in window):
                first = min(i for i, (mine, _) in enumerate(window) if mine)
                last = max(i for i, (mine, _) in enumerate(window) if mine)
                return function, [instruction for _, instruction in
                                  window[max(0, first - 3):last + 1]][:16]
            function = m.group(1)
            window = []
            continue
        m = re.match(r"^/\S*?([^/\s]+):(\d+)( \(discriminator \d+\))?$", text)
        if m:
            current = (m.group(1), int(m.group(2)))
            continue
        m = re.match(r"^\s+([0-9a-f]+):\s+(.*)$", text)
        if m and function is not None:
            instruction = re.sub(r"\s+", " ", m.group(2).strip())
            window.append((current == (name, line), instruction))
    return None, []


class Campaign:

    def __init__(self, args):
        self.args = args
        self.root = args.root
        self.work = args.work
        os.makedirs(os.path.join(self.work, "verdicts"), exist_ok=True)
        self.lock = threading.Lock()
        self.inputs = digest_of(self.root, VERDICT_INPUTS)
        self.durations = None
        self.scene_names = set()
        scenes = os.path.join(self.root, "tests/scheduler")
        for name in os.listdir(scenes):
            if name.endswith("_test.cpp"):
                with open(os.path.join(scenes, name)) as f:
                    self.scene_names.update("%s.%s" % m for m in re.findall(
                        r"^TEST\((\w+), (\w+)\)", f.read(), re.M))
        self.stop_at = (time.time() + args.minutes * 60) if args.minutes else None

    def verdict_file(self, mutant):
        return os.path.join(self.work, "verdicts", mutant.key() + ".json")

    def known(self, mutant, any_tests=False):
        """The verdict kept for `mutant`, None when it no longer stands; with `any_tests`, a
        survival also on tests since changed (what the table shows: the tests it passed)."""
        try:
            with open(self.verdict_file(mutant)) as f:
                verdict = json.load(f)
        except (OSError, ValueError):
            return None
        # Every verdict stands only for the lock's sources it was reached on. What the machine
        # code decides stands whatever the tests; a kill, while its scene is still there; a
        # survival, only for the tests it passed.
        if verdict.get("state") != mutant.state():
            return None
        if verdict["verdict"] in ("equivalent", "not a mutant") or verdict.get(
                "inputs") == self.inputs or (any_tests and verdict["verdict"] == "survived"):
            return verdict
        if verdict["verdict"] == "killed" and (not verdict["by"].startswith("LockSchedules") or
                                               verdict["by"] in self.scene_names):
            return verdict
        return None

    def keep(self, mutant, verdict):
        verdict["inputs"] = self.inputs
        verdict["state"] = mutant.state()
        with open(self.verdict_file(mutant), "w") as f:
            json.dump(verdict, f, indent=1)

    def log(self, text):
        with self.lock:
            print(text, flush=True)

    def scenes(self, job):
        """The scenes, quickest first, as the unmutated lock runs them."""
        path = os.path.join(self.work, "scenes-%s.json" % self.inputs)
        if os.path.exists(path):
            with open(path) as f:
                return json.load(f)
        status, output = job.build_target(job.build, "orvanta_lock_schedules", 1800)
        if status != 0:
            raise RuntimeError("the scenes do not build:\n" + output[-3000:])
        program = os.path.join(job.build, "tests/scheduler/orvanta_lock_schedules")
        status, output = run(job.pinned([program]), timeout=1800)
        if status != 0:
            kept = os.path.join(self.work, "unmutated-scenes.log")
            with open(kept, "w") as f:
                f.write(output)
            raise RuntimeError("the scenes fail on the unmutated lock (all they printed: %s):\n%s"
                               % (kept, "\n".join(re.findall(r".*(?:schedule failed|Failure).*",
                                                              output)) or output[-3000:]))
        scenes = [(m.group(1), int(m.group(2))) for m in re.finditer(
            r"^\[       OK \] (\S+) \((\d+) ms\)", output, re.M)]
        scenes.sort(key=lambda scene: scene[1])
        with open(path, "w") as f:
            json.dump(scenes, f)
        return scenes

    def try_mutant(self, job, mutant):
        full = os.path.join(job.src, mutant.path)
        with open(full) as f:
            original = f.read()
        try:
            with open(full, "w") as f:
                f.write(mutant.content)
            return self.judge(job, mutant, self.known(mutant))
        finally:
            with open(full, "w") as f:
                f.write(original)

    def judge(self, job, mutant, earlier):
        started = time.time()
        verdict = None
        if earlier is None:
            verdict = self.machine_code_and_scenes(job, mutant)
        if verdict is None:
            if self.args.scenes_only:
                verdict = {"verdict": "survived", "stage": "scenes",
                           "why": "every scene passes; the locking tests not run"}
            else:
                verdict = self.locking_tests(job)
            if verdict["verdict"] == "survived":
                verdict["difference"] = (job.difference if earlier is None else
                                         earlier.get("difference", []))
        verdict["seconds"] = round(time.time() - started)
        return verdict

    def machine_code_and_scenes(self, job, mutant):
        """The verdict of the machine code and the scenes; None when every scene passes."""
        sources = job.affected(mutant.path)
        dumps = job.machine_code(sources)
        if dumps is None:
            return {"verdict": "not a mutant", "why": "does not compile"}
        if all(dumps[s] == job.original_dumps[s] for s in sources):
            function, shown = None, []
            for s in sources:
                function, shown = shown_code(job.original_dumps[s + ":listing"], mutant.path,
                                             mutant.line)
                if shown:
                    break
            return {"verdict": "equivalent", "why": "same machine code", "function": function,
                    "code": shown}
        analysis = job.thread_safety(sources)
        if analysis:
            return {"verdict": "killed", "by": "clang -Wthread-safety", "why": analysis}
        # Kept for explaining a survivor: where its machine code differs.
        job.difference = code_difference(job.original_dumps, dumps, sources)
        status, output = job.build_target(job.build, "orvanta_lock_schedules", 1800)
        if status != 0:
            return {"verdict": "not a mutant", "why": "the scheduled build does not compile"}
        program = os.path.join(job.build, "tests/scheduler/orvanta_lock_schedules")
        for scene, milliseconds in self.durations:
            limit = max(60, 4 * milliseconds / 1000)
            status, output = run(job.pinned([program, "--gtest_filter=" + scene]), timeout=limit)
            if status is None:
                return {"verdict": "killed", "by": scene,
                        "why": "runs past %d s (the unmutated lock takes %.1f s)" %
                               (limit, milliseconds / 1000)}
            if status != 0:
                return {"verdict": "killed", "by": scene,
                        "why": failure_of(output) or "exit status %d" % status}
        return None

    def locking_tests(self, job):
        if not job.locking_configured:
            job.configure(["-DORVANTA_LOCKING_TESTS_ONLY=ON", "-DORVANTA_LOCK_CHECKS=ON"],
                          job.locking)
            job.locking_configured = True
        status, output = job.build_target(job.locking, "orvanta_locking_tests", 3600)
        if status != 0:
            return {"verdict": "not a mutant", "why": "the locking tests do not compile"}
        program = os.path.join(job.locking, "tests/orvanta_locking_tests")
        status, output = run(job.pinned([program, "--gtest_fail_fast", "--gtest_brief=1"]),
                             timeout=900)
        if status is None:
            return {"verdict": "killed", "by": "orvanta_locking_tests", "why": "runs past 900 s"}
        if status != 0:
            failed = re.search(r"^\[  FAILED  \] (\S+)", output, re.M)
            return {"verdict": "killed",
                    "by": failed.group(1) if failed else "orvanta_locking_tests",
                    "why": failure_of(output) or "exit status %d" % status}
        return {"verdict": "survived", "why": "every scene and locking test passes"}

    def campaign(self, mutants):
        jobs = []
        cores = self.args.cores.split(",")
        pairs = [",".join(cores[i:i + 2]) for i in range(0, len(cores), 2)] or [self.args.cores]
        def pending(mutant):
            known = self.known(mutant)
            return known is None or (known.get("stage") == "scenes" and not self.args.scenes_only)

        # Weakened orders next, which mostly compile to the same code; then the sources and the
        # operators in turn, so that a campaign stopped early has tried some of each.
        todo = [m for m in mutants if pending(m)]
        turn = {}
        for m in todo:
            turn[m.name] = sum(1 for other in todo if other.path == m.path and
                               other.operator == m.operator and
                               other.number < m.number)
        # Survivors of tests since changed come first: the table has a verdict for each again.
        todo.sort(key=lambda m: (not os.path.exists(self.verdict_file(m)), m.operator != "order",
                                 turn[m.name], SOURCES.index(m.path)))
        self.log("lock mutants: %d mutants, %d to try" % (len(mutants), len(todo)))
        if not todo:
            return
        count = min(self.args.jobs, len(todo))
        for i in range(count):
            jobs.append(Job(i, self.root, self.work, pairs[i % len(pairs)], self.args.build_jobs))
        with concurrent.futures.ThreadPoolExecutor(count) as pool:
            list(pool.map(lambda job: job.prepare(), jobs))
        self.durations = self.scenes(jobs[0])
        self.log("lock mutants: scenes, quickest first: " +
                 ", ".join("%s %.1f s" % (s, ms / 1000) for s, ms in self.durations))
        queue = list(todo)

        def worker(job):
            while True:
                with self.lock:
                    if not queue or (self.stop_at and time.time() > self.stop_at):
                        return
                    mutant = queue.pop(0)
                verdict = self.try_mutant(job, mutant)
                self.keep(mutant, verdict)
                self.log("%s %s:%d %s: %s %s %s" % (mutant.name, mutant.path, mutant.line,
                                                    mutant.operator, verdict["verdict"],
                                                    verdict.get("by", ""), verdict.get("why", "")))

        with concurrent.futures.ThreadPoolExecutor(count) as pool:
            for future in [pool.submit(worker, job) for job in jobs]:
                future.result()


def cell(text):
    return "`%s`" % text.replace("|", "\\|") if text else "(deleted)"


# The operators whose mutants explained.txt names by the line(s) as they were: the statement
# deleted, swapped, done twice or moved across a critical section's start.
BY_LINE_BEFORE = ("delete", "swap", "duplicate", "critical")

# The verdicts explained.txt may give a mutant left alive.
# "equivalent on x86-64 only" is a fault under the C++ model (an order weaker than the lock's
# memory-order table asks) that x86-64, and the scenes, which run its order, cannot show;
# "missed" a fault on every processor that no scene or test has yet shown.
VERDICTS_BY_HAND = ("killed", "equivalent in effect", "equivalent on x86-64 only", "unreachable",
                    "missed")

def explanations(root):
    """The verdicts given by hand to mutants the tests leave alive, by the mutant's file,
    operator and changed line(s): tests/scheduler/mutants/explained.txt."""
    explained = {}
    path = os.path.join(root, EXPLAINED)
    if not os.path.exists(path):
        return explained
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            # A changed line may hold " | " itself: the verdict is the first field after the
            # change that names one.
            parts = [part.strip() for part in line.split(" | ")]
            at = next(i for i in range(3, len(parts)) if parts[i] in VERDICTS_BY_HAND)
            place, operator, change = parts[0], parts[1], " | ".join(parts[2:at])
            explained[(place, operator, change)] = (parts[at], " | ".join(parts[at + 1:]))
    return explained


def explanation(explained, mutant):
    """The verdict given by hand to `mutant`, by its file (and line, where a file has the same
    change in two places), operator and change; None when there is none."""
    change = mutant.before if mutant.operator in BY_LINE_BEFORE else mutant.after
    place = mutant.path.replace("src/orvanta/model/", "")
    return explained.get((place + ":%d" % mutant.line, mutant.operator, change),
                         explained.get((place, mutant.operator, change)))


# The verdicts in the order the table's summary names them.
ORDER = ["killed", "equivalent", "equivalent in effect", "equivalent on x86-64 only",
         "unreachable", "missed", "survived", "not run"]


def shown_of(m):
    """The table's cell of the mutated line(s)."""
    return {"delete": "deleted: " + cell(m.before), "swap": "swapped: " + cell(m.before),
            "duplicate": "done twice: " + cell(m.before),
            "critical": "%s %s" % (cell(m.before), m.after)}.get(m.operator, cell(m.after))


def earlier_table(path):
    """The verdicts of the table at `path` as last written, for mutants no verdict in the work
    folder covers: {(file, operator, mutated line cell): [(line, verdict)]}, and its commit."""
    rows = {}
    if not os.path.exists(path):
        return rows, None
    with open(path) as f:
        text = f.read()
    m = re.search(r"on commit (\S+)", text)
    commit = m.group(1) if m else None
    # The code shown for equivalent mutants and the differences of those left alive, by name.
    blocks = {}
    name = None
    for line in text.split("\n"):
        if line.startswith("## "):
            name = None
            continue
        m = re.match(r"^- (m\d+), ", line)
        if m:
            name = m.group(1)
            blocks[name] = []
        elif name and line.startswith("  "):
            blocks[name].append(line[2:])
    for line in text.split("\n"):
        if not line.startswith("| m"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split(" | ")]
        if len(cells) != 5:
            continue
        name, place, operator, shown, verdict = cells
        path_part, number = place.rsplit(":", 1)
        verdict = verdict.replace("\\|", "|")
        block = blocks.get(name, [])
        if verdict.startswith("killed by "):
            by, why = verdict[len("killed by "):].split(": ", 1)
            v = {"verdict": "killed", "by": by, "why": why}
        elif verdict.startswith("equivalent (same machine code"):
            code = [line.strip() for line in block if line.strip() and line.strip() != "```"]
            v = {"verdict": "equivalent", "function": code[0][1:-1] if code else None,
                 "code": code[1:]}
        elif verdict == "not run":
            continue
        else:  # left alive: explained.txt gives it its verdict again
            v = {"verdict": "survived", "why": "every scene and locking test passes",
                 "difference": [line for line in block if line != "```"]}
        v["earlier"] = True
        rows.setdefault((path_part, operator, shown), []).append((int(number), v))
    return rows, commit


def table(args, mutants, campaign):
    explained = explanations(args.root)
    earlier, earlier_commit = earlier_table(args.table)
    verdicts = []
    for m in mutants:
        v = campaign.known(m, any_tests=True)
        key = (m.path.replace("src/orvanta/model/", ""), m.operator, shown_of(m))
        if v is None and earlier.get(key):
            # The earlier table's verdict of the same change, at the nearest line.
            candidates = earlier[key]
            best = min(candidates, key=lambda c: abs(c[0] - m.line))
            candidates.remove(best)
            v = dict(best[1])
        if v is not None and v["verdict"] == "survived" and explanation(explained, m):
            verdict, why = explanation(explained, m)
            v = dict(v, verdict=verdict, why=why)
        verdicts.append((m, v))
    real = [(m, v) for m, v in verdicts if v is None or v["verdict"] != "not a mutant"]
    counts = {}
    for _, v in real:
        name = v["verdict"] if v else "not run"
        counts[name] = counts.get(name, 0) + 1
    commit = subprocess.run(["git", "-C", args.root, "log", "-1", "--format=%h (%cs)"],
                            capture_output=True, text=True).stdout.strip()
    dirty = subprocess.run(["git", "-C", args.root, "status", "--porcelain", "--", "src",
                            "tests", ":(exclude)tests/scheduler/mutants"],
                           capture_output=True, text=True).stdout.strip()
    out = []
    out.append("# The lock's mutants\n")
    out.append("Written by `scripts/mutate_lock.sh` on %s, on commit %s%s." %
               (datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M UTC"), commit,
                " with changes not committed" if dirty else ""))
    out.append("")
    out.append("%d mutants made; %d do not compile and are left out. Of the %d others: %s." % (
        len(verdicts), len(verdicts) - len(real), len(real), ", ".join(
            "%d %s" % (counts[k], k) for k in sorted(counts, key=lambda k: (
                ORDER.index(k) if k in ORDER else len(ORDER), k)))))
    killed = counts.get("killed", 0)
    differing = len(real) - counts.get("not run", 0) - counts.get("equivalent", 0)
    if differing:
        alive = counts.get("survived", 0)
        out.append("Of the %d run whose machine code differs from the original's, %d are killed "
                   "(%.0f%%); %s." % (differing, killed, 100.0 * killed / differing,
                                      "every other one is explained in the table" if not alive
                                      else "%d survive unexplained" % alive))
        if counts.get("missed"):
            missed = counts["missed"]
            out.append("%d %s no scene or test shows yet (\"missed\")." %
                       (missed, "is a fault" if missed == 1 else "are faults"))
    carried = sum(1 for _, v in real if v and v.get("earlier"))
    if carried:
        out.append("%d verdicts are the earlier table's, on commit %s, for the same change of the "
                   "same line (the nearest where it occurs more than once), not run again here; "
                   "a mutant that table left out (it did not compile) or whose line has changed "
                   "since is not run." % (carried, earlier_commit))
    out.append("")
    out.append("| Mutant | Place | Operator | Mutated line | Verdict |")
    out.append("|---|---|---|---|---|")
    for m, v in real:
        if v is None:
            verdict = "not run"
        elif v["verdict"] == "killed" and "by" in v:
            verdict = "killed by %s: %s" % (v["by"], v["why"])
        elif v["verdict"] == "equivalent":
            verdict = "equivalent (same machine code, below)"
        else:
            verdict = "%s: %s" % (v["verdict"], v.get("why", ""))
        shown = shown_of(m)
        out.append("| %s | %s:%d | %s | %s | %s |" % (
            m.name, m.path.replace("src/orvanta/model/", ""), m.line, m.operator, shown,
            verdict.replace("|", "\\|").replace("\n", " ")))
    out.append("")
    out.append("## Same machine code\n")
    out.append("Each equivalent mutant's line, as the unmutated release object compiled it (the "
               "mutant's object is identical, instruction for instruction and relocation for "
               "relocation; no instruction means the line compiled to none of its own).\n")
    for m, v in real:
        if not v or v["verdict"] != "equivalent":
            continue
        out.append("- %s, %s:%d (%s): %s" % (m.name, m.path.replace("src/orvanta/model/", ""),
                                            m.line, m.operator, cell(m.after or m.before)))
        if v.get("code"):
            out.append("")
            out.append("  ```")
            out.append("  <%s>" % v["function"])
            for instruction in v["code"]:
                out.append("      " + instruction)
            out.append("  ```")
    out.append("")
    out.append("## Where the machine code of a mutant left alive differs\n")
    out.append("The first lines of the difference between the unmutated release objects' "
               "instructions and the mutant's (`-` the original, `+` the mutant).\n")
    for m, v in real:
        if not v or v["verdict"] in ("killed", "equivalent") or not v.get("difference"):
            continue
        out.append("- %s, %s:%d (%s): %s" % (m.name, m.path.replace("src/orvanta/model/", ""),
                                            m.line, m.operator, cell(m.after or m.before)))
        out.append("")
        out.append("  ```")
        for line in v["difference"][:24]:
            out.append("  " + line)
        out.append("  ```")
    with open(args.table, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True)
    parser.add_argument("--work", default="/tmp/orvanta-lock-mutants")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--cores", default="6,7")
    parser.add_argument("--build-jobs", type=int, default=2)
    parser.add_argument("--only", help="a regular expression of mutant names, places or operators")
    parser.add_argument("--operators", help="only the mutants of these operators, by commas")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--table")
    parser.add_argument("--scenes-only", action="store_true")
    parser.add_argument("--minutes", type=float, help="starts no mutant after this long")
    parser.add_argument("--table-only", action="store_true")
    args = parser.parse_args()
    args.root = os.path.abspath(args.root)
    if not args.table:
        args.table = os.path.join(args.root, "tests/scheduler/mutants/campaign.md")
    mutants = generate(args.root)
    if args.only:
        only = re.compile(args.only)
        mutants = [m for m in mutants if only.search(
            "%s %s:%d %s" % (m.name, m.path, m.line, m.operator))]
    if args.operators:
        chosen = args.operators.split(",")
        unknown = sorted(set(chosen) - set(OPERATORS))
        if unknown:
            parser.error("no operator %s (there are %s)" % (", ".join(unknown),
                                                             ", ".join(OPERATORS)))
        mutants = [m for m in mutants if m.operator in chosen]
    if args.list:
        for m in mutants:
            print("%s %s:%d %s: %s -> %s" % (m.name, m.path, m.line, m.operator, m.before,
                                             m.after or "(deleted)"))
        return 0
    campaign = Campaign(args)
    if not args.table_only:
        campaign.campaign(mutants)
    table(args, generate(args.root) if args.only or args.operators else mutants, campaign)
    return 0


if __name__ == "__main__":
    sys.exit(main())
