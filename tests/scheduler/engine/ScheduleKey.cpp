/*
 * Turns a run's choices into a line of text and back, so that a failed schedule can be run again
 * alone. Writing and reading mirror each other: both count free choices in a run and flush the
 * count at a letter or at the end. Reading checks form, bound and scene mark before it touches the
 * caller's choices.
 */
#include "ScheduleKey.h"

#include <cstdint>
#include <cstdio>

namespace Orvanta::testing {

std::string ScheduleKey::markOf(std::string const& what) {
  // FNV-1a of the description, six hex digits.
  std::uint32_t hash = 2166136261U;
  for (char const c : what) {
    // The cast keeps bytes above 0x7f from sign-extending, so the mark is the same whether char is
    // signed or not.
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(hash & 0xffffffU));
  return text;
}

bool ScheduleKey::of(std::string const& key, std::string const& what) {
  std::size_t const dot = key.find('.');
  std::size_t const colon = key.find(':');
  return dot != std::string::npos && colon != std::string::npos && colon > dot &&
         key.substr(dot + 1, colon - dot - 1) == markOf(what);
}

std::string ScheduleKey::write(int bound, std::string const& what,
                               std::vector<std::size_t> const& choices) {
  std::string text = std::to_string(bound) + "." + markOf(what) + ":";
  std::size_t zeros = 0;
  for (std::size_t const choice : choices) {
    if (choice == 0) {
      ++zeros;
      continue;
    }
    // The choices 0, 0, 2, 0 become "2b1": the count goes out before the letter, and the last zero
    // after the loop.
    if (zeros > 0) {
      text += std::to_string(zeros);
      zeros = 0;
    }
    // A choice above 52 has no letter; its '?' makes `read` refuse the key.
    text += choice <= 26   ? static_cast<char>('a' + (choice - 1))
            : choice <= 52 ? static_cast<char>('A' + (choice - 27))
                           : '?';
  }
  if (zeros > 0) {
    text += std::to_string(zeros);
  }
  return text;
}

std::string ScheduleKey::read(std::string const& key, int bound, std::string const& what,
                              std::vector<std::size_t>& choices) {
  std::size_t const dot = key.find('.');
  std::size_t const colon = key.find(':');
  if (dot == std::string::npos || dot == 0 || colon == std::string::npos || colon < dot ||
      key.find_first_not_of("0123456789") != dot ||
      key.find_first_not_of("0123456789abcdef", dot + 1) != colon) {
    return "is no key of a schedule";
  }
  // Compared as text, so "02" does not pass for a bound of 2.
  if (key.substr(0, dot) != std::to_string(bound)) {
    return "is no key of a schedule within " + std::to_string(bound) +
           (bound == 1 ? " deviation" : " deviations");
  }
  if (!of(key, what)) {
    return "is a key of another scene than " + what;
  }
  choices.clear();
  std::size_t zeros = 0;
  for (char const c : key.substr(colon + 1)) {
    if (c >= '0' && c <= '9') {
      zeros = zeros * 10 + static_cast<std::size_t>(c - '0');
      continue;
    }
    // Adjacent letters have no zeros between them, so this then inserts nothing.
    choices.insert(choices.end(), zeros, 0);
    zeros = 0;
    if (c >= 'a' && c <= 'z') {
      choices.push_back(static_cast<std::size_t>(c - 'a') + 1);
    } else if (c >= 'A' && c <= 'Z') {
      choices.push_back(static_cast<std::size_t>(c - 'A') + 27);
    } else {
      return "is no key of a schedule";
    }
  }
  // Trailing zeros count too: a replay refuses a key with fewer choices than the run makes.
  choices.insert(choices.end(), zeros, 0);
  return {};
}

}  // namespace Orvanta::testing
