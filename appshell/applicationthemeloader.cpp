/*
 * Chooses where the application theme lies, loads it through the theme manager and installs the
 * result for all components. loadApplicationTheme calls load, which calls findLocation; the loaded
 * theme's reference is passed up that chain and released at its end.
 */
#include "appshell/applicationthemeloader.h"

#include "core/object/classinfo.h"
#include "core/object/translatedstring.h"
#include "core/text/utf8.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/ithememanager.h"
#include "platform/system/files/filelibrary.h"

namespace {

bool exists(const IUrl& url) {
  FileLocation l;
  Url::toLocation(url, l);
  return GetFileSystem()->fileExists(l);
}

}  // namespace

void ApplicationThemeLoader::findLocation(const IUrl& preferred, Url& out) {
  if (!preferred.isEmpty() && exists(preferred)) {
    out.assign(preferred);
    return;
  }
  const FileTypeInfo& info = GetThemeManager()->getThemeFileType();
  FileType themeType = FileType::fromInfo(info);
  FileLocation exeLocation;
  if (GetExecutableLoader()->getExecutableLocation(ClassInfo::moduleHandle(), exeLocation)) {
    Url exe;
    Url::fromLocation(exe, exeLocation);
    String title;
    exe.getName(title, false);

    Url folder(exe);
    folder.ascend();
    // For an executable tool.exe and the theme extension "theme" this looks for the folder
    // tool.theme; the file candidate below has the same name, so the url type tells them apart.
    folder.descend(String(title).appendChars(u".").append(themeType.extension), UrlType::Folder);
    if (exists(folder)) {
      out.assign(folder);
      return;
    }
    Url file(exe);
    file.setFileType(themeType, true);
    if (exists(file)) {
      out.assign(file);
      return;
    }
  }
  // Also the answer when the executable's own location cannot be determined.
  ResourceUrl builtIn(String(u"default"));
  builtIn.setFileType(themeType, false);
  out.assign(builtIn);
}

bool ApplicationThemeLoader::load(const IUrl& preferred, const CString& applicationID, ITheme** theme) {
  Url location;
  findLocation(preferred, location);
  FileLocation l;
  Url::toLocation(location, l);
  ITheme* loaded = nullptr;
  tresult result = GetThemeManager()->loadTheme(&loaded, l, applicationID.str(), TranslatedString::getTable(),
                                                ClassInfo::moduleHandle());
  // A caller that passes null wants only the success flag, so the theme's reference is dropped
  // here instead of leaking.
  if (theme)
    *theme = loaded;
  else if (loaded)
    loaded->release();
  return result == kResultOk;
}

bool loadApplicationTheme(const IUrl& preferred) {
  ITheme* theme = nullptr;
  bool loaded = ApplicationThemeLoader::load(preferred, RuntimeEnvironment::instance().getApplicationID(), &theme);
  // Runs whether or not loading succeeded, so a failure without a theme replaces the former theme
  // with null.
  Component::setApplicationTheme(theme);  // retained there
  if (theme) theme->release();
  return loaded;
}
