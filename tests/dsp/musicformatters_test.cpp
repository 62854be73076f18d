// The "Media." formatters of musical and MIDI values.
#include <gtest/gtest.h>

#include "dsp/formatters/music/inotevaluesource.h"
#include "tests/dsp/mediaformattertesting.h"

namespace {

// Checks tables of formatter names, values and texts in both directions, printing and scanning,
// then the formatters that also make a value from a played note. Each table goes whole to a
// helper, checkPrints or checkScans, so a new case is only a new row. The number types in the rows
// matter: 25 and 25.0 cents print differently, and scans are expected to give int32, int64 or
// double.
TEST(MusicFormatters, Print) {
  // Octaves start at -2: note 60 prints octave 60 / 12 - 2 = 3. Lengths are bars, beats of a
  // quarter bar and hundredths of a beat, so 400 ticks to the bar. A part of a tick is cut, 1.0049
  // * 400 = 401.96 giving 1.00.01, yet 919.99999... has to count as 920. Semitones split off full
  // octaves of 1200 cents: 1350 leaves 150, printed as 1.50 st, while 99.996 cents rounds up to a
  // whole semitone.
  checkPrints({
      {"Media.MusicNote", int64_t{-1}, " - "},
      {"Media.MusicNote", int64_t{0}, "C -2"},
      {"Media.MusicNote", int64_t{60}, "C 3"},
      {"Media.MusicNote", int64_t{61}, "C# 3"},
      {"Media.MusicNote", 127.0, "G 8"},
      {"Media.MusicKey", int64_t{61}, "C#"},
      {"Media.MusicKey", int64_t{-1}, " - "},
      {"Media.MusicPad", int64_t{0}, "Pad 1"},
      {"Media.MusicPad", int64_t{15}, "Pad 16"},
      {"Media.MusicVelocity", 0.5, "50%"},
      {"Media.MusicMIDIVelocity", 1.0, "127"},
      {"Media.MusicMIDIVelocity", 0.5, "63"},
      {"Media.MusicLength", 1.5, "1.02.00"},
      {"Media.MusicLength", 0.2525, "0.01.01"},
      {"Media.MusicLength", -1.5, "-1.02.00"},
      {"Media.MusicLength", 3.0, "3.00.00"},
      {"Media.MusicLength", 2.3, "2.01.20"},  // 919.99999... ticks in binary
      {"Media.MusicLength", 1.0049, "1.00.01"},
      {"Media.PitchCents", int64_t{25}, "25 ct"},
      {"Media.PitchCents", 25.0, "25.00 ct"},
      {"Media.PitchCents", "text", "0.00 ct"},
      {"Media.PitchCents.Semitones", 150.0, "1.50 st"},
      {"Media.PitchCents.Semitones", 1350.0, "1 oct 1.50 st"},
      {"Media.PitchCents.Semitones", -250.0, "-2.50 st"},
      {"Media.PitchCents.Semitones", 1200.0, "1 oct 0.00 st"},
      {"Media.PitchCents.Semitones", -0.004, "0.00 st"},  // no sign when the cents come to 0
      {"Media.PitchCents.Semitones", 99.996, "1.00 st"},
  });
}

TEST(MidiFormatters, Print) {
  // MidiValue rounds where MusicMIDIVelocity cuts: 0.5 * 127 = 63.5 gives 64 here and 63 there.
  // 0x93 is named without its channel, the low four bits, but 0xF8 by the whole byte; a status
  // without a name prints as # and hex. Pitch bend spreads 0..1 over -100..100 around 0.5: (0.75 -
  // 0.5) * 200 = +50.
  checkPrints({
      {"Media.MidiValue", 1.0, "127"},
      {"Media.MidiValue", 1.004, "0"},  // reaches 128: 7 bits keep 0
      {"Media.MidiValue", 0.5, "64"},
      {"Media.MidiVolume", int64_t{128}, "Off"},
      {"Media.MidiVolume", int64_t{100}, "100"},
      {"Media.MidiPan", int64_t{0}, "C"},
      {"Media.MidiPan", int64_t{-20}, "-20"},
      {"Media.MidiPan", int64_t{20}, "20"},
      {"Media.MidiChannel", int64_t{-1}, "Off"},
      {"Media.MidiChannel", int64_t{0}, "CH 1"},
      {"Media.MidiChannel", int64_t{15}, "CH 16"},
      {"Media.MidiStatus", int64_t{0x93}, "NoteOn"},
      {"Media.MidiStatus", int64_t{0xF8}, "Clock"},
      {"Media.MidiStatus", int64_t{0xF4}, "#F4"},
      {"Media.MidiStatus", int64_t{0x07}, "#07"},
      {"Media.MidiControllerName", int64_t{7}, "Volume"},
      {"Media.MidiControllerName", int64_t{3}, "Control 3"},
      {"Media.MidiControllerName", int64_t{129}, "After Touch"},
      {"Media.MidiControllerName", int64_t{71}, "Filter Resonance"},
      {"Media.MidiControllerNumber", int64_t{127}, "CC 127"},
      {"Media.MidiControllerNumber", int64_t{128}, ""},
      {"Media.ControllerClass", int64_t{7}, "Control/7"},
      {"Media.ControllerValue", 0.5, "50.00"},
      {"Media.PitchBendValue", 0.75, "+50.00"},
      {"Media.PitchBendValue", 0.5, "0.00"},
      {"Media.PitchBendValue", 0.0, "-100.00"},
  });
}

TEST(MusicFormatters, Scan) {
  // Note names take either case, and h for B natural: "h2" is (2 + 2) * 12 + 11 = 59. Without an
  // octave, octave 0 is taken, so "bb", B flat, is 24 + 10 = 34. A bare number is the note number
  // itself, and 200 is refused as past 127. Lengths undo the printing: 3.02.50 is 3 + 2.5 / 4 =
  // 3.625. Empty text fails for notes and lengths but scans as 0.0 for semitones.
  checkScans({
      {"Media.MusicNote", "-", true, int64_t{-1}},
      {"Media.MusicNote", "h2", true, int64_t{59}},
      {"Media.MusicNote", "60", true, int64_t{60}},
      {"Media.MusicNote", "200", false, {}},
      {"Media.MusicNote", "C 3", true, int64_t{60}},
      {"Media.MusicNote", "c#3", true, int64_t{61}},
      {"Media.MusicNote", "eb2", true, int64_t{51}},
      {"Media.MusicNote", "bb", true, int64_t{34}},
      {"Media.MusicNote", " G 8 ", true, int64_t{127}},
      {"Media.MusicNote", "C -2", true, int64_t{0}},
      {"Media.MusicNote", "c 999999999999999999", false, {}},  // beyond 64 bits
      {"Media.MusicNote", "", false, {}},
      {"Media.MusicNote", "x", false, {}},
      {"Media.MusicKey", "c#", true, int64_t{25}},
      {"Media.MusicPad", "pad 16", true, int32_t{15}},
      {"Media.MusicPad", "Pad 1", true, int32_t{0}},
      {"Media.MusicPad", "0", false, {}},
      {"Media.MusicPad", "129", false, {}},
      {"Media.MusicPad", "pad", false, {}},
      {"Media.MusicVelocity", "50%", true, 0.5},
      {"Media.MusicMIDIVelocity", "127", true, 1.0},
      {"Media.MusicMIDIVelocity", "loud", false, {}},
      {"Media.MusicLength", "3.02.50", true, 3.625},
      {"Media.MusicLength", "1.02.00", true, 1.5},
      {"Media.MusicLength", "-1.02.00", true, -1.5},
      {"Media.MusicLength", "2", true, 2.0},
      {"Media.MusicLength", "", false, {}},
      {"Media.MusicLength", "bar", false, {}},
      {"Media.PitchCents", "25 ct", true, 25.0},
      {"Media.PitchCents.Semitones", "1 oct 1.50 st", true, 1350.0},
      {"Media.PitchCents.Semitones", "-2.50 st", true, -250.0},
      {"Media.PitchCents.Semitones", "2.5", true, 205.0},  // the digits after the point are cents
      {"Media.PitchCents.Semitones", "", true, 0.0},
      {"Media.PitchCents.Semitones", "none", true, 0.0},
  });
}

TEST(MidiFormatters, Scan) {
  // MidiValue and ControllerValue clamp what lies outside their range, while volume and pan refuse
  // the numbers they print. Channels count from 1 in text and from 0 in the value, so "0" comes to
  // -1 just as "off" does. For status and controller names a known name gives an int32 and a
  // number an int64, with # marking hex: "#10" is 16 but "12" is 12. The "Control/" prefix has to
  // match in case.
  checkScans({
      {"Media.MidiValue", "200", true, 1.0},
      {"Media.MidiValue", "-5", true, 0.0},
      {"Media.MidiValue", "64", true, 64 * 0.007874016},
      {"Media.MidiVolume", "100", false, {}},
      {"Media.MidiPan", "0", false, {}},
      {"Media.MidiChannel", "CH 16", true, int32_t{15}},
      {"Media.MidiChannel", "3", true, int32_t{2}},
      {"Media.MidiChannel", "off", true, int32_t{-1}},
      {"Media.MidiChannel", "Off", true, int32_t{-1}},
      {"Media.MidiChannel", "0", true, int32_t{-1}},
      {"Media.MidiChannel", "", false, {}},
      {"Media.MidiStatus", "noteoff", true, int32_t{0x80}},
      {"Media.MidiStatus", "CLOCK", true, int32_t{0xF8}},
      {"Media.MidiStatus", "#F4", true, int64_t{0xF4}},
      {"Media.MidiStatus", "bogus", false, {}},
      {"Media.MidiControllerName", "volume", true, int32_t{7}},
      {"Media.MidiControllerName", "after touch", true, int32_t{129}},
      {"Media.MidiControllerName", "#10", true, int64_t{16}},
      {"Media.MidiControllerName", "12", true, int64_t{12}},
      {"Media.MidiControllerNumber", "CC 7", false, {}},
      {"Media.ControllerClass", "Control/7", true, int64_t{7}},
      {"Media.ControllerClass", "control/7", false, {}},
      {"Media.ControllerClass", "Control/", false, {}},
      {"Media.ControllerValue", "150", true, 1.0},
      {"Media.ControllerValue", "-10", true, 0.0},
      {"Media.ControllerValue", "50.00", true, 0.5},
      {"Media.PitchBendValue", "-100", true, 0.0},
      {"Media.PitchBendValue", "100", true, 1.0},
      {"Media.PitchBendValue", "0", true, 0.5},
      {"Media.PitchBendValue", "+50.00", true, 0.75},
  });
}

TEST(MusicFormatters, NoteFormattersMakeValuesFromPlayedNotes) {
  const struct {
    const char* formatter;
    Variant value;
  } cases[] = {
      {"Media.MusicNote", int64_t{60}},
      {"Media.MusicKey", int64_t{60}},
      {"Media.MusicVelocity", 0.5},
      {"Media.MusicMIDIVelocity", 0.5 * 0.007874016},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formatter);
    ObjectReference<IFormatter> formatter = formatterNamed(c.formatter);
    // Adopting takes over the reference the query hands out, so each turn of the loop releases its
    // own.
    auto source = ObjectReference<INoteValueSource>::adopt(queryInterfaceOf<INoteValueSource>(formatter.get()));
    ASSERT_TRUE(source);
    // Starts as a string, so a makeValue that left it alone would fail the type check below.
    Variant value("old");
    EXPECT_TRUE(source->makeValue(value, 60, 0.5f));
    // The type is compared on its own because asDouble() below reads an integer and a double
    // alike.
    ASSERT_EQ(value.getType(), c.value.getType());
    EXPECT_NEAR(value.asDouble(), c.value.asDouble(), 1e-9);
  }
  // A formatter of gain has nothing to take from a played note, so the query has to come back
  // empty.
  ObjectReference<IFormatter> gain = formatterNamed("Media.GainDB");
  EXPECT_EQ(queryInterfaceOf<INoteValueSource>(gain.get()), nullptr);
}

}  // namespace
