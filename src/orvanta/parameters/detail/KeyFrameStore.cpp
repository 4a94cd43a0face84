#include "orvanta/parameters/detail/KeyFrameStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <type_traits>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/model/XmlForm.h"

namespace Orvanta::detail {

namespace {

RationalTime beforeEveryKeyFrame() {
  return RationalTime(std::numeric_limits<std::int64_t>::min(), 1);
}

RationalTime afterEveryKeyFrame() {
  return RationalTime(std::numeric_limits<std::int64_t>::max(), 1);
}

template <typename Map>
auto entryAt(Map& entries, RationalTime time) {
  auto const found = entries.find(time);
  if (found == entries.end()) {
    throw KeyFrameException(time);
  }
  return found;
}

}  // namespace

// ---- Entry

static_assert(sizeof(KeyFrameStore::Entry) == 32, "a plain keyframe fits an 80-byte node");
static_assert(std::is_trivially_copyable_v<RationalTime> &&
              std::is_trivially_destructible_v<RationalTime>);

KeyFrameStore::Entry::Entry(void const* value, std::size_t size, RationalTime leadInLength)
    : owner_(nullptr) {
  ::new (storage_) RationalTime(leadInLength);
  std::memcpy(storage_ + kValueOffset, value, size);
}

KeyFrameStore::Entry::Entry(std::shared_ptr<KeyFrameBase> keyFrame) : owner_(nullptr) {
  setObject(std::move(keyFrame));
}

KeyFrameStore::Entry::Entry(Entry const& other) : owner_(nullptr) {
  if (std::shared_ptr<KeyFrameBase> keyFrame = other.sharedObject()) {
    setObject(std::move(keyFrame));
  } else {
    std::memcpy(storage_, other.storage_, sizeof(storage_));
  }
}

KeyFrameStore::Entry::~Entry() {
  releaseOwner();
}

void KeyFrameStore::Entry::releaseOwner() {
  // Only the writer (or the entry's destruction) releases an owner: no reader looks meanwhile.
  Owner* const owner = owner_.load(std::memory_order_relaxed);
  owner_.store(nullptr, std::memory_order_relaxed);
  if (owner == ownerInPlace()) {
    owner->~Owner();
  } else {
    delete owner;
  }
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::Entry::sharedObject() const {
  Owner const* const owner = owner_.load(std::memory_order_acquire);
  return owner != nullptr ? owner->keyFrame : nullptr;
}

void KeyFrameStore::Entry::setObject(std::shared_ptr<KeyFrameBase> keyFrame) {
  releaseOwner();
  Owner* const owner = ::new (storage_) Owner{std::move(keyFrame)};
  owner_.store(owner, std::memory_order_release);
}

void KeyFrameStore::Entry::publishMade(std::shared_ptr<KeyFrameBase> keyFrame) const {
  owner_.store(new Owner{std::move(keyFrame)}, std::memory_order_release);
}

void KeyFrameStore::Entry::setPlainLeadInLength(RationalTime leadInLength) {
  ::new (storage_) RationalTime(leadInLength);
}

// ---- Store

KeyFrameStore::KeyFrameStore(PlainValueType const* plain)
    : entries_(Map::allocator_type(&nodes_)), plain_(plain) {}

KeyFrameStore::KeyFrameStore(KeyFrameStore const& other)
    : entries_(Map::allocator_type(&nodes_)), plain_(other.plain_) {
  // Another reader may make one of `other`'s keyframes meanwhile: each entry is copied from
  // what was read of it once, its object or its plain data.
  for (auto const& [time, entry] : other.entries_) {
    if (KeyFrameBase const* const keyFrame = entry.object()) {
      entries_.emplace_hint(entries_.end(), time, keyFrame->sharedCopy());
    } else {
      entries_.emplace_hint(
          entries_.end(), std::piecewise_construct, std::forward_as_tuple(time),
          std::forward_as_tuple(entry.plainValue(), Entry::kPlainSize, entry.plainLeadInLength()));
    }
  }
}

KeyFrameStore::~KeyFrameStore() = default;

KeyFrameStore::iterator KeyFrameStore::at(RationalTime time) {
  return entryAt(entries_, time);
}

KeyFrameStore::const_iterator KeyFrameStore::at(RationalTime time) const {
  return entryAt(entries_, time);
}

std::vector<RationalTime> KeyFrameStore::times() const {
  std::vector<RationalTime> times;
  times.reserve(entries_.size());
  for (auto const& entry : entries_) {
    times.push_back(entry.first);
  }
  return times;
}

RationalTime KeyFrameStore::firstTime() const {
  return entries_.empty() ? afterEveryKeyFrame() : entries_.begin()->first;
}

RationalTime KeyFrameStore::previousTime(RationalTime time) const {
  auto const after = entries_.lower_bound(time);
  return after == entries_.begin() ? beforeEveryKeyFrame() : std::prev(after)->first;
}

RationalTime KeyFrameStore::nextTime(RationalTime time) const {
  auto const next = entries_.upper_bound(time);
  return next == entries_.end() ? afterEveryKeyFrame() : next->first;
}

bool KeyFrameStore::anyWithin(Range<RationalTime> const& range) const {
  auto const first = entries_.lower_bound(range.start);
  return first != entries_.end() && first->first <= range.end();
}

bool KeyFrameStore::isWithinKeyFrame(RationalTime time) const {
  // The first keyframe at or after `time`: the one at `time`, or else the next one.
  auto const next = entries_.lower_bound(time);
  if (next == entries_.end()) {
    return false;
  }
  bool const atTime = !entries_.key_comp()(time, next->first);
  return atTime || time > next->first - next->second.leadInLength();
}

Range<RationalTime> KeyFrameStore::range() const {
  if (entries_.empty()) {
    throw KeyFrameException(RationalTime(0));
  }
  RationalTime const first = entries_.begin()->first;
  return Range<RationalTime>(first, entries_.rbegin()->first - first);
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::keyFrame(
    const_iterator entry, std::weak_ptr<ThreadSafe const> const& project) const {
  Entry const& stored = entry->second;
  if (std::shared_ptr<KeyFrameBase> keyFrame = stored.sharedObject()) {
    return keyFrame;
  }
  // Readers on other threads may ask for the same keyframe: it is made once.
  std::lock_guard const guard(making_);
  if (std::shared_ptr<KeyFrameBase> keyFrame = stored.sharedObject()) {
    return keyFrame;
  }
  std::shared_ptr<KeyFrameBase> keyFrame = keyFrameOf(entry, project);
  stored.publishMade(keyFrame);
  return keyFrame;
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::keyFrameOf(
    const_iterator entry, std::weak_ptr<ThreadSafe const> const& project) const {
  Entry const& stored = entry->second;
  if (std::shared_ptr<KeyFrameBase> keyFrame = stored.sharedObject()) {
    return keyFrame;
  }
  return plain_->makeKeyFrame(project, entry->first, stored.plainValue(),
                              stored.plainLeadInLength());
}

void KeyFrameStore::makeKeyFrames(std::weak_ptr<ThreadSafe const> const& project) {
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    keyFrame(entry, project);
  }
}

void KeyFrameStore::insertPlain(RationalTime time, void const* value, std::size_t size,
                                RationalTime leadInLength) {
  entries_.emplace(std::piecewise_construct, std::forward_as_tuple(time),
                   std::forward_as_tuple(value, size, leadInLength));
}

void KeyFrameStore::insert(RationalTime time, std::shared_ptr<KeyFrameBase> keyFrame) {
  entries_.emplace(time, std::move(keyFrame));
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::replace(
    iterator entry, std::shared_ptr<KeyFrameBase> keyFrame,
    std::weak_ptr<ThreadSafe const> const& project) {
  std::shared_ptr<KeyFrameBase> replaced = keyFrameOf(entry, project);
  keyFrame->setTime(entry->first);
  entry->second.setObject(std::move(keyFrame));
  return replaced;
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::take(iterator entry,
                                                  std::weak_ptr<ThreadSafe const> const& project) {
  std::shared_ptr<KeyFrameBase> taken = keyFrameOf(entry, project);
  entries_.erase(entry);
  return taken;
}

void KeyFrameStore::setLeadInLength(iterator entry, RationalTime leadInLength) {
  if (KeyFrameBase* const keyFrame = entry->second.object()) {
    keyFrame->setLeadInLength(leadInLength);
  } else {
    entry->second.setPlainLeadInLength(leadInLength);
  }
}

void KeyFrameStore::setPlainValue(iterator entry, void const* value, std::size_t size) {
  std::memcpy(entry->second.storage_ + Entry::kValueOffset, value, size);
}

void KeyFrameStore::move(RationalTime from, RationalTime to) {
  auto const moving = entryAt(entries_, from);
  if (entries_.contains(to)) {
    throw KeyFrameException(to);
  }
  // The moving keyframe is not its own neighbour at the target.
  RationalTime next = nextTime(to);
  if (next == from) {
    next = nextTime(from);
  }
  auto const nextEntry = entries_.find(next);
  if (nextEntry != entries_.end() && to > next - nextEntry->second.leadInLength()) {
    throw KeyFrameException(to);
  }
  RationalTime previous = previousTime(to);
  if (previous == from) {
    previous = previousTime(from);
  }
  if (previous > to - moving->second.leadInLength()) {
    throw KeyFrameException(to);
  }
  auto node = entries_.extract(moving);
  node.key() = to;
  if (KeyFrameBase* const keyFrame = node.mapped().object()) {
    keyFrame->setTime(to);
  }
  entries_.insert(std::move(node));
}

// ---- Writing

void KeyFrameStore::writeXML(XMLOptions& options, int indentation) const {
  if (entries_.empty()) {
    return;
  }
  std::string const indent(static_cast<std::size_t>(std::max(indentation, 0)), ' ');
  options.write(indent, "<Keyframes>\n");
  // Each keyframe kept as plain data is one line, assembled in storage kept for the whole block.
  std::string line;
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (KeyFrameBase const* const keyFrame = entry->second.object()) {
      keyFrame->toXML(options, indentation, std::string());
      continue;
    }
    // What the keyframe's own element would be: no own interpolater, no metadata, so no body.
    Entry const& stored = entry->second;
    line.assign(indent);
    line += "<Keyframe";
    appendXmlAttribute(line, " id", options.partIdent(&stored));
    line += ' ';
    appendXmlAttribute(line, " time", entry->first);
    plain_->appendValueAttribute(line, stored.plainValue());
    appendXmlAttribute(line, " leadInLength", stored.plainLeadInLength());
    line += " />\n";
    options.write(line);
  }
  options.write(indent, "</Keyframes>\n");
}

void KeyFrameStore::describe(std::ostream& out) const {
  for (auto const& [time, entry] : entries_) {
    KeyFrameBase const* const keyFrame = entry.object();
    out << time << ", "
        << (keyFrame != nullptr ? static_cast<void const*>(keyFrame)
                                : static_cast<void const*>(&entry))
        << '\n';
  }
}

}  // namespace Orvanta::detail
