#include "orvanta/model/XMLOptions.h"

#include <array>
#include <charconv>
#include <locale>
#include <system_error>
#include <utility>

#include "orvanta/foundation/PathUtil.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta {

namespace {

// Makes paths inside the run's relative-path folder relative to it. Reads the folder through
// its binding at every call, so a later setRelativePath takes effect.
class DefaultModifier final : public StringModifier {
 public:
  explicit DefaultModifier(std::string const* base) : base_(base) {}

  std::string modify(std::string const& path) const override {
    std::string const& base = *base_;
    if (base.empty() || !path.starts_with(base) || !PathUtil::isAbsolutePath(path)) {
      return path;
    }
    // Only a whole leading folder counts: C:\Demo is not the folder of C:\Demo2\a.avi.
    bool const atBoundary = PathUtil::isSeparator(base.back()) || path.size() == base.size() ||
                            PathUtil::isSeparator(path[base.size()]);
    return atBoundary ? PathUtil::absolutePathToRelative(path, base) : path;
  }

 private:
  std::string const* base_;
};

// For each precision of the general format, the bound below which whole numbers have no more
// digits than it writes (precision 0 writes one digit), capped where a long long still holds
// the number.
constexpr auto kWholeLimits = [] {
  std::array<double, 65> limits{};
  double limit = 10;
  for (std::size_t precision = 0; precision < limits.size(); ++precision) {
    limits[precision] = limit;
    if (precision >= 1 && precision < 18) {
      limit *= 10;
    }
  }
  return limits;
}();

}  // namespace

XMLOptions::XMLOptions(std::ostream& out)
    : target_(out),
      buffer_(out.rdbuf()),
      stream_(&buffer_),
      pathModifier_(std::make_shared<DefaultModifier>(&relativePath_)) {
  stream_.imbue(std::locale::classic());
  stream_.flags(out.flags());
  stream_.precision(out.precision());
  stream_.fill(out.fill());
  stream_.setstate(out.rdstate());
}

XMLOptions::~XMLOptions() = default;

std::ostream& XMLOptions::outStream() const {
  return stream_;
}

void XMLOptions::writeNumber(double value) {
  constexpr std::ios_base::fmtflags kFormatFlags =
      std::ios_base::floatfield | std::ios_base::showpoint | std::ios_base::showpos |
      std::ios_base::uppercase;
  std::streamsize const precision = stream_.precision();
  if ((stream_.flags() & kFormatFlags) == 0 && stream_.width() == 0 && precision >= 0 &&
      precision <= kMaxPlainPrecision && stream_.getloc() == std::locale::classic()) {
    // The stream writes such a number as printf's "%.*g" does, and so does this conversion;
    // a whole number with no more digits than the precision (at least one) as an integer is.
    static_assert(kMaxPlainPrecision < static_cast<std::streamsize>(kWholeLimits.size()));
    char digits[kMaxPlainPrecision + 32];
    if (char const* const end = detail::formatIfWhole(digits, value, kWholeLimits[precision])) {
      writeText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
      return;
    }
    auto const result = std::to_chars(digits, digits + sizeof(digits), value,
                                      std::chars_format::general, static_cast<int>(precision));
    if (result.ec == std::errc()) {
      writeText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
      return;
    }
  }
  stream_ << value;
}

void XMLOptions::writeSeparatedAttribute(bool separate, std::string_view name, double value,
                                         XmlNumber form) {
  if (form == XmlNumber::lexical) {
    writeSeparatedAttribute<double>(separate, name, value);
    return;
  }
  write(separate ? " " : "", name, "=\"");
  writeNumber(value);
  write("\"");
}

void XMLOptions::writeScratch() {
  writeText(scratch_);
}

unsigned int XMLOptions::findIdent(XMLable const* object) const {
  if (object == nullptr) {
    return idents_.find(nullptr);
  }
  unsigned int const ident = run_.find(object->identMark_);
  return ident != 0 || !objectsInTable_ ? ident : idents_.find(object);
}

unsigned int XMLOptions::assignNewIdent(XMLable const* object) {
  unsigned int const ident = nextIdent_++;
  if (object == nullptr || !run_.claim(object->identMark_, ident)) {
    idents_.assign(object, ident);
    objectsInTable_ = objectsInTable_ || object != nullptr;
  }
  return ident;
}

unsigned int XMLOptions::newIdent() {
  return nextIdent_++;
}

unsigned int XMLOptions::partIdent(void const* part) {
  unsigned int ident = idents_.find(part);
  if (ident == 0) {
    ident = nextIdent_++;
    idents_.assign(part, ident);
  }
  return ident;
}

void XMLOptions::keepUntilEnd(std::shared_ptr<void const> object) {
  keptUntilEnd_.push_back(std::move(object));
}

void XMLOptions::setRelativePath(std::string const& path) {
  relativePath_ = path;
}

void XMLOptions::setPathModifier(std::shared_ptr<StringModifier> modifier) {
  pathModifier_ = std::move(modifier);
}

std::string XMLOptions::modifyPath(std::string const& path) const {
  return pathModifier_ ? pathModifier_->modify(path) : path;
}

void XMLOptions::openElement() {
  buffer_.openElement();
}

void XMLOptions::closeElement() {
  if (!buffer_.closeElement()) {
    stream_.setstate(std::ios::badbit);
  }
}

void XMLOptions::holdBackBodyOpening(std::string_view opening) {
  if (stream_.rdstate() == std::ios::goodbit && !buffer_.holdBack(opening)) {
    stream_.setstate(std::ios::badbit);
  }
}

bool XMLOptions::dropBodyOpening() {
  return buffer_.dropHeldBack();
}

void XMLOptions::releaseBodyOpening() {
  buffer_.releaseHeldBack();
}

void XMLOptions::reportStreamState() {
  if (auto const failed = stream_.rdstate() & (std::ios::badbit | std::ios::failbit)) {
    target_.setstate(failed);
  }
}

}  // namespace Orvanta
