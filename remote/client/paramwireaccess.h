#pragma once
// How the device protocol reads and writes a parameter: its display
// position, colour, text and list entries, and the range a device announces.
// Every write here is made without update, so the parameter's controller
// never hears of it and nothing is sent back to the device.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/string.h"

class IParameter;

class ParamWireAccess {
 public:
  /// Opaque black, the colour of a parameter without the colour interface.
  static constexpr uint32_t kNoColor = 0xFF000000u;

  /// The parameter's display position: its normalised value through its
  /// curve and its bipolar and reversed mapping.
  static float getDisplayPosition(IParameter* parameter);
  /// Sets the value whose display position is position. A position that
  /// is not finite changes nothing.
  static void setDisplayPosition(IParameter* parameter, float position);
  /// The display position of value over the parameter's range.
  static float displayPositionOf(IParameter* parameter, const class Variant& value);

  /// The colour word (red in the low byte), kNoColor without the colour
  /// interface.
  static uint32_t getColor(IParameter* parameter);
  /// Sets the colour word; false when the parameter has no colour interface.
  static bool setColor(IParameter* parameter, uint32_t color);

  /// The parameter's text as UTF-8 into field (cut to size - 1 bytes at a
  /// character boundary, NUL-terminated).
  static void getText(IParameter* parameter, char* field, int32_t size);
  /// Sets the parameter from UTF-8 text through its fromString.
  static void setText(IParameter* parameter, std::string_view text);

  /// Replaces the entries of a list parameter by entries, in order (the
  /// maximum follows the count). False, nothing changed, when the parameter
  /// has no list entries.
  static bool replaceEntries(IParameter* parameter, const std::vector<String>& entries);
  /// The pieces of an "LP" entries text: split at line feeds, empty pieces
  /// dropped, each read as UTF-8.
  static std::vector<String> splitEntries(std::string_view text);

  /// A range a device announces: minimum, maximum and default (plain
  /// values; the default is the device's own from then on, see
  /// DeviceDefault), a formatter by name (empty: none) and a curve by name
  /// (empty: none) whose interpolator takes min, max and mid. The parameter's
  /// observers hear "rangeChanged". Refused (false, nothing changed) when a
  /// number is not finite, min is above max, or a number does not fit the
  /// parameter's own type (an integer parameter's 32 bits).
  static bool applyRange(IParameter* parameter, float min, float max, float mid, float def, std::string_view curve,
                         std::string_view units);
};
