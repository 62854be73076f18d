#pragma once

#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class IParameter;

/// The background of a form of ours: a dark panel with a head line and a
/// caption above each of the views placed on it. Places views made by name
/// elsewhere (a component's createView) as its children.
///
/// The views added are held by its native view; holds one reference to the
/// name it follows (followName) and observes it while it lives. GUI thread
/// only.
class FormPanel : public UserControl {
  DECLARE_CLASS(FormPanel, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 32;
  static constexpr int32_t kCaptionHeight = 18;

  FormPanel();
  /// A panel of bounds with head as its head line and window title.
  FormPanel(const Rect& bounds, const std::string& head);
  FormPanel(const FormPanel& other);
  ~FormPanel() override;

  /// The head line and the window's title now.
  const std::string& getHead() const { return head_; }
  /// Makes head the head line and the window's title.
  void setHead(const std::string& head);
  /// Keeps the head line and title prefix followed by name's text (a text
  /// parameter, retained) as name changes; null follows nothing.
  void followName(IParameter* name, const std::string& prefix);

  /// Places view (an IUnknown a createView answered; the caller's
  /// reference is taken over) at bounds under caption; false (view
  /// released) when it is not a native view of this library.
  bool place(IUnknown* view, const Rect& bounds, const std::string& caption);
  /// Draws caption above bounds without a view (a view that could not be
  /// made says so in its place).
  void placeMissing(const Rect& bounds, const std::string& caption);
  int32_t countPlaced() const { return placed_; }

  void draw(const DrawEvent& event) override;
  /// A change of the followed name renews the head; "destroyed" lets it go.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void stopFollowing();

  struct Caption {
    Rect bounds;
    std::string text;
    bool missing;
  };
  std::string head_;
  std::vector<Caption> captions_;
  int32_t placed_ = 0;
  ObjectReference<IParameter> name_;  // the name the head follows
  std::string namePrefix_;
};
