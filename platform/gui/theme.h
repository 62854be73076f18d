#pragma once
// A theme loaded from a theme description (JSON):
//   {
//     "name": "default",
//     "styles": { "Standard": { "backcolor": "#202124", "font": "DejaVu Sans" } },
//     "images": { "appicon": "images/appicon.png" }
//   }
// "styles" is required: an object of objects whose values are texts.
// "images" is optional: names to paths relative to the description's folder
// (no absolute paths, no ".."), each of which must exist.

#include <map>
#include <string>
#include <string_view>

#include "platform/gui/itheme.h"
#include "platform/text/unknownimplementation.h"

class Theme final : public UnknownImplementation<ITheme> {
 public:
  /// Reads the description text; base is the folder that image paths are
  /// relative to. Null (and error set) for a malformed description.
  static Theme* parse(std::string_view text, const FileLocation& base, std::string& error);

  const char* getName() const override { return name_.c_str(); }
  const char* getStyleValue(const char* style, const char* key) const override;
  bool getImageLocation(const char* name, FileLocation& out) const override;
  /// The library's one painter.
  const IThemePainter* getPainter() const override;

  /// The name of the first image whose file is not there, or "" when all are.
  std::string findMissingImage() const;

  /// Largest description read (bytes).
  static constexpr size_t kMaxDescription = 1 << 20;

 private:
  Theme() = default;
  ~Theme() = default;

  std::string name_;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> styles_;
  std::map<std::string, FileLocation, std::less<>> images_;
};
