#pragma once
// A path of the GUI library: figures of straight and curved segments in view
// coordinates, stroked or filled by a graphics port. Points that are not
// finite numbers are left out of the path.

#include "platform/gui/graphics/pointf.h"
#include "platform/guivalues/rect.h"
#include "platform/text/iunknown.h"

class IGraphicsPath : public IUnknown {
 public:
  static constexpr UID iid{0x3C7E4B21, 0x9A0D, 0x4E6B, 0x8F, 0x15, 0x62, 0xD0, 0x3A, 0xB7, 0x94, 0x1E};

  /// Starts a new figure at p.
  virtual void moveTo(PointF p) = 0;
  /// A straight segment to p (from the figure's last point; a path without
  /// one starts its figure at p).
  virtual void lineTo(PointF p) = 0;
  /// A cubic Bezier segment through the control points c1 and c2 to p.
  virtual void bezierTo(PointF c1, PointF c2, PointF p) = 0;
  /// Closes the figure with a segment back to its start.
  virtual void closeFigure() = 0;
  /// A closed rectangular figure.
  virtual void addRect(const Rect& rect) = 0;
  /// Empties the path.
  virtual void reset() = 0;
  /// Number of segment operations held (moves included).
  virtual int32_t countSegments() const = 0;

 protected:
  ~IGraphicsPath() = default;
};
