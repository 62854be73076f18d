/*
 * Loads a theme from a folder or a description file: it works out the description's location and
 * the base for image paths, reads the text within a limit, has Theme::parse build the theme and
 * then checks that its images exist. Failures after the argument check are reported on the debug
 * output and answer kResultFalse, with the caller's pointer left null.
 */
#include "platform/gui/thememanager.h"

#include <string>

#include "platform/gui/theme.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/systemlibrary.h"

namespace {

void report(const FileLocation& location, const std::string& why) {
  std::string line = "Theme " + location.protocol + ":///" + location.path + ": " + why + "\n";
  DebugPrintCString(line.c_str());
}

// Reads the whole stream, at most limit bytes; false when it is longer or
// cannot be read.
bool readAll(IStream* stream, size_t limit, std::string& out) {
  char buffer[8192];
  for (;;) {
    int32_t n = stream->read(buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) return true;
    // Tested before appending, so out never exceeds the limit; a stream of exactly limit bytes
    // still passes.
    if (out.size() + static_cast<size_t>(n) > limit) return false;
    out.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

ThemeManager& ThemeManager::instance() {
  static ThemeManager* manager = new ThemeManager;
  return *manager;
}

IThemeManager* GetThemeManager() { return &ThemeManager::instance(); }

ThemeManager::ThemeManager() {
  fileType_.description = "Application Theme";
  fileType_.extension = "theme";
  fileType_.mimeType = "application/json";
}

tresult ThemeManager::queryInterface(const UID& iid, void** out) {
  return lendInterface<IThemeManager>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

tresult ThemeManager::loadTheme(ITheme** out, const FileLocation& location, const char*, ITranslationTable*,
                                const void*) {
  if (!out) return kInvalidArgument;
  *out = nullptr;
  IFileSystem* files = GetFileSystem();
  FileLocation description = location;
  FileLocation base = location;
  if (location.folder) {
    description.folder = false;
    // "themes/dark" leads to "themes/dark/theme.json", an empty path to plain "theme.json".
    description.path += description.path.empty() ? "" : "/";
    description.path += kFolderDescription;
  } else {
    size_t slash = base.path.rfind('/');
    // Images are relative to the file's folder: "themes/my.theme" gives "themes", a name without a
    // slash the empty path.
    base.path = slash == std::string::npos ? std::string() : base.path.substr(0, slash);
  }
  base.folder = true;
  IStream* stream = files->openStream(description, kOpenRead);
  if (!stream) {
    report(description, "missing or unreadable");
    return kResultFalse;
  }
  std::string text;
  bool read = readAll(stream, Theme::kMaxDescription, text);
  // Released before the result is looked at, so both outcomes let the stream go.
  stream->release();
  if (!read) {
    report(description, "cannot be read whole (or is larger than 1 MiB)");
    return kResultFalse;
  }
  std::string error;
  Theme* theme = Theme::parse(text, base, error);
  if (!theme) {
    report(description, error);
    return kResultFalse;
  }
  // Every image the theme names must be there.
  std::string missing = theme->findMissingImage();
  if (!missing.empty()) {
    report(description, "image \"" + missing + "\" is missing");
    // The theme is complete here but not yet handed out, so this count must be given back.
    theme->release();
    return kResultFalse;
  }
  *out = theme;
  // The theme's count passes to the caller, who has to release it.
  return kResultOk;
}
