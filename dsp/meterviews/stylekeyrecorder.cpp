/*
 * Passes each read on to the wrapped style and appends a name=value line to the key, with the
 * value in a form that tells close values apart. The key grows in call order, so the same reads
 * made in another order give another key.
 */
#include "dsp/meterviews/stylekeyrecorder.h"

#include <cinttypes>
#include <cstdio>

void StyleKeyRecorder::note(const char* name, const std::string& value) const {
  key_ += name;
  key_ += '=';
  key_ += value;
  key_ += '\n';
}

uint32_t StyleKeyRecorder::getColor(const char* name, uint32_t defaultColor) const {
  uint32_t c = style_ ? style_->getColor(name, defaultColor) : defaultColor;
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIX32, c);
  note(name, text);
  return c;
}

Font StyleKeyRecorder::getFont(const char* name, const Font& defaultFont) const {
  Font f = style_ ? style_->getFont(name, defaultFont) : defaultFont;
  char text[64];
  // %a writes the exact value in hexadecimal, so two sizes that a rounded decimal would merge
  // still get different keys.
  std::snprintf(text, sizeof text, "|%a|%" PRId32 "|%" PRId32 "|%" PRId32, static_cast<double>(f.size), f.style,
                f.extra1, f.extra2);
  note(name, f.faceName + text + f.secondText);
  return f;
}

float StyleKeyRecorder::getMetric(const char* name, float defaultValue) const {
  float v = style_ ? style_->getMetric(name, defaultValue) : defaultValue;
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  note(name, text);
  return v;
}

IImage* StyleKeyRecorder::getImage(const char* name) const {
  IImage* image = style_ ? style_->getImage(name) : nullptr;
  char text[32];
  std::snprintf(text, sizeof text, "%p", static_cast<void*>(image));
  note(name, text);
  if (image) images_.emplace_back(image);
  return image;
}
