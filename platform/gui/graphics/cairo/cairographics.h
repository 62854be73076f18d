#pragma once
// A graphics port that draws with cairo into a bitmap.

#include <cairo.h>

#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/text/unknownimplementation.h"

class CairoGraphics final : public UnknownImplementation<IGraphics> {
 public:
  /// Draws into bitmap (retained) in its view units. Null when cairo cannot
  /// make a context.
  static CairoGraphics* create(CairoBitmap* bitmap);
  /// Draws through cr (referenced while the port lives), a context a window
  /// system hands over for painting a window. Null for null or a context
  /// in error.
  static CairoGraphics* createOnContext(cairo_t* cr);
  /// Answered by queryInterface with the CairoGraphics itself (retained).
  static constexpr UID kClassUid{0x71C2E95A, 0x3B04, 0x4D8E, 0xA6, 0x1F, 0x08, 0xD3, 0x5E, 0x97, 0x2C, 0x4B};
  /// graphics as a CairoGraphics, lent; null for null or another kind of port.
  static CairoGraphics* from(IGraphics* graphics);

  tresult queryInterface(const UID& iid, void** out) override;

  int32_t getFlags() const override { return flags_; }
  void setFlags(int32_t flags) override;
  void fillRect(const Rect& rect, const Brush& brush) override;
  void frameRect(const Rect& rect, const Pen& pen) override;
  void drawLine(Point from, Point to, const Pen& pen) override;
  void drawLines(const Point* points, int32_t count, const Pen& pen) override;
  void fillEllipse(const Rect& rect, const Brush& brush) override;
  void drawEllipse(const Rect& rect, const Pen& pen) override;
  void strokePath(IGraphicsPath* path, const Pen& pen) override;
  void fillPath(IGraphicsPath* path, const Brush& brush) override;
  void drawText(const Rect& rect, std::string_view text, const Font& font, const Brush& brush,
                int32_t alignment) override;
  void drawTextBox(const Rect& rect, std::string_view text, const Font& font, const Brush& brush,
                   int32_t options) override;
  void drawImage(IImage* image, const Rect& source, const Rect& destination, const ImageOptions* options) override;
  void drawImageAt(IImage* image, Point p, const ImageOptions* options) override;

  /// Moves the origin by (dx, dy) for the calls that follow (how a view tree
  /// draws its children).
  void translate(int32_t dx, int32_t dy);
  /// Saves the state, or brings the last saved one back.
  void save() { cairo_save(cr_); }
  void restore() { cairo_restore(cr_); }
  /// Restricts the calls that follow to rect.
  void clip(const Rect& rect);
  /// Restricts the calls that follow to the union of count rectangles
  /// (rects lent for the call; none: nothing is drawn).
  void clipRects(const Rect* rects, int32_t count);
  cairo_t* context() const { return cr_; }

 private:
  CairoGraphics(CairoBitmap* bitmap, cairo_t* cr);
  ~CairoGraphics() override;

  /// True when nothing of rect lies in the clip.
  bool isClippedAway(const Rect& rect) const;
  void setSource(const Brush& brush);
  void setPen(const Pen& pen);
  void rectanglePath(const Rect& rect, double inset);
  void ellipsePath(const Rect& rect, double inset);

  CairoBitmap* bitmap_;  // retained; null on a window system's context
  cairo_t* cr_;
  int32_t flags_ = 0;
};
