#pragma once
// Makes a core formatter (Core::Formatter, found by name in the core list) a
// framework formatter, so parameters use both kinds alike.

#include "core/formatters/iformatterrange.h"
#include "core/formatters/valueformatter.h"

namespace Core {
class Formatter;
}

class CoreFormatterAdapter : public ValueFormatter, public IFormatterRange {
 public:
  /// The longest text handed to the core formatter's print, in bytes.
  static constexpr int kPrintBufferSize = 4096;

  /// core: lent; the core list keeps it for the whole run. Its name becomes
  /// this formatter's name. The range starts as {0, 1}.
  explicit CoreFormatterAdapter(Core::Formatter* core);

  /// IFormatterRange (retained) first, then as ValueFormatter.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  /// The core formatter's text of the value (a double or integer; other
  /// kinds print as 0) with the range set here. Always true.
  bool print(String& text, const Variant& value) const override;
  /// The core formatter's reading of the text: on success value becomes the
  /// number (a double) and the answer is true; otherwise false, value as it
  /// was.
  bool scan(Variant& value, const String& text) const override;

  // IFormatterRange
  void setRange(const Variant& min, const Variant& max) override;

  Core::Formatter* getCore() const { return core_; }
  float getRangeMin() const { return range_[0]; }
  float getRangeMax() const { return range_[1]; }

 private:
  Core::Formatter* core_;
  float range_[2] = {0.f, 1.f};
};
