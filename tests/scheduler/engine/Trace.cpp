/*
 * Turns the recorded entries of a run into the text printed when it fails. `print` walks the
 * entries in order and has `describe` word each one, either itself or through the step's
 * primitive, then tells where each thread stands. Both parts go through one `Naming`, which writes
 * its numbers into the trace's own maps, so an object keeps its number throughout the report.
 * Those numbers depend on the order of the calls: describing lines in another order, or twice, can
 * change them.
 */
#include "Trace.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "CodePlace.h"
#include "Primitive.h"

namespace Orvanta::testing {

namespace {

char const* baseName(char const* path) {
  char const* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

// Leaves the naming maps alone, as `print` empties them itself. The numbers given out by `awaited`
// start again from 0, so entries and conditions must be dropped together.
void Trace::clear() {
  entries_.clear();
  awaited_.clear();
}

std::size_t Trace::awaited(std::string what) {
  awaited_.push_back(std::move(what));
  return awaited_.size() - 1;
}

std::string Trace::Naming::object(void const* object) {
  std::string named = watcher_ != nullptr ? watcher_->nameOf(object) : std::string();
  if (named.empty()) {
    // Numbered in the order the report meets it: an address differs from process to process,
    // and a replay's report must read as the exploration's.
    auto const [unnamed, made] = trace_.unnamed_.try_emplace(object, trace_.unnamed_.size() + 1);
    named = "object " + std::to_string(unnamed->second);
  }
  return named;
}

std::string Trace::Naming::value(void const* object, std::uint64_t value) {
  // Zero is never numbered as a serial: it goes on to the watcher's name for it, or prints as 0.
  if (value != 0 && watcher_ != nullptr && watcher_->holdsSerials(object)) {
    // A serial differs from run to run for a thread made anew: named by the order the report
    // meets it, the exploration's report and its replay's read the same.
    auto const [serial, made] =
        trace_.serialsNamed_.try_emplace(value, trace_.serialsNamed_.size() + 1);
    return "serial " + std::to_string(serial->second);
  }
  std::string named = watcher_ != nullptr ? watcher_->nameOfValue(object, value) : std::string();
  if (named.empty()) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64, value);
    named = text;
  }
  return named;
}

std::string Trace::Naming::thread(std::size_t index) const {
  // The index is not checked against `names_`, which must have an element for each thread named
  // here.
  return names_ != nullptr ? (*names_)[index] : std::to_string(index);
}

std::string Trace::Naming::awaited(std::uint64_t number) const {
  return number < trace_.awaited_.size() ? trace_.awaited_[number] : std::string("its condition");
}

std::string Trace::describe(Entry const& entry, Naming& naming) const {
  Step const& step = entry.step;
  switch (entry.what) {
    case Entry::kTaken:
      return Primitive::of(step.kind).describe(entry, naming);
    case Entry::kDeviation:
      return "-- " + Primitive::of(step.kind).describeDeviation(entry, naming);
    case Entry::kBuffered:
      // The operands of `+` may be evaluated in either order; the numbers don't depend on it,
      // because `object` and `value` count in separate maps.
      return "stores " + naming.object(step.object) + " = " +
             naming.value(step.object, entry.after) + " (buffered)";
    case Entry::kVisible:
      return "  its store " + naming.object(step.object) + " = " +
             naming.value(step.object, entry.after) + " becomes visible";
    case Entry::kPreempted:
      return "-- goes next, preempting the running thread";
    case Entry::kEarly:
      return "-- makes its stores visible early, for the next step";
    case Entry::kReferences:
      return "has changed a count of shared references: its stores become visible";
  }
  // Reached only if `what` holds none of the enumerators, since each case returns.
  return {};
}

void Trace::print(std::string const& what, int deviations, std::string const& explored,
                  Run const& run, Watcher* watcher, std::vector<std::string> const* names) {
  auto threadName = [names](int index) {
    // A negative index stands for no thread and prints as a dash, as does every index when no
    // names are given.
    return names != nullptr && index >= 0 ? (*names)[static_cast<std::size_t>(index)]
                                          : std::string("-");
  };
  // The thread's own steps are numbered; what the scheduler did between them (a store made
  // visible, a deviation) is not.
  auto numbered = [](Entry const& entry) {
    return entry.what == Entry::kTaken || entry.what == Entry::kBuffered;
  };
  // Emptied before the first line is described, so each report counts from 1.
  unnamed_.clear();
  serialsNamed_.clear();
  Naming naming(*this, watcher, names);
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
    // `snprintf` cuts the line at 511 characters; a description longer than 72 is not cut there
    // but pushes the place to the right.
    std::snprintf(line, sizeof line, "%5s  %-4s %-72s %s", number.c_str(),
                  threadName(entry.thread).c_str(), describe(entry, naming).c_str(), where.c_str());
    std::string text = line;
    // The padding leaves trailing blanks when there is no place to show.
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
    } else {
      // Asked only of a thread that is made and has not ended, whose `pending` step is what it
      // stands at.
      state = Primitive::of(thread->pending.kind).standing(*thread, run.enabled(*thread), naming);
    }
    std::fprintf(stderr, "  %-4s %s\n", threadName(thread->index).c_str(), state.c_str());
  }
}

}  // namespace Orvanta::testing
