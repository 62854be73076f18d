#pragma once

#include "dsp/formatters/music/mediamusicnoteformatter.h"

/// "Media.MusicKey": a key as a note number, its name without octave ("C#");
/// below 0 " - ". Scans like "Media.MusicNote" (a name without octave is in
/// octave 0: "c#" is 25).
class MediaMusicKeyFormatter : public MediaMusicNoteFormatter {
 public:
  explicit MediaMusicKeyFormatter(const char* name) : MediaMusicNoteFormatter(name) {}

  bool print(String& text, const Variant& value) const override;
};
