#pragma once
// The application's unit formatters, the names that parameter definitions
// give as their unit ("gain", "freq", "ms", ...).

namespace Core {
class FormatterRegistryList;
}

class UnitFormatters {
 public:
  /// Adds the twenty unit formatters to list, in this order: "freq",
  /// "freq.0", "eqq", "gain", "gain.0", "gain.1", "gain.0.value",
  /// "gain.1.value", "gain.value", "gain.db", "gain.db.value", "time", "ms",
  /// "ms.fine", "ratio", "pan", "pan.100", "bpm", "bpm.value", "count".
  /// The formatters are process-wide objects made on first use and kept
  /// until exit, so the list only borrows them. Adding them twice keeps one
  /// entry each. Answers false when the list could not take one of them.
  static bool registerAll(Core::FormatterRegistryList& list);
};
