/*
 * Turns a JSON description into a theme of style values and image locations, then answers lookups
 * from those maps. parse() checks as it fills a new Theme and gives it up at the first mistake, so
 * a caller gets a complete theme or null with a reason. It checks image paths only as text;
 * whether the files exist is asked separately through findMissingImage().
 */
#include "platform/gui/theme.h"

#include <nlohmann/json.hpp>

#include "platform/gui/graphics/themepainter.h"
#include "platform/system/files/filelibrary.h"

namespace {

// A relative image path that stays inside the theme: no leading "/", no
// empty, "." or ".." components, no backslash or NUL.
bool isInsidePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" start reaches 2, the size, and the empty last
  // part is refused.
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

Theme* Theme::parse(std::string_view text, const FileLocation& base, std::string& error) {
  if (text.size() > kMaxDescription) {
    error = "theme description too large";
    return nullptr;
  }
  // With exceptions switched off, malformed text comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "theme description is not a JSON object";
    return nullptr;
  }
  Theme* theme = new Theme;
  // Every refusal after this point goes through here, so the half-filled theme is released.
  auto fail = [&](const std::string& why) -> Theme* {
    error = why;
    theme->release();
    return nullptr;
  };
  auto name = doc.find("name");
  if (name != doc.end()) {
    if (!name->is_string()) return fail("theme name is not a text");
    theme->name_ = name->get<std::string>();
  }
  auto styles = doc.find("styles");
  if (styles == doc.end() || !styles->is_object()) return fail("theme has no \"styles\" object");
  for (auto& [styleName, style] : styles->items()) {
    if (!style.is_object()) return fail("style \"" + styleName + "\" is not an object");
    auto& values = theme->styles_[styleName];
    for (auto& [key, value] : style.items()) {
      if (!value.is_string()) return fail("style \"" + styleName + "\" value \"" + key + "\" is not a text");
      values[key] = value.get<std::string>();
    }
  }
  auto images = doc.find("images");
  if (images != doc.end()) {
    if (!images->is_object()) return fail("theme \"images\" is not an object");
    for (auto& [imageName, path] : images->items()) {
      if (!path.is_string() || !isInsidePath(path.get<std::string>()))
        return fail("image \"" + imageName + "\" has no path inside the theme");
      FileLocation l = base;
      l.folder = false;
      // The separator is added only where needed: "themes/dark" and "a.png" give
      // "themes/dark/a.png", while an empty base gives "a.png".
      if (!l.path.empty() && l.path != "/") l.path += "/";
      l.path += path.get<std::string>();
      theme->images_[imageName] = l;
    }
  }
  return theme;
}

const char* Theme::getStyleValue(const char* style, const char* key) const {
  if (!style || !key) return nullptr;
  // The maps compare with std::less<>, so a view is looked up without building a string.
  auto s = styles_.find(std::string_view(style));
  if (s == styles_.end()) return nullptr;
  auto v = s->second.find(std::string_view(key));
  // The pointer leads into the theme's own map and is good only while the theme lives.
  return v == s->second.end() ? nullptr : v->second.c_str();
}

bool Theme::getImageLocation(const char* name, FileLocation& out) const {
  if (!name) return false;
  auto it = images_.find(std::string_view(name));
  if (it == images_.end()) return false;
  out = it->second;
  return true;
}

std::string Theme::findMissingImage() const {
  // The map is sorted, so with several files missing the first name in order is reported.
  for (const auto& [name, location] : images_)
    if (!GetFileSystem()->fileExists(location)) return name;
  return {};
}

const IThemePainter* Theme::getPainter() const { return &ThemePainter::instance(); }
