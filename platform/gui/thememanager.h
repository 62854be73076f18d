#pragma once
// The GUI library's theme manager (see IThemeManager).

#include "platform/gui/ithememanager.h"

class ThemeManager final : public IThemeManager {
 public:
  static ThemeManager& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  const FileTypeInfo& getThemeFileType() const override { return fileType_; }
  [[nodiscard]] tresult loadTheme(ITheme** out, const FileLocation& location, const char* applicationID,
                                  ITranslationTable* translations, const void* module) override;

  /// The name of the description file inside a theme folder.
  static constexpr const char* kFolderDescription = "theme.json";

 private:
  ThemeManager();
  FileTypeInfo fileType_;
};
