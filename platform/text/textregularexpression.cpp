// The text library's regular expressions: ECMAScript syntax over the code
// points of a text (UTF-16 pairs joined), so "." matches one character.

#include <optional>
#include <regex>
#include <string>

#include "platform/text/iregularexpression.h"
#include "platform/text/unknownimplementation.h"

namespace {

// Gives one wchar_t per code point, so wchar_t must hold values up to 0x10FFFF. The pair D83D DE00
// becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; an unpaired surrogate is passed through
// unchanged.
std::wstring toWide(const IString& text) {
  std::wstring out;
  int32_t n = text.length();
  out.reserve(static_cast<size_t>(n));
  const char16_t* s = text.data();
  for (int32_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

class TextRegularExpression final : public UnknownImplementation<IRegularExpression> {
 public:
  tresult construct(const IString& pattern, int32_t options) override {
    // Dropping the old expression first means that after a failed construct isFullMatch answers
    // false for every text, rather than using the former pattern.
    expression_.reset();
    if (pattern.length() > kMaxPattern) return kResultFalse;
    auto flags = std::regex_constants::ECMAScript;
    if (options & kRegexIgnoreCase) flags |= std::regex_constants::icase;
    try {
      expression_.emplace(toWide(pattern), flags);
    } catch (const std::exception&) {
      expression_.reset();
      return kResultFalse;
    }
    return kResultOk;
  }

  bool isFullMatch(const IString& text) const override {
    // A missing expression or an overlong text looks the same to the caller as a mismatch.
    if (!expression_ || text.length() > kMaxText) return false;
    try {
      // The pattern must cover the whole text: "a" does not match "ab".
      return std::regex_match(toWide(text), *expression_);
    } catch (const std::exception&) {
      return false;  // too complex for the matcher: no match
    }
  }

 private:
  ~TextRegularExpression() = default;
  std::optional<std::wregex> expression_;
};

}  // namespace

IRegularExpression* CreateRegularExpression() { return new TextRegularExpression; }
