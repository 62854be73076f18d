#pragma once

class String;
class Variant;

/// The dB text of a level: "-oo dB" below -144 dB or where 10^(dB/20) is 0
/// in single precision, else "+%.1f dB" for positive levels and "%.1f dB"
/// otherwise. value: a double as is, an integer converted, anything else 0.
/// Answers a new String; never fails.
String formatGainDb(const Variant& value);
