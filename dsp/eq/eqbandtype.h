#pragma once

#include <cstdint>

class String;

/// The band type names of the component model and their type codes.
class EqBandType {
 public:
  static constexpr int32_t kHighCut = 2;  ///< a low-pass
  static constexpr int32_t kLowCut = 3;   ///< a high-pass
  static constexpr int32_t kPeaking = 6;
  static constexpr int32_t kBandPass = 7;
  static constexpr int32_t kLowShelf = 8;
  static constexpr int32_t kHighShelf = 9;
  static constexpr int32_t kAllPass = 10;
  static constexpr int32_t kNotch = 12;

  /// The code of the first of "LowShelf", "HighShelf", "LowCut", "HighCut",
  /// "Peaking", "Notch", "AllPass", "BandPass" that equals text ignoring
  /// case; kLowShelf for an empty or unknown text.
  static int32_t fromName(const String& text);
  /// The code of a band type as a list entry shows it ("Bell", "Parametric",
  /// "Low Shelf", "Hi Shelf", "High Pass", "Hi Pass", "Low Pass", "Band
  /// Pass", "All Pass", "Notch", in any case); -1 when the text names none.
  static int32_t fromEntry(const String& text);
};
