#pragma once
// A native view of the GUI library: a rectangle in its parent with
// properties, children, a style, invalidation and coordinate conversions. It
// hosts one view object (IUserControl) and delivers events to it.

#include <cstdint>

#include "platform/guivalues/guievent.h"
#include "platform/guivalues/point.h"
#include "platform/guivalues/rect.h"
#include "platform/text/iunknown.h"
#include "platform/text/variantvalue.h"

class IVisualStyle;

class INativeView : public IUnknown {
 public:
  static constexpr UID iid{0xF5B09F71, 0x6F3F, 0x4F03, 0xA5, 0x4A, 0xB2, 0x49, 0xB8, 0x29, 0x62, 0xD6};
  /// The class made through the plug-in manager.
  static constexpr UID kClassId{0x6C6A508A, 0x4629, 0x4DCE, 0xB4, 0xB4, 0x13, 0x98, 0xDF, 0xB0, 0xD6, 0x12};

  /// Property ids.
  enum Property : int32_t {
    kTitle = 1,      ///< text
    kStyleName = 2,  ///< text: the theme style the view's style falls back on
    kStyle = 3,      ///< 64-bit integer: two style words, the first in the low half
    kTheme = 4,      ///< object: the theme
    kTooltip = 5,    ///< integer: non-zero when the view shows tooltips
    /// 64-bit integer: the smallest size a window of the view may take,
    /// the width in the low half; without it the window keeps its size
    kMinimumSize = 6,
  };

  /// The size rectangle, in the parent's coordinates.
  virtual void getSize(Rect& out) const = 0;
  /// Sets it; a change of width or height sends the view event kSized.
  virtual void setSize(const Rect& size) = 0;
  /// Stores a copy of value (texts and objects retained); an empty value
  /// removes the property. Always true.
  virtual bool setProperty(int32_t id, const VariantValue& value) = 0;
  /// out (cleared first) gets an owned copy; false when the view has none.
  virtual bool getProperty(int32_t id, VariantValue& out) const = 0;
  /// Marks rect (view coordinates) for drawing later.
  virtual void invalidate(const Rect& rect) = 0;
  /// Draws rect at once.
  virtual void redraw(const Rect& rect) = 0;
  /// The GUI library's own default handling of event (what a view gets
  /// when it passes an event on); true when that handled it.
  virtual bool handleBaseEvent(GuiEvent& event) = 0;
  virtual int32_t countChildren() const = 0;
  /// The child at index, lent; null outside 0..count-1.
  virtual INativeView* getChild(int32_t index) const = 0;
  /// The parent, lent; null for a window or a detached view.
  virtual INativeView* getParentView() const = 0;
  /// Window coordinates to this view's, and back.
  virtual void windowToView(Point& p) const = 0;
  virtual void viewToWindow(Point& p) const = 0;
  /// Pixels per view unit of the window the view is on (1 when none).
  virtual float getContentScale() const = 0;
  /// The view's style, lent (never null).
  virtual IVisualStyle* getVisualStyle() const = 0;

 protected:
  ~INativeView() = default;
};
