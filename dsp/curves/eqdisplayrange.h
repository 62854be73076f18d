#pragma once

class Attributes;

/// The frequency and level range of an EQ or crossover display; all 0 until
/// the component's class data sets them.
struct EqDisplayRange {
  float minFreq = 0.0f;
  float maxFreq = 0.0f;
  float minLevel = 0.0f;
  float maxLevel = 0.0f;

  /// Takes each of "minFreq", "maxFreq", "minLevel" and "maxLevel" that list
  /// holds as a finite number; the others keep their values.
  void read(const Attributes& list);
};
