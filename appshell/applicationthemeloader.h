#pragma once
// Finding and loading the application theme.
//
// Where the theme comes from, first match wins:
//   1. the preferred url, when it is not empty and exists;
//   2. beside the executable: a folder named after the executable without
//      its extension, plus "." and the theme extension ("dovrin-control.theme/");
//   3. beside the executable: the executable's path with its extension
//      replaced by the theme extension, as a file;
//   4. the built-in resource "resource:///default.theme" (not tested for
//      existence: the theme manager's answer decides).

#include "core/text/cstring.h"
#include "persistence/urls/url.h"

class ITheme;

class ApplicationThemeLoader {
 public:
  /// out becomes the location chosen by the rules above.
  static void findLocation(const IUrl& preferred, Url& out);
  /// Loads the theme of findLocation with the GUI library's theme manager
  /// (with applicationID, the installed translation table and the program's
  /// module). *theme receives what the manager handed back (count 1, may be
  /// null). True when the manager reports success.
  static bool load(const IUrl& preferred, const CString& applicationID, ITheme** theme);
};

/// Loads the application theme for the runtime root's application id (see
/// ApplicationThemeLoader). The theme the manager hands back, possibly null,
/// becomes the application theme that every component answers, also on
/// failure. True when the theme manager reports success; the application's
/// start-up stops on false.
bool loadApplicationTheme(const IUrl& preferred);
