#pragma once

#include <iosfwd>
#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The language of a text, chiefly of a project's captions: a two-letter ISO 639-1 code,
// checked against a built-in table of 184 codes, and an optional free-form sub-code (a region
// or a script tag) that is never checked. The code keeps the letter case it was given; the
// table lookup ignores ASCII case. Text form: the code, or the code, "-" and the sub-code.
//
// Refusals: a two-letter code missing from the table throws OrvantaException "invalid
// language code"; a code that is not two bytes long throws std::runtime_error with the same
// message (callers catching only OrvantaException do not catch it).
class ORVANTA_EXPORT Language {
 public:
  // English: code "en", no sub-code.
  Language();
  explicit Language(std::string code);
  Language(std::string code, std::string subCode);

  std::string const& code() const { return code_; }
  std::string const& subCode() const { return subCode_; }

  // Checks the code first; on a refusal the value is unchanged.
  void setCode(std::string const& code);
  void setSubCode(std::string const& subCode);

  // Byte-wise equality of both codes and both sub-codes (EN differs from en).
  bool operator==(Language const& other) const = default;

  // Whether the code is in the table, ignoring ASCII case; throws std::runtime_error when the
  // code is not two bytes long.
  static bool isValidCode(std::string const& code);

 private:
  std::string code_;
  std::string subCode_;
};

// Writes the code, then "-" and the sub-code when the sub-code is not empty.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, Language const& language);

// Reads one blank-delimited word. With a hyphen, the text before the last hyphen becomes the
// code (through setCode, so it may throw) and the text after it the sub-code; without one,
// the whole word becomes the code and the sub-code is kept. The stream state is not examined:
// an exhausted stream gives the empty word, which throws.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, Language& language);

}  // namespace Orvanta
