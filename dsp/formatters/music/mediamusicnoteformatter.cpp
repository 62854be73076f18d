/*
 * Converts between note numbers and names with octaves, and supplies a played note's number
 * through a second interface. Scan works on a trimmed, lower-case ASCII copy and decides by its
 * first character between no note, a note name and a plain number.
 */
#include "dsp/formatters/music/mediamusicnoteformatter.h"

#include <cstring>

#include "core/text/string.h"
#include "core/values/variant.h"

const char* const MediaMusicNoteFormatter::kNoteNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                             "F#", "G",  "G#", "A",  "A#", "B"};

tresult MediaMusicNoteFormatter::queryInterface(const UID& iid, void** out) {
  if (iid == INoteValueSource::iid) {
    retain();
    *out = static_cast<INoteValueSource*>(this);
    return kResultOk;
  }
  return MediaFormatter::queryInterface(iid, out);
}

bool MediaMusicNoteFormatter::print(String& text, const Variant& value) const {
  const int32_t n = readInteger(value);
  // Tested first because a negative remainder would index before the start of the name table.
  if (n < 0)
    text = String(" - ");
  else
    printFormatted(text, "%s %d", kNoteNames[n % 12], static_cast<int>(n / 12 - 2));
  return true;
}

bool MediaMusicNoteFormatter::scan(Variant& value, const String& text) const {
  if (text.isEmpty()) return false;
  MutableString lower(text);
  lower.trimWhitespace();
  lower.toLowercase();
  char buffer[128];
  if (!toAscii(lower, buffer, sizeof buffer)) return false;
  const char first = buffer[0];
  // Any text that starts with a minus ends here: print's " - " once trimmed, but also "-5".
  if (first == '-') {
    value = int64_t{-1};
    return true;
  }
  if (first >= 'a' && first <= 'h') {
    // Semitones above C; h is the German name for B.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7, 11};  // a b c d e f g h
    int64_t note = kSemitones[first - 'a'];
    const char* octaveText = buffer + 1;
    // The search starts after the first letter, so the "b" of "b3" is the note and not a flat.
    if (const char* sharp = std::strchr(buffer + 1, '#')) {
      note += 1;
      octaveText = sharp + 1;
    } else if (const char* flat = std::strchr(buffer + 1, 'b')) {
      note -= 1;
      octaveText = flat + 1;
    }
    int64_t octave = 0;
    // The result is ignored because a name may come without an octave.
    readLeadingInteger(octaveText, octave);
    int64_t offset;
    // "eb2" has 4 - 1 = 3 and gives 3 + (2 + 2) * 12 = 51. The built-ins return true on overflow,
    // so a huge octave is refused before value is touched.
    if (__builtin_add_overflow(octave, 2, &offset) || __builtin_mul_overflow(offset, 12, &offset) ||
        __builtin_add_overflow(note, offset, &note))
      return false;
    value = note;
    return true;
  }
  int64_t number = 0;
  if (!readLeadingInteger(buffer, number) || number < 0 || number > 127) return false;
  value = number;
  return true;
}

bool MediaMusicNoteFormatter::makeValue(Variant& value, int32_t note, float) const {
  value = static_cast<int64_t>(note);
  return true;
}
