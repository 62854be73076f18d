/*
 * Bridges Variant and String to the character buffers and floats of a core formatter. Both
 * directions pack their arguments and the stored range into a FormatterData, let the core
 * formatter work on it and carry the result back, so a new range affects later prints and scans.
 * Without a core formatter, print gives the empty text and scan fails.
 */
#include "core/formatters/coreformatteradapter.h"

#include "base/formatters/formatter.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

// The longest text handed to a core scan; core formatters read a leading
// number and ignore the rest, so longer texts are cut, never misread.
constexpr int kScanBufferSize = 256;

}  // namespace

CoreFormatterAdapter::CoreFormatterAdapter(Core::Formatter* core)
    : ValueFormatter(core ? core->getName() : ""), core_(core) {}

tresult CoreFormatterAdapter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IFormatterRange>(this, iid, out) ? kResultOk : ValueFormatter::queryInterface(iid, out);
}

bool CoreFormatterAdapter::print(String& text, const Variant& value) const {
  char buffer[kPrintBufferSize];
  // Terminated up front, so the text is empty when no core formatter runs.
  buffer[0] = 0;
  if (core_) {
    Core::FormatterData data = Core::FormatterData::forPrint(buffer, kPrintBufferSize, value.asFloat(), range_);
    core_->print(data);
  }
  text = String(buffer);
  return true;
}

bool CoreFormatterAdapter::scan(Variant& value, const String& text) const {
  if (!core_) return false;
  char buffer[kScanBufferSize];
  // An empty text reaches the core scan as null, not as an empty buffer.
  const char* input = nullptr;
  if (!text.isEmpty()) {
    if (text.toCString(TextEncoding::ASCII, buffer, kScanBufferSize) < 0) return false;
    input = buffer;
  }
  Core::FormatterData data = Core::FormatterData::forScan(input, range_);
  if (!core_->scan(data)) return false;
  value = static_cast<double>(data.value);
  return true;
}

void CoreFormatterAdapter::setRange(const Variant& min, const Variant& max) {
  range_[0] = min.asFloat();
  range_[1] = max.asFloat();
}
