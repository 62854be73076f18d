#pragma once
// The GUI library's drag handler: made by a view when a drag enters it, sent
// the drag's events, released after the drop or the leave.

#include "platform/gui/views/dragevent.h"
#include "platform/text/iunknown.h"

class IDragHandler : public IUnknown {
 public:
  static constexpr UID iid{0xDB4F071B, 0xFA35, 0x4226, 0xB5, 0xD4, 0x2C, 0xF0, 0xED, 0xC4, 0xC5, 0x7D};

  virtual bool dragEnter(const DragEvent& event) = 0;
  virtual bool dragOver(const DragEvent& event) = 0;
  virtual bool dragLeave(const DragEvent& event) = 0;
  virtual bool drop(const DragEvent& event) = 0;
  virtual bool afterDrag() = 0;
  virtual bool hasSprite() const = 0;

 protected:
  ~IDragHandler() = default;
};
