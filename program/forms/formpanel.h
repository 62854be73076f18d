#pragma once

#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"

/// The background of a form of ours: a dark panel with a head line and a
/// caption above each of the views placed on it. Places views made by name
/// elsewhere (a component's createView) as its children.
///
/// The views added are held by its native view. GUI thread only.
class FormPanel : public UserControl {
  DECLARE_CLASS(FormPanel, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 32;
  static constexpr int32_t kCaptionHeight = 18;

  FormPanel();
  /// A panel of bounds with head as its head line and window title.
  FormPanel(const Rect& bounds, const std::string& head);
  FormPanel(const FormPanel& other);

  /// Places view (an IUnknown a createView answered; the caller's
  /// reference is taken over) at bounds under caption; false (view
  /// released) when it is not a native view of this library.
  bool place(IUnknown* view, const Rect& bounds, const std::string& caption);
  /// Draws caption above bounds without a view (a view that could not be
  /// made says so in its place).
  void placeMissing(const Rect& bounds, const std::string& caption);
  int32_t countPlaced() const { return placed_; }

  void draw(const DrawEvent& event) override;

 private:
  struct Caption {
    Rect bounds;
    std::string text;
    bool missing;
  };
  std::string head_;
  std::vector<Caption> captions_;
  int32_t placed_ = 0;
};
