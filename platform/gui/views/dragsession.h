#pragma once
// The drag object of the headless GUI library: the dragged items (held), the
// input device and the drop result.

#include <vector>

#include "platform/gui/views/idragsession.h"
#include "platform/text/unknownimplementation.h"

class DragSession final : public UnknownImplementation<IDragSession> {
 public:
  explicit DragSession(int32_t inputDevice = 3) : inputDevice_(inputDevice) {}

  int32_t getInputDevice() const override { return inputDevice_; }
  DropResult getDropResult() const override { return dropResult_; }
  void setDropResult(DropResult result) override { dropResult_ = result; }
  int32_t countItems() const override { return static_cast<int32_t>(items_.size()); }
  IUnknown* getItem(int32_t index) const override;

  /// Adds an item (retained).
  void addItem(IUnknown* item);

 private:
  ~DragSession() override;
  int32_t inputDevice_;
  DropResult dropResult_ = DropResult::kCopy;
  std::vector<IUnknown*> items_;
};
