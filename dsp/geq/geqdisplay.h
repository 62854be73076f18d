#pragma once

#include "appshell/views/usercontrol.h"

/// The base of the graphic EQ views: a custom-drawn view that is drawn anew
/// whole after every size change. It draws nothing of its own (the default
/// draw hands the event to the native view).
class GEQDisplay : public UserControl {
  DECLARE_CLASS(GEQDisplay, UserControl)

 public:
  /// Without native view (made by class name).
  GEQDisplay() = default;
  /// The view on size, no style words, no title.
  explicit GEQDisplay(const Rect& size) : UserControl(size) {}
  GEQDisplay(const GEQDisplay& other) = default;

  /// The default size handling, then the whole view invalidated.
  void onSize(const Point& size) override;

 protected:
  /// Fills the client area with "backcolor" (opaque white) and draws text
  /// in it with "textcolor" (opaque black) and "textfont", alignment 0.
  void drawPlaceholder(const DrawEvent& event, const char* text);
};
