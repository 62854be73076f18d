#pragma once
// The framework's value formatter interface: a Variant in, a String out, and
// back. Parameters hold one for their text; controls of the GUI library ask
// parameters for it through queryInterface.

#include <cstdint>

#include "base/formatters/formatter.h"
#include "platform/text/iunknown.h"

class String;
class Variant;

class IFormatter : public IUnknown {
 public:
  static constexpr UID iid{0x08E5A60D, 0xB0AC, 0x4D1C, 0x8B, 0xF6, 0x6F, 0x9A, 0x27, 0xFE, 0x41, 0x6F};

  /// Flag of getFlags: the formatter works on the parameter's normalised
  /// value (0..1), which the parameter passes to print and expects from scan.
  static constexpr int32_t kNormalized = Core::kFormatterNormalized;

  virtual int32_t getFlags() const = 0;
  /// Replaces text with the text of value. False when the formatter cannot
  /// print (text then stays as it was).
  virtual bool print(String& text, const Variant& value) const = 0;
  /// Reads text into value. False when the text is not understood (value
  /// then stays as it was).
  virtual bool scan(Variant& value, const String& text) const = 0;
  /// The name the formatter was created by (lent, never null).
  virtual const char* getName() const = 0;

 protected:
  ~IFormatter() = default;
};
