// A host that includes the installed umbrella header and calls the installed library.
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "orvanta/Orvanta.h"

namespace {

// Read while the host's globals are initialised, before main: the effect vocabulary and the
// effect library are usable from there.
bool const cursorEffectKnownAtLoad =
    Orvanta::EffectLibrary::instance()->isCursorEffectName(Orvanta::EffectDef::winCursorEffectName);

class Project : public Orvanta::ThreadSafe {
 public:
  Orvanta::ReadWriteMutex* mutex() const override { return &mutex_; }

 private:
  mutable Orvanta::ReadWriteMutex mutex_;
};

}  // namespace

int main() {
  if (!cursorEffectKnownAtLoad) {
    std::cerr << "the cursor effect was not found while the host was loading\n";
    return 1;
  }
  try {
    throw Orvanta::IndexException(3);
  } catch (Orvanta::OrvantaException const& e) {
    if (std::strcmp(e.what(), "Invalid index:3") != 0) {
      std::cerr << "unexpected message: " << e.what() << '\n';
      return 1;
    }
  }
  std::ostringstream text;
  Orvanta::RationalTime const end = Orvanta::RationalTime(1, 3) + Orvanta::RationalTime(1, 6);
  text << Orvanta::Range<Orvanta::RationalTime>(Orvanta::RationalTime(0), end);
  if (text.str() != "(0/1,1/2)") {
    std::cerr << "unexpected range text: " << text.str() << '\n';
    return 1;
  }
  auto const project = std::make_shared<Project>();
  auto const marker =
      std::make_shared<Orvanta::LeftParameter<std::string>>(project, "marker", nullptr);
  marker->setKeyFrame(0, "intro", 0);
  marker->setKeyFrame(10, "outro", 0);
  std::ostringstream xml;
  marker->toXML(xml);
  if (marker->valueAtTime(5) != "intro" ||
      xml.str() !=
          "<Parameter id=\"1\"  >\n <Keyframes>\n"
          " <Keyframe id=\"2\"  time=\"0/1\" value=\"intro\" leadInLength=\"0/1\" />\n"
          " <Keyframe id=\"3\"  time=\"10/1\" value=\"outro\" leadInLength=\"0/1\" />\n"
          " </Keyframes>\n</Parameter>\n") {
    std::cerr << "unexpected parameter: " << xml.str() << '\n';
    return 1;
  }
  // A read lock the host holds while the library reads under its own: both sides must see
  // one per-thread reader record, or the library's read would wait on the host's.
  {
    Orvanta::ProjectReadLock const lock(project);
    if (marker->valueAtTime(12) != "outro") {
      std::cerr << "unexpected value under the host's read lock\n";
      return 1;
    }
  }
  std::cout << "consumer ok\n";
  return 0;
}
