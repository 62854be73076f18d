#pragma once
// Regular expressions of the text library (ECMAScript syntax).

#include <cstdint>

#include "platform/text/istring.h"

/// Options of IRegularExpression::construct.
enum RegularExpressionOptions : int32_t {
  kRegexIgnoreCase = 1,  ///< letters match without regard to case (ASCII)
};

class IRegularExpression : public IUnknown {
 public:
  static constexpr UID iid{0x3C5E91A4, 0x6B2D, 0x4F08, 0x9A, 0x71, 0xE4, 0x0D, 0x58, 0x2B, 0xC6, 0x13};

  /// Compiles pattern. kResultOk, or kResultFalse for a pattern that does not
  /// compile or is longer than kMaxPattern characters; the expression then
  /// matches nothing.
  [[nodiscard]] virtual tresult construct(const IString& pattern, int32_t options) = 0;
  /// True when the whole text matches the compiled expression. Texts longer
  /// than kMaxText characters never match.
  virtual bool isFullMatch(const IString& text) const = 0;

  static constexpr int32_t kMaxPattern = 1024;
  static constexpr int32_t kMaxText = 4096;

 protected:
  ~IRegularExpression() = default;
};

/// A new expression that matches nothing until constructed (count 1).
[[nodiscard]] IRegularExpression* CreateRegularExpression();
