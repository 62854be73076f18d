// The "Media." formatters of levels, times and numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/dsp/mediaformattertesting.h"

namespace {

// NaN is expected to print as 0 does in each formatter tried with it.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Gains print as 20 x log10(gain), so 2.0 is 6.02 and reads "+6.0 dB". The floor is -144 dB:
// 6.32e-08 is -143.99 and still prints a number, while 6.3e-08 is -144.01 and prints "-oo". Text
// that is no number counts as 0, which is silence for a gain but "0.0 dB" for a value already in
// dB.
TEST(LevelFormatters, Print) {
  // The sign follows the value before rounding, so 0.04 dB prints "+0.0 dB" and exact 0 has no
  // sign. Ratios below 1 turn round: 0.3 is 1 / 0.3 = 3.33, printed "1 : 3.3". Pan runs from right
  // at 0 to left at 1, and the number is the distance from 0.5 times 200: 0.75 gives L50. Number
  // cuts decimals off and prints nothing for 0 or less. HexValue shows a negative integer as its
  // 64-bit two's complement.
  checkPrints({
      {"Media.GainDB", 1.0, "0dB"},
      {"Media.GainDB", 1.005, "0dB"},  // within 0.05 dB of unity
      {"Media.GainDB", 0.0, "-oo dB"},
      {"Media.GainDB", 6.3e-08, "-oo dB"},
      {"Media.GainDB", 6.32e-08, "-144.0 dB"},
      {"Media.GainDB", 2.0, "+6.0 dB"},
      {"Media.GainDB", 0.5, "-6.0 dB"},
      {"Media.GainDB", int64_t{1}, "0dB"},
      {"Media.GainDB", "text", "-oo dB"},
      {"Media.GainDB", kNan, "-oo dB"},
      {"Media.Gain", 1.0, "0dB"},
      {"Media.Gain", 0.0, "-oo"},
      {"Media.Gain", 2.0, "+6.0"},
      {"Media.Gain", 0.5, "-6.0"},
      {"Media.DB", -144.0, "-144.0 dB"},
      {"Media.DB", -144.01, "-oo dB"},
      {"Media.DB", 0.0, "0.0 dB"},
      {"Media.DB", 0.04, "+0.0 dB"},
      {"Media.DB", int64_t{-6}, "-6.0 dB"},
      {"Media.DB", "text", "0.0 dB"},
      {"Media.DB", kNan, "0.0 dB"},
      {"Media.LUFS", -23.0, "-23.0 LUFS"},
      {"Media.LUFS", 1.5, "+1.5 LUFS"},
      {"Media.LUFS", -145.0, "-oo LUFS"},
      {"Media.Ratio", 1.0, "1 : 1"},
      {"Media.Ratio", 1.04, "1.0 : 1"},
      {"Media.Ratio", 4.0, "4.0 : 1"},
      {"Media.Ratio", 0.3, "1 : 3.3"},
      {"Media.Ratio", 0.5, "1 : 2.0"},
      {"Media.Ratio", 0.0, "0 : 1"},    // no division by zero
      {"Media.Ratio", 1e-45, "0 : 1"},  // 1 / r beyond the float range
      {"Media.Ratio", kNan, "0 : 1"},
      {"Media.StereoPan", 0.5, "<C>"},
      {"Media.StereoPan", 0.75, "L50"},
      {"Media.StereoPan", 0.25, "R50"},
      {"Media.StereoPan", 1.0, "<L>"},
      {"Media.StereoPan", 0.0, "<R>"},
      {"Media.StereoPan", "text", "<R>"},
      {"Media.Number", int64_t{42}, "42"},
      {"Media.Number", 2.9, "2"},
      {"Media.Number", int64_t{0}, ""},
      {"Media.Number", int64_t{-3}, ""},
      {"Media.HexValue", int64_t{31}, "#1F"},
      {"Media.HexValue", int64_t{-1}, "#FFFFFFFFFFFFFFFF"},
      {"Media.BitDepth", int64_t{24}, "24 bit"},
      {"Media.Channels", int64_t{1}, "Mono"},
      {"Media.Channels", int64_t{2}, "Stereo"},
      {"Media.Channels", int64_t{8}, "8ch"},
      {"Media.Channels", int64_t{0}, "0ch"},
  });
}

// Times are given in seconds. Milliseconds from Media.Seconds carry three significant digits
// (5.00, 12.5, 250) and seconds carry four (2.500, 25.00, 250.0). Latency chooses its decimals by
// the value in seconds, not by the milliseconds shown, so 99.0 keeps one and 150.0 has none.
TEST(TimeFormatters, Print) {
  // Sample rates show one to three decimals, as many as the value needs. BPM shows two, or three
  // where the third is not zero after rounding: 99.99995 becomes "100.00". Tempo takes the length
  // of a beat, so 0.5 s gives 60 / 0.5 = 120 BPM.
  checkPrints({
      {"Media.SampleRate", 44100.0, "44.1 kHz"},
      {"Media.SampleRate", int64_t{48000}, "48.0 kHz"},
      {"Media.SampleRate", 22050.0, "22.05 kHz"},
      {"Media.SampleRate", 11025.0, "11.025 kHz"},
      {"Media.SampleRate", 96000.0, "96.0 kHz"},
      {"Media.Seconds", 0.0, "0 s"},
      {"Media.Seconds", 0.005, "5.00 ms"},
      {"Media.Seconds", 0.0125, "12.5 ms"},
      {"Media.Seconds", 0.25, "250 ms"},
      {"Media.Seconds", 2.5, "2.500 s"},
      {"Media.Seconds", 25.0, "25.00 s"},
      {"Media.Seconds", 250.0, "250.0 s"},
      {"Media.Seconds", -1.0, "-1000.000000 ms"},
      {"Media.Milliseconds", 0.0125, "13 ms"},  // 12.5 goes away from zero
      {"Media.Milliseconds", -0.0125, "-13 ms"},
      {"Media.Latency", 0.0123, "12.3 ms"},
      {"Media.Latency", 99.0, "99000.0 ms"},
      {"Media.Latency", 150.0, "150000 ms"},  // 100 and above: whole milliseconds
      {"Media.BPM", 120.0, "120.00 BPM"},
      {"Media.BPM", 120.5, "120.50 BPM"},
      {"Media.BPM", 120.125, "120.125 BPM"},
      {"Media.BPM", 99.99995, "100.00 BPM"},
      {"Media.BPMValue", 120.0, "120.00"},
      {"Media.Tempo", 0.5, "120.00 BPM"},
      {"Media.Tempo", 0.0, "0.00 BPM"},
      {"Media.Tempo", 5e-324, "0.00 BPM"},  // 60 / period beyond the double range
      {"Media.TempoValue", 0.5, "120.00"},
  });
}

// Scanning need not return the value that was printed: gain 2.0 prints "+6.0 dB", which reads back
// as 10^(6 / 20) = 1.995262. Text below the -144 dB floor gives gain 0, yet the printed "-oo dB"
// is refused. "7000" fails because 10^350 does not fit a double.
TEST(LevelFormatters, Scan) {
  // A ratio is left / right; a side without a number counts as 1, so "x:2" is 0.5, and "3" stands
  // on both sides and gives 3 / 3 = 1. For pan a C anywhere wins over the rest, as in "R30C", and
  // L or R without a number means fully to that side. Hex needs its "#": "31" is read as decimal.
  // BitDepth refuses even a plain number. Letter case does not matter for pan and channel names.
  checkScans({
      {"Media.GainDB", "-150", true, 0.0},
      {"Media.GainDB", "-6", true, 0.501187},
      {"Media.GainDB", "+6.0 dB", true, 1.995262},
      {"Media.GainDB", "0dB", true, 1.0},
      {"Media.GainDB", "7000", false, {}},  // beyond the double range
      {"Media.GainDB", "-oo dB", false, {}},
      {"Media.Gain", "-6.0", true, 0.501187},
      {"Media.DB", "-12.5 dB", true, -12.5},
      {"Media.DB", "loud", false, {}},
      {"Media.LUFS", "-23.0 LUFS", true, -23.0},
      {"Media.Ratio", "4:1", true, 4.0},
      {"Media.Ratio", "1:2", true, 0.5},
      {"Media.Ratio", "4.0 : 1", true, 4.0},
      {"Media.Ratio", "3", true, 1.0},  // both sides are the whole text
      {"Media.Ratio", "x:2", true, 0.5},
      {"Media.Ratio", "0 : 1", true, 0.0},
      {"Media.Ratio", "4:0", false, {}},  // no ratio has a right side of 0
      {"Media.Ratio", "0", false, {}},
      {"Media.StereoPan", "c", true, 0.5},
      {"Media.StereoPan", "center", true, 0.5},
      {"Media.StereoPan", "R30C", true, 0.5},
      {"Media.StereoPan", "l100", true, 1.0},
      {"Media.StereoPan", "r100", true, 0.0},
      {"Media.StereoPan", "<R>", true, 0.0},
      {"Media.StereoPan", "<L>", true, 1.0},
      {"Media.StereoPan", "L50", true, 0.75},
      {"Media.StereoPan", "R50", true, 0.25},
      {"Media.StereoPan", "", false, {}},
      {"Media.Number", "42", true, int64_t{42}},
      {"Media.Number", "99999999999999999999", false, {}},
      {"Media.Number", "x", false, {}},
      {"Media.HexValue", "#1F", true, int64_t{31}},
      {"Media.HexValue", "31", true, int64_t{31}},
      {"Media.HexValue", "#FFFFFFFFFFFFFFFF", true, int64_t{-1}},
      {"Media.HexValue", "#", false, {}},
      {"Media.BitDepth", "24", false, {}},
      {"Media.Channels", "STEREO", true, int64_t{2}},
      {"Media.Channels", "mono", true, int64_t{1}},
      {"Media.Channels", "6", true, int64_t{6}},
      {"Media.Channels", "6ch", true, int64_t{6}},
      {"Media.Channels", "many", false, {}},
  });
}

// Results are in base units, hertz and seconds: "44.1k" becomes 44100 and "250ms" becomes 0.25,
// while a bare "250" is read as milliseconds by Media.Milliseconds. Tempo turns BPM back into a
// beat length, 60 / 120 = 0.5 s, so anything that becomes 0 must fail rather than divide.
TEST(TimeFormatters, Scan) {
  checkScans({
      {"Media.SampleRate", "44.1k", true, 44100.0},
      {"Media.SampleRate", "44.1 kHz", true, 44100.0},
      {"Media.SampleRate", "48000", true, 48000.0},
      {"Media.Seconds", "250ms", true, 0.25},
      {"Media.Seconds", "2.5", true, 2.5},
      {"Media.Seconds", "2.500 s", true, 2.5},
      {"Media.Seconds", "soon", false, {}},
      {"Media.Milliseconds", "250", true, 0.25},
      {"Media.Milliseconds", "13 ms", true, 0.013},
      {"Media.Latency", "12", false, {}},
      {"Media.BPM", "120", true, 120.0},
      {"Media.BPM", "120.00 BPM", true, 120.0},
      {"Media.BPMValue", "90.5", true, 90.5},
      {"Media.Tempo", "120", true, 0.5},
      {"Media.Tempo", "120.00 BPM", true, 0.5},
      {"Media.TempoValue", "60", true, 1.0},
      {"Media.Tempo", "0", false, {}},                                                 // no period has a tempo of 0
      {"Media.Tempo", "0.0000000000000000000000000000000000000000000001", false, {}},  // 0 as a float
      {"Media.Tempo", "fast", false, {}},
  });
}

// Pins the exact names and their order in the factory's list, so a formatter that is added,
// removed or moved needs the same change here.
TEST(MediaFormatters, RegisteredAfterTheSystemOnesInOrder) {
  const std::vector<std::string> names = {
      "Media.HexValue",
      "Media.SampleRate",
      "Media.Seconds",
      "Media.Milliseconds",
      "Media.Latency",
      "Media.BPM",
      "Media.BPMValue",
      "Media.Tempo",
      "Media.TempoValue",
      "Media.BitDepth",
      "Media.Channels",
      "Media.Gain",
      "Media.GainDB",
      "Media.DB",
      "Media.LUFS",
      "Media.Ratio",
      "Media.StereoPan",
      "Media.Number",
      "Media.MusicNote",
      "Media.MusicPad",
      "Media.MusicKey",
      "Media.MusicVelocity",
      "Media.MusicMIDIVelocity",
      "Media.MusicLength",
      "Media.MidiValue",
      "Media.MidiVolume",
      "Media.MidiPan",
      "Media.MidiChannel",
      "Media.MidiStatus",
      "Media.MidiControllerName",
      "Media.MidiControllerNumber",
      "Media.ControllerClass",
      "Media.ControllerValue",
      "Media.PitchBendValue",
      "Media.PitchCents.Semitones",
      "Media.PitchCents",
  };
  const auto& list = FormatterFactory::getList();
  std::vector<std::string> media;
  // -1 means none found. Without a "Media." entry firstMedia stays -1 and the order check below
  // fails too, since lastSystem is never less than -1.
  int firstMedia = -1, lastSystem = -1;
  for (int i = 0; i < list.count(); i++) {
    std::string name = list[i]->name;
    if (name.rfind("Media.", 0) == 0) {
      media.push_back(name);
      if (firstMedia < 0) firstMedia = i;
    } else if (name.rfind("System.", 0) == 0) {
      // Overwritten at each match, so it ends at the last system formatter, while firstMedia keeps
      // its first hit. Entries with neither prefix are passed over.
      lastSystem = i;
    }
  }
  // Vector equality also catches a missing, extra or doubled name.
  EXPECT_EQ(media, names);
  EXPECT_LT(lastSystem, firstMedia);

  for (const std::string& name : names) {
    ObjectReference<IFormatter> formatter = formatterNamed(name.c_str());
    // Stops the test here, because the next lines call through the pointer.
    ASSERT_TRUE(formatter) << name;
    EXPECT_EQ(std::string(formatter->getName()), name);
    // Just these two report kNormalized; the other names must have no flag set at all.
    const bool normalized = name == "Media.ControllerValue" || name == "Media.PitchBendValue";
    EXPECT_EQ(formatter->getFlags(), normalized ? IFormatter::kNormalized : 0) << name;
  }
  EXPECT_FALSE(formatterNamed("Media.gaindb"));  // names compare exactly
}

}  // namespace
