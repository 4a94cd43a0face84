#include "orvanta/project/Source.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/AudioMedia.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/VisualMedia.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

namespace {

[[noreturn]] void notYet() {
  throw OrvantaException("source operation not available yet");
}

}  // namespace

Source::MediaIterator::MediaIterator(Source const* source, int position)
    : source_(source), index_(position), lock_(ProjectReadLock::share(source->projectMutex())) {}

Source::MediaIterator::~MediaIterator() = default;

bool Source::MediaIterator::operator==(MediaIterator const& other) const {
  return source_ == other.source_ && index_ == other.index_;
}

Source::MediaIterator& Source::MediaIterator::operator++() {
  ++index_;
  return *this;
}

Source::MediaIterator& Source::MediaIterator::operator--() {
  --index_;
  return *this;
}

template <typename T>
std::shared_ptr<T> Source::Iterator<T>::operator*() const {
  notYet();
}

template class Source::Iterator<Media const>;
template class Source::Iterator<VisualMedia const>;
template class Source::Iterator<AudioMedia const>;

std::shared_ptr<Source> Source::create(std::shared_ptr<ProjectEditRate const> const&,
                                       std::weak_ptr<ThreadSafe const>, std::string const&) {
  notYet();
}

std::shared_ptr<Source> Source::create(std::shared_ptr<ProjectEditRate const> const&,
                                       std::weak_ptr<ThreadSafe const>,
                                       std::shared_ptr<MediaFileStats>) {
  notYet();
}

Source::~Source() = default;

OfflineStatus Source::offlineStatus() const {
  notYet();
}
Range<long long> Source::timeRangeForTrack(unsigned) const {
  notYet();
}
Rect<float> Source::trackRect(unsigned) const {
  notYet();
}
MediaFileStats const* Source::mediaFileStats() const {
  notYet();
}
std::shared_ptr<Timeline const> Source::timeline() const {
  notYet();
}
std::shared_ptr<Media const> Source::mediaForTrackNumber(unsigned) const {
  notYet();
}
std::shared_ptr<ScreenMetaData const> Source::screenMetaDataForMedia(
    std::shared_ptr<Media const> const&) const {
  notYet();
}
void Source::dropOffline() {
  notYet();
}
void Source::changeFile(std::string const&) {
  notYet();
}
void Source::renameFile(std::string const&) {
  notYet();
}
void Source::bringOnline() {
  notYet();
}
Range<long long> Source::convertRange(Range<long long> const&, UnsignedRational, UnsignedRational) {
  notYet();
}
bool Source::statsAreCompatible(MediaFileStats const&, MediaFileStats const&) {
  notYet();
}
std::optional<std::chrono::sys_seconds> Source::fileModificationTime(std::string const&) {
  notYet();
}
std::string Source::modificationTimeText(std::optional<std::chrono::sys_seconds>) {
  notYet();
}
std::string Source::description() const {
  notYet();
}
void Source::xmlName(XMLOptions&) const {
  notYet();
}
void Source::xmlAttributes(XMLOptions&) const {
  notYet();
}
void Source::xmlBody(XMLOptions&, int) const {
  notYet();
}
void Source::generateMetaDataMap() const {
  notYet();
}
int Source::mediaEndPosition(MediaKind) const {
  notYet();
}

}  // namespace Orvanta
