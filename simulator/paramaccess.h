#pragma once

#include <cstdint>

namespace Core {
namespace Portable {
class Attribute;
class Attributes;
class Parameter;
}  // namespace Portable
}  // namespace Core

namespace Korvalis {
namespace ZEL {

/// Small typed views the protocol code needs of parameters and attribute
/// values, answering neutral values (0, null, false) for the wrong kind.
struct ParamAccess {
  /// The colour of a colour parameter, else 0.
  static uint32_t colorOf(Core::Portable::Parameter* parameter);
  /// Sets the colour of a colour parameter (edit flag on); others are left alone.
  static void setColor(Core::Portable::Parameter* parameter, uint32_t color);
  /// Entry count of a list parameter (its replacement list when it has
  /// one), else 0.
  static int entryCount(Core::Portable::Parameter* parameter);
  /// Entry text of a list parameter, "" outside the list. Lent.
  static const char* entry(Core::Portable::Parameter* parameter, int index);
  /// The row's string table of a list parameter, or null. Lent.
  static const char* const* sharedTable(Core::Portable::Parameter* parameter);
  /// Whether a list parameter uses a replacement list.
  static bool hasReplacement(Core::Portable::Parameter* parameter);
  /// Name of the unit formatter, else the unit its row names (the speaker
  /// need not format a unit it describes), or null without one. Lent.
  static const char* unitName(Core::Portable::Parameter* parameter);
  /// Name of the curve of a numeric parameter, or null without one. Lent.
  static const char* curveName(Core::Portable::Parameter* parameter);
  /// Mid setting of that curve, 0 without one.
  static double curveMid(Core::Portable::Parameter* parameter);

  /// The nested list of an object value, else null. Lent.
  static const Core::Portable::Attributes* objectOf(const Core::Portable::Attribute* value);
  /// The text of a string value ("" for the empty string), else null. Lent.
  static const char* stringOf(const Core::Portable::Attribute* value);
  /// An integer converted, a double as is (held within the float range,
  /// since callers narrow it), anything else 0.
  static double numberOf(const Core::Portable::Attribute* value);
};

}  // namespace ZEL
}  // namespace Korvalis
