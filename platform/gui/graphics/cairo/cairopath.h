#pragma once
// A path kept as a list of segment operations, laid into a cairo context
// when a port strokes or fills it.

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/gui/graphics/igraphicspath.h"
#include "platform/text/unknownimplementation.h"

class CairoPath final : public UnknownImplementation<IGraphicsPath> {
 public:
  /// Answered by queryInterface with the CairoPath itself (retained).
  static constexpr UID kClassId{0x0D5B7E18, 0x6F2A, 0x4C93, 0xB1, 0x47, 0x3E, 0x8C, 0x20, 0xF5, 0x69, 0xDA};

  CairoPath() = default;

  tresult queryInterface(const UID& iid, void** out) override;
  /// path as a CairoPath, lent; null for null or a path of another kind.
  static CairoPath* from(IGraphicsPath* path);

  void moveTo(PointF p) override;
  void lineTo(PointF p) override;
  void bezierTo(PointF c1, PointF c2, PointF p) override;
  void closeFigure() override;
  void addRect(const Rect& rect) override;
  void reset() override { segments_.clear(); }
  int32_t countSegments() const override { return static_cast<int32_t>(segments_.size()); }

  /// Lays the path into cr as its current path (the old one is dropped).
  void apply(cairo_t* cr) const;
  /// The operations as text ("M 0 0 L 10 5 Z"), for recordings.
  std::string describe() const;
  /// A path of this class with the same operations as path (any
  /// IGraphicsPath of this library), count 1; null for another kind.
  static CairoPath* copyOf(IGraphicsPath* path);

 private:
  ~CairoPath() override = default;
  struct Segment {
    char op;  // 'M', 'L', 'C', 'Z'
    PointF p[3];
  };
  std::vector<Segment> segments_;
  bool hasPoint_ = false;
};
