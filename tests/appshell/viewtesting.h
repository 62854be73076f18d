#pragma once
// Helpers for tests of custom-drawn views: a control on its native view,
// held for the test, and writing any view to a PNG file for a person to
// look at.
//
//   ViewOf<LevelMeter> meter(Rect{0, 0, 200, 40}, ...);
//   writeViewPng(meter.control, "/tmp/meter.png");   // then open the file
//
// DOVRIN_VIEW_PNG_DIR, when set, makes writeViewPngForReview write there
// (named after the test) so a test run leaves pictures to look at.

#include <cstdlib>
#include <string>
#include <utility>

#include "appshell/views/usercontrol.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"

/// A new control of class T, made with args, and its native view: the test
/// holds the native view's one reference, which holds the control.
template <class T>
struct ViewOf {
  T* control;
  NativeView* native;

  template <class... Args>
  explicit ViewOf(Args&&... args) : control(new T(std::forward<Args>(args)...)) {
    native = NativeView::from(control->getNativeView());
  }
  ~ViewOf() {
    if (native)
      native->release();  // the control goes with its native view
    else
      control->release();
  }
  ViewOf(const ViewOf&) = delete;
  ViewOf& operator=(const ViewOf&) = delete;
};

/// Draws control's view (and its children) into a PNG file at path, at
/// scaleFactor pixels per unit (0: the view's content scale).
inline bool writeViewPng(UserControl* control, const std::string& path, float scaleFactor = 0) {
  return control && ViewRenderer::writePng(control->getNativeView(), path.c_str(), scaleFactor);
}

/// When DOVRIN_VIEW_PNG_DIR is set: writes view there as "<name>.png" at
/// scale 2; nothing otherwise. True when written.
inline bool writeViewPngForReview(INativeView* view, const std::string& name) {
  const char* folder = std::getenv("DOVRIN_VIEW_PNG_DIR");
  return view && folder && *folder &&
         ViewRenderer::writePng(view, (std::string(folder) + "/" + name + ".png").c_str(), 2.f);
}
inline bool writeViewPngForReview(UserControl* control, const std::string& name) {
  return control && writeViewPngForReview(control->getNativeView(), name);
}
