#pragma once

#include <memory>

namespace Orvanta {

class Media;
class ScreenVMFile;

}  // namespace Orvanta

namespace Orvanta::detail {

// The screen-recording video behind `media`: a screen video is itself, a unified media answers
// as its visual half does (its audio half is not looked at), and every other kind finds
// nothing (empty). Throws `std::bad_weak_ptr` when no shared pointer owns the media. Takes no
// lock.
std::shared_ptr<ScreenVMFile const> screenVideoOf(Media const& media);

}  // namespace Orvanta::detail
