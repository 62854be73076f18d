#pragma once
// The drag operation of the headless GUI library. There is no pointer to
// follow, so run hands the operation to the installed driver, which moves
// it over views and releases or cancels it (tests install one and script
// the drag); without a driver a drag ends at once as canceled. A display
// backend installs a driver that follows the real pointer, and a detector
// that tells a press that becomes a drag from a click. What the
// driver does reaches the views as a window system would send it: enter,
// over, leave and drop through the native views' drag operations.

#include <functional>
#include <vector>

#include "platform/gui/views/idragoperation.h"
#include "platform/guivalues/point.h"
#include "platform/text/unknownimplementation.h"

class NativeView;
struct MouseEvent;

class DragOperation final : public UnknownImplementation<IDragOperation> {
 public:
  /// What runs a drag: called once by run with the operation (lent).
  using Driver = std::function<void(DragOperation&)>;
  /// What tells whether a press becomes a drag (see detectDrag).
  using Detector = std::function<bool(INativeView* view, const MouseEvent& event)>;

  explicit DragOperation(int32_t inputDevice = 3) : inputDevice_(inputDevice) {}
  /// Enters the class with the plug-in manager (IDragOperation::kClassId).
  static void registerClass();
  /// Installs driver for the drags that run from now on (empty: none).
  static void setDriver(Driver driver);
  /// Installs detector for the presses from now on (empty: the headless
  /// rule below).
  static void setDetector(Detector detector);
  /// Whether a press on view starts a drag: only while a driver is
  /// installed and the press carries the primary button; then the installed
  /// detector answers (a display's watches the pointer move), or, with none,
  /// every such press starts one.
  static bool detectDrag(INativeView* view, const MouseEvent& event);

  // IUnknown: IDragOperation, IDragSession and IUnknown.
  tresult queryInterface(const UID& iid, void** out) override;

  // IDragSession
  int32_t getInputDevice() const override { return inputDevice_; }
  DropResult getDropResult() const override { return dropResult_; }
  void setDropResult(DropResult result) override { dropResult_ = result; }
  int32_t countItems() const override { return static_cast<int32_t>(items_.size()); }
  IUnknown* getItem(int32_t index) const override;

  // IDragOperation
  void setSource(INativeView* view) override;
  void addItem(IUnknown* item) override;
  void setIcon(IImage* icon) override;
  void setBackColor(uint32_t color) override { backColor_ = color; }
  DropResult run() override;
  int32_t getEnding() const override { return ending_; }
  INativeView* getReleaseView() const override;

  // --- what a driver does (each does nothing once the drag has ended) ---
  /// Moves the pointer to where (in view's coordinates) over view (null:
  /// over no view of ours): the view left gets a leave, a new view an
  /// enter, then the view under the pointer an over.
  void moveTo(NativeView* view, Point where);
  /// Releases the pointer where it is: the view under it gets the drop.
  void releasePointer();
  /// Breaks the drag off: the view under the pointer gets a leave.
  void cancel();

  INativeView* getSource() const { return source_; }
  IImage* getIcon() const { return icon_; }
  uint32_t getBackColor() const { return backColor_; }
  /// The view under the pointer (lent), or null.
  NativeView* getTarget() const { return target_; }

 private:
  ~DragOperation() override;
  void leaveTarget();

  int32_t inputDevice_;
  DropResult dropResult_ = DropResult::kCopy;
  int32_t ending_ = kNotRun;
  std::vector<IUnknown*> items_;   // held
  INativeView* source_ = nullptr;  // held
  IImage* icon_ = nullptr;         // held
  uint32_t backColor_ = 0;
  NativeView* target_ = nullptr;  // held while the pointer is over it
  bool targetHasHandler_ = false;
  Point where_;
  NativeView* releasedOver_ = nullptr;  // held
};
