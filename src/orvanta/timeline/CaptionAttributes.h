#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/detail/PartLock.h"

namespace Orvanta {

template <typename T>
class Attribute;

// The caption style of a whole timeline: eleven observable attributes that the host reads and
// changes through the pointers the accessors hand out (every call hands out the same object).
//
//   accessor                        XML name                            type      default
//   enabledAttr                     captionsEnabled                     bool      true
//   fontNameAttr                    captionsFontName                    string    "Arial"
//   fontSizeAttr                    captionsFontSize                    int       32
//   backgroundColorAttr             captionsBackgroundColor             Color     (0,0,0,255)
//   foregroundColorAttr             captionsForegroundColor             Color     (255,255,255,255)
//   languageAttr                    lang                                Language  en
//   alignmentAttr                   captionsAlignment                   int       0
//   defaultFontSizeAttr             captionsDefaultFontSize             bool      true
//   opacityAttr                     captionsOpacity                     double    0.5
//   backgroundEnabledAttr           captionsBackgroundEnabled           bool      true
//   backgroundOnlyAroundTextAttr    captionsBackgroundOnlyAroundText    bool      true
//
// Written as one element whose body holds every attribute, in that order, at the body's depth,
// each named by its XML name:
//
//   <CaptionAttributes id="1"  >
//    <Attribute id="2" value="1" name="captionsEnabled"/>
//    ...
//   </CaptionAttributes>
//
// Locking: each accessor copies its pointer under the project's read lock; the attributes'
// own reads lock too.
class ORVANTA_EXPORT CaptionAttributes : public ThreadSafe, public XMLable, public ProjectBound {
 public:
  // The eleven attributes with their defaults, bound to `projectMutex`.
  explicit CaptionAttributes(std::weak_ptr<ThreadSafe const> projectMutex);
  // A style bound to the same project holding clones of the other's attributes (each read
  // under its read lock): nothing is shared.
  CaptionAttributes(CaptionAttributes const& other);
  CaptionAttributes& operator=(CaptionAttributes const&) = delete;
  ~CaptionAttributes() override;

  // The project's lock, which the style keeps alive when the project shares it
  // (`ThreadSafe::sharedMutex`, as projects do), also once the project is gone. Otherwise throws
  // `DanglingWeakPtrException<ThreadSafe const>` when the project is gone.
  ReadWriteMutex* mutex() const override;

  std::shared_ptr<Attribute<bool> const> enabledAttr() const;
  std::shared_ptr<Attribute<std::string> const> fontNameAttr() const;
  std::shared_ptr<Attribute<int> const> fontSizeAttr() const;
  std::shared_ptr<Attribute<Color> const> backgroundColorAttr() const;
  std::shared_ptr<Attribute<Color> const> foregroundColorAttr() const;
  std::shared_ptr<Attribute<Language> const> languageAttr() const;
  std::shared_ptr<Attribute<int> const> alignmentAttr() const;
  std::shared_ptr<Attribute<bool> const> defaultFontSizeAttr() const;
  std::shared_ptr<Attribute<double> const> opacityAttr() const;
  std::shared_ptr<Attribute<bool> const> backgroundEnabledAttr() const;
  std::shared_ptr<Attribute<bool> const> backgroundOnlyAroundTextAttr() const;

  // "CaptionAttributes", no attributes of its own, the eleven attributes as the body.
  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  detail::PartLock lock_;
  std::shared_ptr<Attribute<bool>> enabled_;
  std::shared_ptr<Attribute<std::string>> fontName_;
  std::shared_ptr<Attribute<int>> fontSize_;
  std::shared_ptr<Attribute<Color>> backgroundColor_;
  std::shared_ptr<Attribute<Color>> foregroundColor_;
  std::shared_ptr<Attribute<Language>> language_;
  std::shared_ptr<Attribute<int>> alignment_;
  std::shared_ptr<Attribute<bool>> defaultFontSize_;
  std::shared_ptr<Attribute<double>> opacity_;
  std::shared_ptr<Attribute<bool>> backgroundEnabled_;
  std::shared_ptr<Attribute<bool>> backgroundOnlyAroundText_;
};

}  // namespace Orvanta
