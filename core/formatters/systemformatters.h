#pragma once
// The framework's general-purpose "System." formatters, created by name
// through FormatterFactory::createFormatter:
//   "System.Duration"          DurationFormatter
//   "System.ByteSize"          ByteSizeFormatter
//   "System.BytesPerSecond"    BytesPerSecondFormatter
//   "System.Percent"           SystemPercentFormatter (normalised value)
//   "System.DateTime"          DateTimeFormatter
//   "System.PortableDateTime"  a plain ValueFormatter (prints and scans nothing)
//   "System.TimeAgo"           a plain ValueFormatter (prints and scans nothing)
//   "System.PlusOne"           PlusOneFormatter

class SystemFormatters {
 public:
  /// Appends the records above, in that order, to FormatterFactory's list.
  /// Called from the core library's registration; later calls add nothing.
  static void registerFormatters();
};
