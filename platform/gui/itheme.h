#pragma once
// A theme of the GUI library: named styles (sets of named values such as
// colours and fonts) and named images.

#include "platform/gui/graphics/ithemepainter.h"
#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

class ITheme : public IUnknown {
 public:
  static constexpr UID iid{0xA4E1C93B, 0x27D0, 0x4B6F, 0x8E, 0x52, 0x19, 0xF6, 0x0A, 0xC8, 0x73, 0x4D};

  /// The theme's name (UTF-8), lent; never null.
  virtual const char* getName() const = 0;
  /// The value of key in style (UTF-8, lent for the theme's life), or null
  /// when the style or the key is unknown.
  virtual const char* getStyleValue(const char* style, const char* key) const = 0;
  /// The location of the image of that name; false (out untouched) when the
  /// theme has none.
  virtual bool getImageLocation(const char* name, FileLocation& out) const = 0;
  /// The theme's painter (lent, lives as long as the theme).
  virtual const IThemePainter* getPainter() const = 0;

 protected:
  ~ITheme() = default;
};
