/*
 * Builds, copies and writes the caption style of a timeline. The constructor makes one attribute
 * object per setting, all tied to the same project; copying a style clones each of them. The
 * accessors copy a shared pointer out under the project's read lock, and `xmlBody` goes through
 * those same accessors to write the settings in a fixed order.
 */
#include "orvanta/timeline/CaptionAttributes.h"

#include <utility>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// `T` is deduced from the default value, so the literal fixes the attribute's type: 32 gives
// `Attribute<int>`, 0.5 gives `Attribute<double>`. That is why "Arial" is wrapped in
// `std::string`; the bare literal would deduce a character array.
template <typename T>
std::shared_ptr<Attribute<T>> newAttribute(T const& value,
                                           std::weak_ptr<ThreadSafe const> const& projectMutex) {
  return std::make_shared<Attribute<T>>(value, projectMutex);
}

// Puts the clone under a shared pointer of its own, separate from the source's. `attribute` must
// not be null.
template <typename T>
std::shared_ptr<Attribute<T>> cloned(std::shared_ptr<Attribute<T>> const& attribute) {
  return std::shared_ptr<Attribute<T>>(attribute->clone());
}

}  // namespace

// The parameter is moved into `ProjectBound` first and hides the method of the same name. The
// later initialisers therefore write `this->projectMutex()`, which reads the pointer the base now
// holds.
CaptionAttributes::CaptionAttributes(std::weak_ptr<ThreadSafe const> projectMutex)
    : ProjectBound(std::move(projectMutex)),
      lock_(this->projectMutex()),
      enabled_(newAttribute(true, this->projectMutex())),
      fontName_(newAttribute(std::string("Arial"), this->projectMutex())),
      fontSize_(newAttribute(32, this->projectMutex())),
      backgroundColor_(newAttribute(Color::black(), this->projectMutex())),
      foregroundColor_(newAttribute(Color::white(), this->projectMutex())),
      language_(newAttribute(Language(), this->projectMutex())),
      alignment_(newAttribute(0, this->projectMutex())),
      defaultFontSize_(newAttribute(true, this->projectMutex())),
      opacity_(newAttribute(0.5, this->projectMutex())),
      backgroundEnabled_(newAttribute(true, this->projectMutex())),
      backgroundOnlyAroundText_(newAttribute(true, this->projectMutex())) {}

// `XMLIdentified` is a virtual base, so this constructor has to name it; left out, it would be
// default-constructed instead of copied. An attribute member added later needs a line here as
// well, or the copy would hold a null pointer.
CaptionAttributes::CaptionAttributes(CaptionAttributes const& other)
    : XMLIdentified(other),
      ThreadSafe(other),
      XMLable(other),
      ProjectBound(other),
      lock_(other.lock_),
      enabled_(cloned(other.enabled_)),
      fontName_(cloned(other.fontName_)),
      fontSize_(cloned(other.fontSize_)),
      backgroundColor_(cloned(other.backgroundColor_)),
      foregroundColor_(cloned(other.foregroundColor_)),
      language_(cloned(other.language_)),
      alignment_(cloned(other.alignment_)),
      defaultFontSize_(cloned(other.defaultFontSize_)),
      opacity_(cloned(other.opacity_)),
      backgroundEnabled_(cloned(other.backgroundEnabled_)),
      backgroundOnlyAroundText_(cloned(other.backgroundOnlyAroundText_)) {}

CaptionAttributes::~CaptionAttributes() = default;

ReadWriteMutex* CaptionAttributes::mutex() const {
  return lock_.get(projectMutex());
}

// The returned pointer is made before the lock is released, and it shares ownership, so the
// attribute can outlive the style. The lock covers the pointer copy only, not later use of the
// attribute. The accessors below work the same way.
std::shared_ptr<Attribute<bool> const> CaptionAttributes::enabledAttr() const {
  ProjectReadLock lock(projectMutex());
  return enabled_;
}

std::shared_ptr<Attribute<std::string> const> CaptionAttributes::fontNameAttr() const {
  ProjectReadLock lock(projectMutex());
  return fontName_;
}

std::shared_ptr<Attribute<int> const> CaptionAttributes::fontSizeAttr() const {
  ProjectReadLock lock(projectMutex());
  return fontSize_;
}

std::shared_ptr<Attribute<Color> const> CaptionAttributes::backgroundColorAttr() const {
  ProjectReadLock lock(projectMutex());
  return backgroundColor_;
}

std::shared_ptr<Attribute<Color> const> CaptionAttributes::foregroundColorAttr() const {
  ProjectReadLock lock(projectMutex());
  return foregroundColor_;
}

std::shared_ptr<Attribute<Language> const> CaptionAttributes::languageAttr() const {
  ProjectReadLock lock(projectMutex());
  return language_;
}

std::shared_ptr<Attribute<int> const> CaptionAttributes::alignmentAttr() const {
  ProjectReadLock lock(projectMutex());
  return alignment_;
}

// A flag, not a size: it starts as true, while the size itself is the int in `fontSize_`, which
// starts at 32.
std::shared_ptr<Attribute<bool> const> CaptionAttributes::defaultFontSizeAttr() const {
  ProjectReadLock lock(projectMutex());
  return defaultFontSize_;
}

std::shared_ptr<Attribute<double> const> CaptionAttributes::opacityAttr() const {
  ProjectReadLock lock(projectMutex());
  return opacity_;
}

std::shared_ptr<Attribute<bool> const> CaptionAttributes::backgroundEnabledAttr() const {
  ProjectReadLock lock(projectMutex());
  return backgroundEnabled_;
}

std::shared_ptr<Attribute<bool> const> CaptionAttributes::backgroundOnlyAroundTextAttr() const {
  ProjectReadLock lock(projectMutex());
  return backgroundOnlyAroundText_;
}

void CaptionAttributes::xmlName(XMLOptions& options) const {
  options.writeName("CaptionAttributes");
}

void CaptionAttributes::xmlAttributes(XMLOptions& /*options*/) const {}

// Each accessor releases its lock before `toXML` runs, so a caller that needs all the elements
// from one project state must hold the read lock around this call. The order of the calls is the
// order of the elements.
void CaptionAttributes::xmlBody(XMLOptions& options, int indentation) const {
  enabledAttr()->toXML(options, indentation, "name=\"captionsEnabled\"");
  fontNameAttr()->toXML(options, indentation, "name=\"captionsFontName\"");
  fontSizeAttr()->toXML(options, indentation, "name=\"captionsFontSize\"");
  backgroundColorAttr()->toXML(options, indentation, "name=\"captionsBackgroundColor\"");
  foregroundColorAttr()->toXML(options, indentation, "name=\"captionsForegroundColor\"");
  // The one name here without the `captions` prefix.
  languageAttr()->toXML(options, indentation, "name=\"lang\"");
  alignmentAttr()->toXML(options, indentation, "name=\"captionsAlignment\"");
  defaultFontSizeAttr()->toXML(options, indentation, "name=\"captionsDefaultFontSize\"");
  opacityAttr()->toXML(options, indentation, "name=\"captionsOpacity\"");
  backgroundEnabledAttr()->toXML(options, indentation, "name=\"captionsBackgroundEnabled\"");
  backgroundOnlyAroundTextAttr()->toXML(options, indentation,
                                        "name=\"captionsBackgroundOnlyAroundText\"");
}

}  // namespace Orvanta
