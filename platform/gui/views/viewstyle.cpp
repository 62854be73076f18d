/*
 * Resolves a named style value in two stages: find a text, then read it as a colour, font or
 * number. The search goes from the view's own values to the theme's style, and the caller's
 * default stands in when no text is found or the one found does not read. Images take a separate
 * path through two maps that both hold references: the view's own images and a cache filled from
 * the theme on first request.
 */
#include "platform/gui/views/viewstyle.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/formatters/readnumber.h"
#include "platform/gui/colortext.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Leaves out untouched on failure. The range is checked while the value is still a double, before
// it is narrowed to float.
bool readFloat(float& out, std::string_view text) {
  std::string s(trim(text));
  if (s.empty() || s.size() > 64) return false;
  double v = 0;
  if (!Core::readNumber(s, v) || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

namespace {

void releaseAll(std::map<std::string, IImage*, std::less<>>& images) {
  // Null entries are expected: getImage stores one for a theme image it could not load.
  for (auto& [name, image] : images)
    if (image) image->release();
  images.clear();
}

}  // namespace

ViewStyle::~ViewStyle() {
  releaseAll(images_);
  releaseAll(themeImages_);
}

const char* ViewStyle::lookup(const char* name) const {
  if (!name) return nullptr;
  auto v = values_.find(std::string_view(name));
  // The first text found is final. If the view's own value for a metric is "wide", getMetric
  // answers the default and does not go on to the theme. The pointer is lent and lasts until that
  // value is set again or removed.
  if (v != values_.end()) return v->second.c_str();
  return theme_ ? theme_->getStyleValue(styleName_.c_str(), name) : nullptr;
}

uint32_t ViewStyle::getColor(const char* name, uint32_t defaultColor) const {
  uint32_t c = defaultColor;
  const char* text = lookup(name);
  // Answers defaultColor itself rather than c, so the result does not depend on what a failed read
  // leaves in c.
  if (!text || !ColorFromText(c, text)) return defaultColor;
  return c;
}

Font ViewStyle::getFont(const char* name, const Font& defaultFont) const {
  Font f = defaultFont;
  const char* text = lookup(name);
  if (!text || !parseFont(f, text)) return defaultFont;
  return f;
}

float ViewStyle::getMetric(const char* name, float defaultValue) const {
  float v = defaultValue;
  const char* text = lookup(name);
  if (!text || !readFloat(v, text)) return defaultValue;
  return v;
}

// The image is lent, not retained for the caller. A theme image stays held until setTheme is given
// a different theme or the style is destroyed.
IImage* ViewStyle::getImage(const char* name) const {
  if (!name) return nullptr;
  auto held = images_.find(std::string_view(name));
  if (held != images_.end()) return held->second;
  auto read = themeImages_.find(std::string_view(name));
  if (read != themeImages_.end()) return read->second;
  // A theme image is read once and kept (also when it cannot be read).
  FileLocation location;
  IImage* image = nullptr;
  std::string path;
  if (theme_ && theme_->getImageLocation(name, location) && location.toPosixPath(path))
    image = GetGraphicsHelper()->loadImage(path.c_str());
  // Null is stored even when there is no theme yet; setTheme empties the cache when one arrives,
  // so the name is then tried again.
  themeImages_[name] = image;
  return image;
}

void ViewStyle::setValue(const char* name, const char* text) {
  if (!name) return;
  if (text)
    values_[name] = text;
  else
    values_.erase(std::string(name));
}

void ViewStyle::setImage(const char* name, IImage* image) {
  if (!name) return;
  // Retained before the old image is released: setting the same image again could otherwise drop
  // its last reference.
  if (image) image->retain();
  auto held = images_.find(std::string_view(name));
  if (held != images_.end()) {
    if (held->second) held->second->release();
    images_.erase(held);
  }
  if (image) images_[name] = image;
}

void ViewStyle::setTheme(ITheme* theme, const std::string& styleName) {
  // A change of style name alone keeps the cache, since theme images are looked up by name without
  // the style.
  if (theme != theme_) releaseAll(themeImages_);
  theme_ = theme;
  styleName_ = styleName;
}

// Splits at commas; the first part is the face name and the rest may come in any order. "Sans,
// bold, 12" gives face "Sans", size 12 and kBold. A second number, an unknown word or an empty
// part, as after a trailing comma, fails the read. "12" alone fails too, being taken as the face
// name with no size following.
bool ViewStyle::parseFont(Font& out, const char* text) {
  if (!text) return false;
  std::string_view rest(text);
  if (rest.size() > 255) return false;
  Font f;
  bool first = true, sized = false;
  while (true) {
    size_t comma = rest.find(',');
    std::string_view part = trim(rest.substr(0, comma));
    if (first) {
      if (part.empty()) return false;
      f.faceName = std::string(part);
      first = false;
    } else if (part == "bold") {
      f.style |= Font::kBold;
    } else if (part == "italic") {
      f.style |= Font::kItalic;
    } else if (part == "underline") {
      f.style |= Font::kUnderline;
    } else if (!sized && readFloat(f.size, part) && f.size > 0) {
      sized = true;
    } else {
      return false;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!sized) return false;
  out = f;
  return true;
}
