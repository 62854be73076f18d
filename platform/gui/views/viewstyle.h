#pragma once
// The style of a native view: values set on the view itself (texts), else
// those of a style of its theme, else the caller's default. Colours are
// "#RRGGBB" or "#RRGGBBAA"; metrics numbers; fonts "Face Name, size[, bold]
// [, italic][, underline]"; images the names of the theme's images.

#include <map>
#include <string>

#include "platform/gui/itheme.h"
#include "platform/gui/views/ivisualstyle.h"
#include "platform/text/unknownimplementation.h"

class IBitmap;

class ViewStyle final : public UnknownImplementation<IVisualStyle> {
 public:
  ViewStyle() = default;

  uint32_t getColor(const char* name, uint32_t defaultColor) const override;
  Font getFont(const char* name, const Font& defaultFont) const override;
  float getMetric(const char* name, float defaultValue) const override;
  IImage* getImage(const char* name) const override;

  /// A value of the view's own; null text removes it.
  void setValue(const char* name, const char* text);
  /// An image of the view's own (retained; null removes it).
  void setImage(const char* name, IImage* image);
  /// The theme (lent: the view holds it) and its style to fall back on.
  void setTheme(ITheme* theme, const std::string& styleName);

  /// Reads a font text (see above); false, out untouched, when it does not
  /// read.
  static bool parseFont(Font& out, const char* text);

 private:
  ~ViewStyle() override;
  /// The text of name: the view's own, else the theme style's; null.
  const char* lookup(const char* name) const;

  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, IImage*, std::less<>> images_;               // the view's own, held
  mutable std::map<std::string, IImage*, std::less<>> themeImages_;  // read from the theme, held
  ITheme* theme_ = nullptr;
  std::string styleName_ = "Standard";
};
