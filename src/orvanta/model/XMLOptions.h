#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/StringModifier.h"
#include "orvanta/model/XmlForm.h"
#include "orvanta/model/detail/IdentTable.h"
#include "orvanta/model/detail/WritingRun.h"
#include "orvanta/model/detail/XmlStreamBuffer.h"

namespace Orvanta {

class XMLable;

// The state of one XML writing run: the output stream, the identifiers given to the objects
// written (counting from 1 in the order of first request, never reused within the run), and
// the rule that rewrites file paths relative to a folder the host sets. Used in place by one
// thread for one run; not copyable.
class ORVANTA_EXPORT XMLOptions {
 public:
  // A run writing to `out`, which is not owned and must outlive the options. No identifier is
  // taken yet, the relative path is empty and the path modifier is the default one.
  explicit XMLOptions(std::ostream& out);
  virtual ~XMLOptions();

  XMLOptions(XMLOptions const&) = delete;
  XMLOptions& operator=(XMLOptions const&) = delete;

  // The stream that writers of this run write to. Everything written reaches the stream given
  // at construction in order: at once outside elements, and by the time the outermost element
  // being written ends (or the stream is flushed) inside them. Numbers are formatted in the
  // classic locale with that stream's flags, precision and fill as they were at construction.
  // A failure to write is reported on the given stream when the element being written ends.
  // For a host's own elements: the library's elements write through `writeName`, `attribute`,
  // `writeValue` and the element scope (XmlElement).
  std::ostream& outStream() const;

  // Writes each text to `outStream()` as it stands (no padding, nothing once the stream has
  // failed), without the stream's frame around each insertion: the cheap way to write fixed
  // text. The library's element code leaves tags, indentation and separators to XmlElement and
  // the element frame (XMLable::toXML); raw text is written only by the two writers that
  // assemble whole elements for speed: parameters at their default (DefaultParameterXml) and
  // keyframes kept as plain data (KeyFrameStore).
  template <typename... Texts>
  [[gnu::always_inline]] void write(Texts const&... texts) {
    (writeText(std::string_view(texts)), ...);
  }

  // Writes an element's name: what XMLable::xmlName writes.
  void writeName(std::string_view name) { writeText(name); }

  // Writes one of an element's attributes (XMLable::xmlAttributes): name="text" as
  // writeAttribute does, after a blank unless it is the first attribute the element writes.
  // The element frame owns the separators, so names carry no blank of their own:
  //
  //   options.attribute("start", range.start);        // start="30"
  //   options.attribute("duration", range.duration);  //  duration="10"
  template <typename T>
  void attribute(std::string_view name, T const& value) {
    writeSeparatedAttribute(separateAttribute(), name, value);
  }

  // Writes one of an element's attributes likewise, `value` in the number form `form`.
  void attribute(std::string_view name, double value, XmlNumber form) {
    writeSeparatedAttribute(separateAttribute(), name, value, form);
  }

  // Writes one blank more than the attributes' separators, where an element has always had it
  // (two blanks in a row, before the first attribute or before the blank that ends the start
  // tag): a named call, so that the odd spacing reads as kept on purpose.
  void writeSpacer() { writeText(" "); }

  // Writes the attribute name = "text" (see writeAttribute), with a blank on each side of the
  // "=", as the name of a generic effect has always been written. It stands where it is
  // written, without a separator of its own: it follows the blank that the effect's range
  // leaves after itself.
  template <typename T>
  void writeSpacedAttribute(std::string_view name, T const& value) {
    write(name, " = \"");
    writeValue(value);
    write("\"");
    attributeWritten_ = true;
  }

  // Writes the attribute name="text", the text being the value's form (XmlForm: text escaped,
  // numbers in the classic locale, each value type in its one form, whatever the flags and
  // precision of the stream given at construction), with no blank before it: an element's
  // attributes go through `attribute`, which separates them.
  //
  // A type without a form does not compile. Writes nothing once the stream has failed.
  template <typename T>
  void writeAttribute(std::string_view name, T const& value) {
    writeSeparatedAttribute(false, name, value);
  }

  // Writes the attribute name="number" with `value` in the number form `form` (XmlNumber).
  void writeAttribute(std::string_view name, double value, XmlNumber form) {
    writeSeparatedAttribute(false, name, value, form);
  }

  // Writes the form of `value` alone (see writeAttribute): an element's text, or a value
  // between fixed texts.
  template <typename T>
  void writeValue(T const& value) {
    scratch_.clear();
    appendXmlForm(scratch_, value);
    writeScratch();
  }

  // Runs `writeText`, which writes whole elements, in the frame of an element: what it writes
  // is collected until the outermost element ends, and a failure to write is then reported on
  // the stream given at construction. XMLable::toXML writes every element through it, and
  // DefaultParameterXml the elements it writes in place of parameters still at their default.
  // Whatever `writeText` throws passes to the caller.
  template <typename WriteText>
  void writeWholeElements(WriteText&& writeText) {
    openElement();
    try {
      writeText();
    } catch (...) {
      releaseBodyOpening();
      // A failure to write what was collected is left for the next element's end to report on
      // the given stream: reported now, it could replace the exception on its way out.
      closeElement();
      throw;
    }
    closeElement();
    reportStreamState();
  }

  // Writes `value` as `outStream() << value` would, in the stream's format of the moment; at
  // the usual settings (no float field, point or sign flags, no width, the classic locale)
  // through a cheaper conversion that gives the same text.
  void writeNumber(double value);

  // The identifier given to `object` in this run, or 0 when it has none (0 is never given).
  virtual unsigned int findIdent(XMLable const* object) const;

  // Gives `object` the next identifier (replacing any it had) and returns it.
  unsigned int assignNewIdent(XMLable const* object);

  // Takes the next identifier without giving it to any object or part, so that nothing finds
  // it afterwards: for an element written in place of an object that is not made yet (a
  // parameter still at its default), numbered as that object would have been.
  unsigned int newIdent();

  // The identifier of `part`, an element that its owner writes itself without the part being
  // an XMLable object (a keyframe that a parameter keeps as plain data). Given on first request
  // and kept for the run like an object's; keyed by the part's address, which must stay the
  // part's for the whole run.
  unsigned int partIdent(void const* part);

  // Keeps `object` alive until the run ends. A writer that writes an object it does not hold
  // itself (an extra-data value a host may make when asked) hands it here, so that the object
  // cannot die within the run and leave its address, and so its identifier, to another.
  void keepUntilEnd(std::shared_ptr<void const> object);

  // The folder against which the default path modifier makes file paths relative; empty
  // (the initial value) leaves every path unchanged.
  void setRelativePath(std::string const& path);

  // Replaces the path modifier; an empty pointer makes modifyPath return paths unchanged.
  void setPathModifier(std::shared_ptr<StringModifier> modifier);

  // The path as the path modifier rewrites it. Writers pass every stored file path through
  // this before escaping it.
  //
  // The default modifier reads the relative path at each call. When it is set, the path is
  // absolute, starts with it (byte-wise, case-sensitive) and the relative path ends at a path
  // component boundary (it ends with a separator, or the path ends or continues with "\" or
  // "/" right after it), the result is PathUtil::absolutePathToRelative of the path and the
  // relative path; otherwise the path is returned unchanged. So with the relative path
  // C:\Demo, C:\Demo\a.avi is written as .\a.avi and C:\Demo2\a.avi is left as it is.
  std::string modifyPath(std::string const& path) const;

 private:
  friend class XMLable;
  friend class XmlElement;

  // The element writer's frame around each element and its hold on the text that opens an
  // element's body (see XMLable::toXML).
  void openElement();
  // The next attribute is the element's first: it goes without a separator.
  void startAttributes() { attributeWritten_ = false; }
  void closeElement();
  void holdBackBodyOpening(std::string_view opening);
  bool dropBodyOpening();
  void releaseBodyOpening();
  // The largest precision `writeNumber` converts itself; beyond it the stream does.
  static constexpr std::streamsize kMaxPlainPrecision = 64;

  // Whether the next attribute takes a blank before it (it is not the element's first), and
  // notes that the element has written one.
  bool separateAttribute() {
    bool const separate = attributeWritten_;
    attributeWritten_ = true;
    return separate;
  }
  // Writes the attribute name="form" (see writeAttribute), after a blank when `separate`, in
  // one write.
  template <typename T>
  void writeSeparatedAttribute(bool separate, std::string_view name, T const& value) {
    scratch_.clear();
    if (separate) {
      scratch_.push_back(' ');
    }
    appendXmlAttribute(scratch_, name, value);
    writeScratch();
  }
  void writeSeparatedAttribute(bool separate, std::string_view name, double value, XmlNumber form);
  // One text of `write`.
  [[gnu::always_inline]] void writeText(std::string_view text) {
    if (stream_.rdstate() == std::ios::goodbit && !buffer_.put(text)) {
      stream_.setstate(std::ios::badbit);
    }
  }
  // Reports a failure of this run's stream on the stream given at construction.
  void reportStreamState();
  // Writes the text that writeAttribute or writeValue made.
  void writeScratch();

  std::ostream& target_;
  mutable detail::XmlStreamBuffer buffer_;
  mutable std::ostream stream_;
  std::string relativePath_;
  // Identifiers live in the objects' marks; the table holds parts, the null object and the
  // objects whose marks another run held.
  detail::WritingRun run_;
  detail::IdentTable idents_;
  bool objectsInTable_ = false;
  unsigned int nextIdent_ = 1;
  std::shared_ptr<StringModifier> pathModifier_;
  std::vector<std::shared_ptr<void const>> keptUntilEnd_;
  // The text of one attribute or value, kept to reuse its storage.
  std::string scratch_;
  // Whether the element being written has written an attribute (see attribute).
  bool attributeWritten_ = false;
};

// Writes `value` to the options' output stream and returns that stream.
template <typename T>
std::ostream& operator<<(XMLOptions& options, T const& value) {
  return options.outStream() << value;
}

}  // namespace Orvanta
