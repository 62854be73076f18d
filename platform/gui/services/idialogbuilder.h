#pragma once
// The GUI library's dialog builder: runs a view as a modal dialog, drawn
// with a theme and with texts translated by a string table. Made through the
// plug-in manager with kClassId.

#include <cstdint>

#include "platform/system/locale/itranslationtable.h"
#include "platform/text/iunknown.h"

class INativeView;

class IDialogBuilder : public IUnknown {
 public:
  static constexpr UID iid{0x63732896, 0xF562, 0x4ACC, 0xA0, 0x83, 0xD6, 0x14, 0x0E, 0x45, 0xBE, 0x17};
  static constexpr UID kClassId{0x352F4422, 0x89BC, 0x437C, 0x99, 0x77, 0x82, 0xF9, 0xFC, 0xB0, 0x63, 0x05};

  /// The theme to build with (held; null: none).
  virtual void setTheme(IUnknown* theme) = 0;
  /// The string table for the dialog's texts (held; null: none).
  virtual void setTranslations(ITranslationTable* table) = 0;
  /// Style bit of a dialog that only tells something: it has one button,
  /// "OK" (no Cancel). Other bits of the style are not read.
  static constexpr int64_t kTellOnly = 0x02;

  /// Runs view (lent) as a modal dialog; answers the button that closed it
  /// (0 cancel, 1 OK, other values the dialog's own).
  virtual int32_t runDialog(INativeView* view, int64_t style, int32_t option1, int32_t option2) = 0;

 protected:
  ~IDialogBuilder() = default;
};
