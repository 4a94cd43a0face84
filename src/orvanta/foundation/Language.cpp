/*
 * Validates language codes and converts languages to and from text. The constructors taking a
 * code, setCode and the stream reader all go through checkCode, which has isValidCode search the
 * sorted table kCodes; sub-codes are stored unchecked.
 */
#include "orvanta/foundation/Language.h"

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

namespace {

constexpr char kInvalidCode[] = "invalid language code";

// The two-letter codes of ISO 639-1, sorted.
constexpr std::array<std::string_view, 184> kCodes = {
    "aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az", "ba", "be", "bg", "bh",
    "bi", "bm", "bn", "bo", "br", "bs", "ca", "ce", "ch", "co", "cr", "cs", "cu", "cv", "cy", "da",
    "de", "dv", "dz", "ee", "el", "en", "eo", "es", "et", "eu", "fa", "ff", "fi", "fj", "fo", "fr",
    "fy", "ga", "gd", "gl", "gn", "gu", "gv", "ha", "he", "hi", "ho", "hr", "ht", "hu", "hy", "hz",
    "ia", "id", "ie", "ig", "ii", "ik", "io", "is", "it", "iu", "ja", "jv", "ka", "kg", "ki", "kj",
    "kk", "kl", "km", "kn", "ko", "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li", "ln",
    "lo", "lt", "lu", "lv", "mg", "mh", "mi", "mk", "ml", "mn", "mr", "ms", "mt", "my", "na", "nb",
    "nd", "ne", "ng", "nl", "nn", "no", "nr", "nv", "ny", "oc", "oj", "om", "or", "os", "pa", "pi",
    "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru", "rw", "sa", "sc", "sd", "se", "sg", "si", "sk",
    "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su", "sv", "sw", "ta", "te", "tg", "th", "ti",
    "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug", "uk", "ur", "uz", "ve", "vi", "vo",
    "wa", "wo", "xh", "yi", "yo", "za", "zh", "zu",
};

// Shifts A to Z only and ignores the locale; other bytes, including those above 127, pass
// unchanged.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Turns a false lookup into OrvantaException; for a wrong length isValidCode throws first, and
// that std::runtime_error passes straight through.
void checkCode(std::string const& code) {
  if (!Language::isValidCode(code)) {
    throw OrvantaException(kInvalidCode);
  }
}

}  // namespace

Language::Language() : code_("en") {}

Language::Language(std::string code) : code_(std::move(code)) {
  // Tests the member, because the parameter has already been moved from.
  checkCode(code_);
}

Language::Language(std::string code, std::string subCode)
    : code_(std::move(code)), subCode_(std::move(subCode)) {
  checkCode(code_);
}

void Language::setCode(std::string const& code) {
  checkCode(code);
  code_ = code;
}

void Language::setSubCode(std::string const& subCode) {
  subCode_ = subCode;
}

bool Language::isValidCode(std::string const& code) {
  if (code.size() != 2) {
    throw std::runtime_error(kInvalidCode);
  }
  // Two bytes without a terminator, hence the explicit length given to the string_view below. EN
  // becomes en and is found.
  char const key[] = {lowerAscii(code[0]), lowerAscii(code[1])};
  // Binary search relies on kCodes staying sorted; an entry added out of order could make valid
  // codes fail.
  return std::binary_search(kCodes.begin(), kCodes.end(), std::string_view(key, 2));
}

std::ostream& operator<<(std::ostream& out, Language const& language) {
  out << language.code();
  if (!language.subCode().empty()) {
    out << '-' << language.subCode();
  }
  return out;
}

std::istream& operator>>(std::istream& in, Language& language) {
  std::string word;
  in >> word;
  if (auto const hyphen = word.rfind('-'); hyphen != std::string::npos) {
    // The code is set first, so a refusal leaves the sub-code untouched too. en-US gives en and
    // US, while en- gives an empty sub-code.
    language.setCode(word.substr(0, hyphen));
    language.setSubCode(word.substr(hyphen + 1));
  } else {
    language.setCode(word);
  }
  return in;
}

}  // namespace Orvanta
