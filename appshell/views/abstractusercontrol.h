#pragma once
// The callback interface of a custom-drawn view: the GUI library calls
// handleEvent for every event, which turns each event into one overridable
// operation by its class and type. Every operation has a default, so a view
// overrides only what it needs. "Base handling" passes the event to the
// native view's own default handling and answers what that answers.
//
//   class (EventClass)  | type          | operation                             | answer
//   kKey                | 0 / 1         | onKeyDown / onKeyUp                   | the operation's
//   kMouse              | 0, 1, 2, 3, 4 | onMouseDown, onMouseUp, onMouseType2, onMouseMove, onMouseType4
//   kWheel              | any           | onWheel                               | the operation's
//   kGesture            | any           | onGesture                             | the operation's
//   kCategory6          | any           | onCategory6                           | the operation's
//   kCategory7          | 0, 1, 2, 3    | onCategory7Type0 ... onCategory7Type3 | the operation's
//   kContextMenu        | any           | onContextMenu                         | the operation's
//   kTooltip            | any           | onTooltip                             | the operation's
//   kView               | 0             | draw                                  | true
//   kView               | 1             | onViewEvent1                          | false
//   kView               | 2 / 3         | onActivate(true / false)              | true
//   kView               | 4 / 5         | onAttached / onRemoved (word at 16)   | true
//   kView               | 6             | onSize (the words at 16)              | true
//   kView               | 7 / 8         | onViewEvent7 / onViewEvent8           | true
//   kDisplay / kStyle   | any           | onDisplayEvent / onStyleEvent         | true
//   anything else (classes 5 and 10, kView with type 9, ...)           | false

#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/gestureevent.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/iusercontrol.h"

class AbstractUserControl : public IUserControl {
 public:
  AbstractUserControl() = default;
  /// A copy has no native view.
  AbstractUserControl(const AbstractUserControl&) : IUserControl() {}
  AbstractUserControl& operator=(const AbstractUserControl&) = delete;
  virtual ~AbstractUserControl() = default;

  // IUserControl
  bool handleEvent(GuiEvent& event) override;
  /// Defaults: null.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  ITouchHandler* createTouchHandler(const TouchEvent& event) override;
  IDragHandler* createDragHandler(const DragEvent& event) override;
  IUnknown* getController() override { return nullptr; }

  /// The native view, lent; null without one.
  INativeView* getNativeView() const { return nativeView; }

  // --- the operations events reach (defaults in brackets) ---
  virtual bool onViewEvent1() { return false; }
  virtual void onAttached(int32_t word) { (void)word; }
  virtual void onRemoved(int32_t word) { (void)word; }
  virtual void onActivate(bool active) { (void)active; }
  /// [passes a view event 6 with size to base handling] Overriding views
  /// call this first, then recompute and invalidate.
  virtual void onSize(const Point& size);
  virtual void onViewEvent7(const ViewEvent& event) { (void)event; }
  virtual void onViewEvent8(int32_t code, const ViewEvent& event) { (void)code, (void)event; }
  /// Display events: type 0 carries the content scale (a float at byte 16).
  virtual void onDisplayEvent(const ViewEvent& event) { (void)event; }
  /// Style events.
  virtual void onStyleEvent(const ViewEvent& event) { (void)event; }
  /// [base handling]
  virtual void draw(const DrawEvent& event);
  /// [base handling]
  virtual bool onMouseDown(const MouseEvent& event);
  virtual bool onMouseUp(const MouseEvent& event) { return (void)event, false; }
  virtual bool onMouseType2(const MouseEvent& event) { return (void)event, false; }
  virtual bool onMouseMove(const MouseEvent& event) { return (void)event, true; }
  virtual bool onMouseType4(const MouseEvent& event) { return (void)event, true; }
  /// [base handling]
  virtual bool onWheel(GuiEvent& event);
  virtual bool onContextMenu(GuiEvent& event) { return (void)event, false; }
  /// Tooltips: type 0 show, 1 hide, 2 update.
  virtual bool onTooltip(GuiEvent& event) { return (void)event, false; }
  /// [base handling]
  virtual bool onGesture(const GestureEvent& event);
  virtual bool onCategory6(GuiEvent& event) { return (void)event, true; }
  virtual bool onKeyDown(GuiEvent& event) { return (void)event, false; }
  virtual bool onKeyUp(GuiEvent& event) { return (void)event, false; }
  virtual bool onCategory7Type0(GuiEvent& event) { return (void)event, false; }
  virtual bool onCategory7Type1(GuiEvent& event) { return (void)event, true; }
  virtual bool onCategory7Type2(GuiEvent& event) { return (void)event, true; }
  virtual bool onCategory7Type3(GuiEvent& event) { return (void)event, false; }

 protected:
  /// The native view's default handling; false without a native view.
  bool baseHandling(GuiEvent& event);

  INativeView* nativeView = nullptr;  ///< lent: the native view holds this control
};
