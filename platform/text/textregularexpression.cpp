// The text library's regular expressions: ECMAScript syntax over the code
// points of a text (UTF-16 pairs joined), so "." matches one character.

#include <atomic>
#include <optional>
#include <regex>
#include <string>

#include "platform/text/iregularexpression.h"

namespace {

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

class TextRegularExpression final : public IRegularExpression {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    if (iid == IRegularExpression::iid || iid == IUnknown::iid) {
      retain();
      *out = static_cast<IRegularExpression*>(this);
      return kResultOk;
    }
    *out = nullptr;
    return kNoInterface;
  }
  int32_t retain() override { return ++count_; }
  int32_t release() override {
    int32_t n = --count_;
    if (n == 0) delete this;
    return n;
  }

  tresult construct(const IString& pattern, int32_t options) override {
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
    if (!expression_ || text.length() > kMaxText) return false;
    try {
      return std::regex_match(toWide(text), *expression_);
    } catch (const std::exception&) {
      return false;  // too complex for the matcher: no match
    }
  }

 private:
  ~TextRegularExpression() = default;
  std::optional<std::wregex> expression_;
  std::atomic<int32_t> count_{1};
};

}  // namespace

IRegularExpression* CreateRegularExpression() { return new TextRegularExpression; }
