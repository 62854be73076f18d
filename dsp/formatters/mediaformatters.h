#pragma once
// The "Media." value formatters: levels, times, numbers, musical and MIDI
// values, created by name through FormatterFactory::createFormatter. Each
// creation makes a new formatter (count 1, the caller's) that keeps no
// state beyond its borrowed name.

class MediaFormatters {
 public:
  /// Appends the 36 records to FormatterFactory's list in this order:
  /// "Media.HexValue", "Media.SampleRate", "Media.Seconds",
  /// "Media.Milliseconds", "Media.Latency", "Media.BPM", "Media.BPMValue",
  /// "Media.Tempo", "Media.TempoValue", "Media.BitDepth", "Media.Channels",
  /// "Media.Gain", "Media.GainDB", "Media.DB", "Media.LUFS", "Media.Ratio",
  /// "Media.StereoPan", "Media.Number", "Media.MusicNote", "Media.MusicPad",
  /// "Media.MusicKey", "Media.MusicVelocity", "Media.MusicMIDIVelocity",
  /// "Media.MusicLength", "Media.MidiValue", "Media.MidiVolume",
  /// "Media.MidiPan", "Media.MidiChannel", "Media.MidiStatus",
  /// "Media.MidiControllerName", "Media.MidiControllerNumber",
  /// "Media.ControllerClass", "Media.ControllerValue",
  /// "Media.PitchBendValue", "Media.PitchCents.Semitones",
  /// "Media.PitchCents". Called from the DSP library's registration; later
  /// calls add nothing.
  static void registerFormatters();
};
