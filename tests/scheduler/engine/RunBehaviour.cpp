#include "RunBehaviour.h"

#include <functional>
#include <string>

namespace Orvanta::testing {

void RunBehaviour::reset(std::size_t threads) {
  reads_.assign(threads, {});
  valueNames_.clear();
  serialsMet_.clear();
}

void RunBehaviour::read(int thread, SharedWord const& word, std::uint64_t value, Watcher& watcher) {
  reads_[static_cast<std::size_t>(thread)].push_back(keptAs(word, value, watcher));
}

std::uint64_t RunBehaviour::fingerprint() const {
  std::uint64_t fingerprint = 14695981039346656037ULL;
  auto const mix = [&fingerprint](std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      fingerprint = (fingerprint ^ ((value >> (8 * byte)) & 0xff)) * 1099511628211ULL;
    }
  };
  for (auto const& values : reads_) {
    for (std::uint64_t const value : values) {
      mix(value);
    }
    mix(values.size());
  }
  return fingerprint;
}

std::uint64_t RunBehaviour::keptAs(SharedWord const& word, std::uint64_t value, Watcher& watcher) {
  // A serial differs from run to run for a thread made anew: the order the run meets it does not.
  if (value != 0 && watcher.holdsSerials(&word)) {
    return serialsMet_.try_emplace(value, serialsMet_.size() + 1).first->second;
  }
  // An address differs from run to run, as the scene's objects are made anew: what it names
  // does not. Small values are counts and flags.
  if (value <= 0xffff) {
    return value;
  }
  auto const [named, made] = valueNames_.try_emplace({&word, value}, value);
  if (made) {
    if (std::string const name = watcher.nameOfValue(&word, value); !name.empty()) {
      named->second = std::hash<std::string>()(name);
    }
  }
  return named->second;
}

}  // namespace Orvanta::testing
