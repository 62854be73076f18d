#pragma once
// The base of every custom-drawn view (curve displays, meters and scales,
// room views). A UserControl owns nothing visible: it makes a native view of
// the GUI library and hands it its callback interface (AbstractUserControl);
// from then on the native view holds the only reference to the control, and
// the control lives exactly as long as its native view.
//
// Ownership after the full constructor:
//   auto* meter = new LevelMeter(rect);          // the control: owned by its native view
//   INativeView* view = meter->getNativeView();  // the creator holds this one reference
//   parent->addView(...view...); view->release();  // or keep and release it later
// When no native view could be made, the control keeps its creation
// reference instead (as one made by the light constructor): the creator
// releases the control. Operations that need the native view do nothing
// then, or answer empty results.

#include "appshell/views/abstractusercontrol.h"
#include "appshell/views/styleflags.h"
#include "core/object/object.h"
#include "core/text/string.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/itheme.h"
#include "platform/gui/views/itouchhandler.h"
#include "platform/gui/views/ivisualstyle.h"

class UserControl : public Object, public AbstractUserControl {
  DECLARE_CLASS(UserControl, Object)

 public:
  class MouseHandler;
  class TouchHandler;
  class GestureHandler;

  /// The light constructor: no native view (made by name).
  UserControl();
  /// Makes the native view and attaches: the application's theme (property
  /// 4), the size (see below), the style words (when not both zero) and the
  /// title (when not empty). Size: with width and height positive the
  /// native view's rectangle becomes size; with only the width positive its
  /// right edge becomes its left edge + width; with only the height positive
  /// its bottom edge becomes its top + height; otherwise it stays.
  explicit UserControl(const Rect& size, StyleFlags style = {}, const String& title = String());
  /// A fresh control without a native view: nothing of other is copied.
  UserControl(const UserControl& other);
  ~UserControl() override;

  /// IUserControl::iid gives the callback interface (retained); the rest as
  /// Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Rect (0, 0, width, height) of the native view's size; empty without one.
  Rect getClientRect() const;
  /// Marks the whole client area for drawing later.
  void invalidate();
  /// Draws the whole client area at once.
  void updateClient();
  /// Native view property 3: the two words as one 64-bit value, the first
  /// in the low half.
  void setStyle(StyleFlags style);
  /// The theme of the native view (property 4), lent: the view keeps it.
  /// Null without a native view or theme.
  ITheme* getTheme() const;
  /// The first child of the native view, lent; null when it has none.
  INativeView* getFirstChildView() const;
  /// The native view's style, lent; null without a native view.
  IVisualStyle* getVisualStyle() const;

  /// For a factory that hands on the native view of a control it just made
  /// with the full constructor (or failed to make: null): the native view,
  /// whose one reference passes to the caller. Null when there is no
  /// control or it got no native view; such a control is released.
  static INativeView* handOverNativeView(UserControl* control);

  /// Makes a view by class name, as a skin does: the control of the
  /// UserControl class registered under className, made by its factory (the
  /// light constructor), on a new native view of size, attached as the full
  /// constructor attaches it. The native view, whose one reference passes to
  /// the caller (it holds the control); null for an unknown or abstract
  /// class, a class that is no UserControl, or when no native view can be
  /// made (the control is released then).
  static INativeView* createByName(const char* className, const Rect& size);

  /// One process-wide font, filled from the GUI library's default font on
  /// first use (thread-safe) and kept until exit.
  static const Font& getDefaultFont();
  /// The colour's text (at most 255 characters, see ColorToText with the
  /// short form) as ASCII into out.
  static void colorToString(uint32_t color, String& out);

  using AbstractUserControl::createTouchHandler;
  /// Touch input for a view that has a mouse handler: converts the touch to
  /// a press, asks control's createMouseHandler and wraps the handler into
  /// a touch adapter (UserControl::TouchHandler, count 1 for the caller).
  /// Null when control gives no mouse handler or has no native view. A
  /// view's own createTouchHandler calls this and may then add the gestures
  /// it wants.
  static ITouchHandler* createTouchHandler(UserControl* control, const TouchEvent& event);

 protected:
  /// A control made by name got its native view (createByName): what its
  /// full constructor would have set on it goes here. Default: nothing.
  virtual void nativeViewMade() {}

 private:
  /// The full constructor's work: makes the native view, which takes over
  /// the control's creation reference. False (nothing changed) when none can
  /// be made.
  bool makeNativeView(const Rect& size, StyleFlags style, const String& title);
};
