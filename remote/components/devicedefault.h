#pragma once

#include <cstdint>

class IParameter;
class Variant;

/// The default a parameter of a device's tree means on that device: the
/// one answer every reset and every fallback to a default takes.
///
/// A number's default is the device's own where it described one (the
/// "def" of its range, taken when the range arrives), else the model's. A
/// list's default is the device's own where it described one, else the
/// device's entry that means what the model's default entry means (settled
/// when the device's entries replace the model's, see settleListDefault).
/// A list whose device has no such entry (its default then names no entry)
/// and a list without entries have no default: a reset leaves them as they
/// are.
///
/// Holds nothing; GUI thread (the parameters given are lent).
class DeviceDefault {
 public:
  /// The default parameter means into out; false, out untouched, for a null
  /// parameter and a list whose default names none of its entries (also
  /// every list without entries).
  static bool valueOf(IParameter* parameter, Variant& out);
  /// Sets parameter to valueOf with update (so it reaches the device); false,
  /// nothing changed, when it has none.
  static bool reset(IParameter* parameter);
  /// True for a list parameter that holds no entry: it has no value to
  /// store or send.
  static bool isEmptyList(IParameter* parameter);
  /// After a list's entries were replaced by the device's: entry (the value
  /// of the device's entry that means the model's default; -1 for none)
  /// becomes the list's default, so that -1 leaves it with none.
  static void settleListDefault(IParameter* list, int32_t entry);
};
