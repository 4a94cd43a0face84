#pragma once

#include <cstddef>
#include <vector>

namespace Orvanta {
class Observer;
}

namespace Orvanta::detail {

// Room for the observers of a set past its first sixteen: an open-addressing table keyed by
// address. A subject with many observers keeps one, made when they attach, so that a
// notification finds its room ready (see `ObserverSet`).
class ObserverTable {
 public:
  // Room for `entries` observers.
  explicit ObserverTable(std::size_t entries);

  // How many observers fit without growing.
  std::size_t capacity() const { return slots_.size() / 2; }
  std::size_t size() const { return size_; }
  bool contains(Observer const* observer) const;
  // `observer` must not be in the table yet, and the table must have room.
  void insert(Observer const* observer);
  void erase(Observer const* observer);
  void clear();
  // Every observer in the table, into `other`, which must have room for them.
  void moveInto(ObserverTable& other) const;

 private:
  friend class ObserverSet;

  std::size_t home(Observer const* observer) const;

  std::vector<Observer const*> slots_;  // a power of two of them, at most half used
  std::size_t size_ = 0;
  // Set while a notification uses a subject's table; a subject that dies meanwhile leaves the
  // table to the notification (`orphaned`), which frees it when it ends.
  bool inUse_ = false;
  bool orphaned_ = false;
};

}  // namespace Orvanta::detail
