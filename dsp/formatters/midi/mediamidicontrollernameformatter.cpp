/*
 * Maps controller numbers to names and back through one table, which both directions search from
 * the top. A number without a row still prints, in a generic form, and a text that matches no name
 * gets a second chance as a plain number.
 */
#include "dsp/formatters/midi/mediamidicontrollernameformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

// One table row; the name is both the text that print shows and the key that scan compares with,
// so renaming a row also changes which texts are accepted.
struct Controller {
  int32_t number;
  const char* name;
};

// The search is linear and stops at the first match, so the rows need no sorting (74 stands before
// 72), but a repeated number or name would hide the later row. Rows from 128 up lie beyond the
// 7-bit range of real MIDI controllers.
constexpr Controller kControllers[] = {
    {0, "Bank Select MSB"},
    {1, "Modulation"},
    {2, "Breath Controller"},
    {4, "Foot Controller"},
    {5, "Portamento Time"},
    {6, "Data Entry MSB"},
    {7, "Volume"},
    {8, "Balance"},
    {11, "Expression"},
    {12, "Effect Control 1"},
    {13, "Effect Control 2"},
    {16, "General Purpose 1"},
    {17, "General Purpose 2"},
    {18, "General Purpose 3"},
    {19, "General Purpose 4"},
    {32, "Bank Select LSB"},
    {38, "Data Entry LSB"},
    {64, "Sustain Pedal OnOff"},
    {65, "Portamento OnOff"},
    {66, "Sustenuto OnOff"},
    {67, "Soft Pedal OnOff"},
    {68, "Legato Footswitch OnOff"},
    {69, "Hold 2 OnOff"},
    {70, "Sound Variation"},
    {74, "Filter Cutoff"},
    {72, "Release Time"},
    {73, "Attack Time"},
    {71, "Filter Resonance"},
    {75, "Decay Time"},
    {76, "Vibrato Rate"},
    {77, "Vibrato Depth"},
    {78, "Vibrato Delay"},
    {79, "Sound Controller 10"},
    {80, "General Purpose 5"},
    {81, "General Purpose 6"},
    {82, "General Purpose 7"},
    {83, "General Purpose 8"},
    {84, "Portamento Control"},
    {91, "Effect Depth 1"},
    {92, "Effect Depth 2"},
    {93, "Effect Depth 3"},
    {94, "Effect Depth 4"},
    {95, "Effect Depth 5"},
    {96, "Data Increment"},
    {97, "Data Decrement"},
    {98, "NRPN Select LSB"},
    {99, "NRPN Select MSB"},
    {100, "RPN Select LSB"},
    {101, "RPN Select MSB"},
    {120, "All Sounds Off"},
    {121, "Reset All"},
    {122, "Local Control OnOff"},
    {123, "All Notes Off"},
    {124, "Omni Mode Off"},
    {125, "Omni Mode On"},
    {126, "Poly Mode OnOff"},
    {127, "Poly Mode On"},
    {128, "Pitch Bend"},
    {129, "After Touch"},
    {130, "Program Change"},
};

}  // namespace

bool MediaMidiControllerNameFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  for (const Controller& row : kControllers)
    if (row.number == n) {
      text = String(row.name);
      return true;
    }
  // Reached by numbers in the gaps of the table and by negative ones: 3 prints "Control 3".
  printFormatted(text, "Control %d", static_cast<int>(n));
  return true;
}

bool MediaMidiControllerNameFormatter::scan(Variant& value, const String& text) const {
  // The whole text must equal a name apart from case; "Vol" does not match "Volume".
  for (const Controller& row : kControllers)
    if (text.compare(String(row.name), kStringIgnoreCase) == 0) {
      value = row.number;
      return true;
    }
  // A number read here is checked against neither the table nor a range, so numbers without a name
  // are accepted too.
  int64_t n = 0;
  if (!scanHexOrDecimal(text, n)) return false;
  value = n;
  return true;
}
