#include "Trace.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "CodePlace.h"

namespace Orvanta::testing {

namespace {

char const* baseName(char const* path) {
  char const* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

void Trace::clear() {
  entries_.clear();
  awaited_.clear();
}

std::size_t Trace::awaited(std::string what) {
  awaited_.push_back(std::move(what));
  return awaited_.size() - 1;
}

std::string Trace::describe(Entry const& entry, Watcher* watcher,
                            std::vector<std::string> const* names) {
  auto name = [this, watcher](void const* object) {
    std::string named = watcher != nullptr ? watcher->nameOf(object) : std::string();
    if (named.empty()) {
      // Numbered in the order the report meets it: an address differs from process to process,
      // and a replay's report must read as the exploration's.
      auto const [unnamed, made] = unnamed_.try_emplace(object, unnamed_.size() + 1);
      named = "object " + std::to_string(unnamed->second);
    }
    return named;
  };
  auto number = [this, watcher, &entry](std::uint64_t value) {
    if (value != 0 && watcher != nullptr && watcher->holdsSerials(entry.step.object)) {
      // A serial differs from run to run for a thread made anew: named by the order the report
      // meets it, the exploration's report and its replay's read the same.
      auto const [serial, made] = serialsNamed_.try_emplace(value, serialsNamed_.size() + 1);
      return "serial " + std::to_string(serial->second);
    }
    std::string named =
        watcher != nullptr ? watcher->nameOfValue(entry.step.object, value) : std::string();
    if (named.empty()) {
      char text[32];
      std::snprintf(text, sizeof text, "%" PRIu64, value);
      named = text;
    }
    return named;
  };
  Step const& step = entry.step;
  switch (entry.what) {
    case Entry::kBuffered:
      return "stores " + name(step.object) + " = " + number(entry.after) + " (buffered)";
    case Entry::kVisible:
      return "  its store " + name(step.object) + " = " + number(entry.after) + " becomes visible";
    case Entry::kHeld:
      return "finds " + name(step.object) + " held";
    case Entry::kWoken:
      return "is woken and takes its mutex again";
    case Entry::kWokeAlone:
      return "wakes by itself and takes its mutex again";
    case Entry::kSpurious:
      return "-- wakes without a notification";
    case Entry::kFailsWeak:
      return "-- its compare-exchange is to fail though the word holds what it expects";
    case Entry::kWakesOther:
      return "-- its notification is to wake another than the longest waiting";
    case Entry::kPreempted:
      return "-- goes next, preempting the running thread";
    case Entry::kEarly:
      return "-- makes its stores visible early, for the next step";
    case Entry::kEnded:
      return "ends";
    case Entry::kReferences:
      return "has changed a count of shared references: its stores become visible";
    case Entry::kTaken:
      break;
  }
  switch (step.kind) {
    case Step::kLoad:
      return "loads " + name(step.object) + " -> " + number(entry.after);
    case Step::kPublish:
      return "stores " + name(step.object) + " = " + number(entry.after) + " (visible)";
    case Step::kUpdate:
      return "updates " + name(step.object) + " " + number(entry.before) + " -> " +
             number(entry.after);
    case Step::kFence:
      return "fences every thread";
    case Step::kLock:
      return "takes " + name(step.object);
    case Step::kUnlock:
      return "releases " + name(step.object);
    case Step::kWait:
      return "waits on " + name(step.object);
    case Step::kNotify:
      return "notifies " + name(step.object);
    case Step::kNotifyOne:
      if (entry.what == Entry::kTaken && entry.before > 0) {
        std::size_t const woken = entry.before - 1;
        return "notifies one on " + name(step.object) + ": wakes " +
               (names != nullptr ? (*names)[woken] : std::to_string(woken));
      }
      return "notifies one on " + name(step.object);
    case Step::kAwait:
      return "goes on: " +
             (entry.before < awaited_.size() ? awaited_[entry.before]
                                             : std::string("its condition")) +
             " holds";
    case Step::kEnd:
      return "ends";
    case Step::kStart:
      break;
  }
  return "starts";
}

void Trace::print(std::string const& what, int deviations, std::string const& explored,
                  Run const& run, Watcher* watcher, std::vector<std::string> const* names) {
  auto threadName = [names](int index) {
    return names != nullptr && index >= 0 ? (*names)[static_cast<std::size_t>(index)]
                                          : std::string("-");
  };
  // The thread's own steps are numbered; what the scheduler did between them (a store made
  // visible, a deviation) is not.
  auto numbered = [](Entry const& entry) {
    return entry.what != Entry::kVisible && entry.what != Entry::kPreempted &&
           entry.what != Entry::kEarly && entry.what != Entry::kReferences &&
           entry.what != Entry::kSpurious && entry.what != Entry::kFailsWeak &&
           entry.what != Entry::kWakesOther;
  };
  unnamed_.clear();
  serialsNamed_.clear();
  std::fprintf(stderr, "schedule failed: %s\n", what.c_str());
  std::fprintf(stderr, "the schedule (%zu steps, %d deviation%s%s%s):\n",
               static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), numbered)),
               deviations, deviations == 1 ? "" : "s", explored.empty() ? "" : ", ",
               explored.c_str());
  std::size_t step = 0;
  for (Entry const& entry : entries_) {
    std::string where;
    CodePlace const place = entry.step.where;
    if (numbered(entry) && place.file != nullptr && entry.step.kind != Step::kStart &&
        entry.step.kind != Step::kEnd) {
      where = std::string(baseName(place.file)) + ":" + std::to_string(place.line);
    }
    std::string const number = numbered(entry) ? std::to_string(++step) : std::string();
    char line[512];
    std::snprintf(line, sizeof line, "%5s  %-4s %-72s %s", number.c_str(),
                  threadName(entry.thread).c_str(), describe(entry, watcher, names).c_str(),
                  where.c_str());
    std::string text = line;
    text.erase(text.find_last_not_of(' ') + 1);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  std::fprintf(stderr, "where each thread stands:\n");
  for (auto const& thread : run.threads()) {
    std::string state;
    if (!thread->made) {
      state = "not started";
    } else if (thread->ended) {
      state = "ended";
    } else if (thread->pending.kind == Step::kAwait) {
      state = (run.enabled(*thread) ? "about to go on, as it holds: " : "blocked, awaits: ") +
              thread->awaitingWhat;
    } else {
      Entry const next{thread->index, Entry::kTaken, thread->pending, 0, 0};
      state = (run.enabled(*thread) ? "about to: " : "blocked, about to: ") +
              describe(next, watcher, names);
      if (thread->waitsOn != nullptr) {
        state += thread->notified ? " (notified)" : " (not notified)";
      }
    }
    std::fprintf(stderr, "  %-4s %s\n", threadName(thread->index).c_str(), state.c_str());
  }
}

}  // namespace Orvanta::testing
