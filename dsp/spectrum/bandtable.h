#pragma once

#include <cstdint>

/// The bands of a spectrum's bar styles: their centre frequencies and their
/// upper edges (ascending), in Hz. Four fixed process-wide tables: octave
/// (10 bands), third-octave (31), tenth-octave (100) and semitone (121, band
/// k of note class (k + 4) mod 12, class 0 the note C). The computed tables
/// are made on first use; the tables live until exit and are lent.
struct BandTable {
  int32_t count = 0;
  const float* centres = nullptr;
  const float* upperEdges = nullptr;

  static const BandTable& octave();
  static const BandTable& thirdOctave();
  static const BandTable& tenthOctave();
  static const BandTable& semitone();
  /// The table of a painter style: 0 octave, 1 and 4 third-octave, 2
  /// tenth-octave, 3 semitone; any other style an empty table.
  static const BandTable& forStyle(int32_t style);
};
