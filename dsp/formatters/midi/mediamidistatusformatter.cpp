/*
 * Names a status byte from one table, which print searches by code and scan by name. Print first
 * removes the channel from the byte, so a scanned name gives the code without it: 0x93 prints
 * "NoteOn", which reads back as 0x90.
 */
#include "dsp/formatters/midi/mediamidistatusformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

struct Status {
  int32_t code;
  const char* name;
};

constexpr Status kStatus[] = {
    {0x80, "NoteOff"},       {0x90, "NoteOn"},        {0xA0, "PolyPressure"}, {0xB0, "Controller"},
    {0xC0, "ProgramChange"}, {0xD0, "AfterTouch"},    {0xE0, "PitchBend"},    {0xF0, "Sysex"},
    {0xF1, "QuarterFrame"},  {0xF2, "SongPointer"},   {0xF3, "SongSelect"},   {0xF6, "TuneRequest"},
    {0xF8, "Clock"},         {0xF9, "Tick"},          {0xFA, "ClockStart"},   {0xFB, "ClockContinue"},
    {0xFC, "ClockStop"},     {0xFE, "ActiveSensing"}, {0xFF, "Reset"},
};

}  // namespace

bool MediaMidiStatusFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  // Below 0xF0 the low four bits are the channel and are dropped; from 0xF0 up they tell the
  // system messages apart, so the whole byte is kept.
  int32_t status = n & 0xF0;
  if (status == 0xF0) status = n & 0xFF;
  for (const Status& row : kStatus)
    if (row.code == status) {
      text = String(row.name);
      return true;
    }
  text = String("#");
  // The number goes out unmasked: 0x45 is looked up as 0x40, finds no row and prints "#45".
  text.appendHexValue(n, 2);
  return true;
}

bool MediaMidiStatusFormatter::scan(Variant& value, const String& text) const {
  for (const Status& row : kStatus)
    if (text.compare(String(row.name), kStringIgnoreCase) == 0) {
      value = row.code;
      return true;
    }
  int64_t n = 0;
  if (!scanHexOrDecimal(text, n)) return false;
  value = n;
  return true;
}
