#pragma once
// The theme manager of the GUI library: the file type of themes and loading
// a theme from a file, a folder or a resource.

#include "platform/gui/itheme.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/ifiletyperegistry.h"
#include "platform/system/locale/itranslationtable.h"

class IThemeManager : public IUnknown {
 public:
  static constexpr UID iid{0x61D8F2A7, 0xB345, 0x4C0E, 0x9F, 0x18, 0x7E, 0x2C, 0x05, 0xB9, 0xD4, 0x63};

  /// The file type of theme files (extension "theme").
  virtual const FileTypeInfo& getThemeFileType() const = 0;
  /// Loads the theme at location: a theme file, or a folder holding
  /// "theme.json". *out receives the theme (count 1, the caller releases it)
  /// or null. kResultOk on success; kResultFalse for a missing, unreadable
  /// or malformed theme (a line on the debug channel says why).
  /// applicationID, translations and module are kept for the views the theme
  /// makes later; they may be null.
  [[nodiscard]] virtual tresult loadTheme(ITheme** out, const FileLocation& location, const char* applicationID,
                                          ITranslationTable* translations, const void* module) = 0;

 protected:
  ~IThemeManager() = default;
};

/// The process's theme manager (lent, never destroyed).
IThemeManager* GetThemeManager();
