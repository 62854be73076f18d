#pragma once
// A graphics port of the GUI library: what views draw with. A port draws
// into a bitmap or records into a recording; coordinates are view units
// (a bitmap made at scale factor 2 has two pixels per unit). Texts are UTF-8.
// Calls with coordinates that are not finite numbers draw nothing.

#include <cstdint>
#include <string_view>

#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/graphics/pen.h"
#include "platform/guivalues/point.h"
#include "platform/guivalues/rect.h"
#include "platform/text/iunknown.h"

class IGraphicsPath;
class IImage;

/// How an image is drawn: its opacity (0..1) and a mode (0 smooth scaling,
/// 1 nearest pixel).
struct ImageOptions {
  float opacity = 1.f;
  int32_t mode = 0;
};

class IGraphics : public IUnknown {
 public:
  static constexpr UID iid{0x9B4F62D0, 0x13A8, 0x4C7F, 0xA2, 0x6E, 0x5D, 0x91, 0x0C, 0x3B, 0x87, 0xE4};

  /// Drawing flags: kAliased draws lines and fills without smoothing (grids
  /// use it for crisp lines).
  enum Flags : int32_t { kAliased = 1 };
  virtual int32_t getFlags() const = 0;
  virtual void setFlags(int32_t flags) = 0;

  /// Fills rect with a solid or gradient brush.
  virtual void fillRect(const Rect& rect, const Brush& brush) = 0;
  /// Strokes the inside edge of rect.
  virtual void frameRect(const Rect& rect, const Pen& pen) = 0;
  /// A line between the centres of two pixels of the view.
  virtual void drawLine(Point from, Point to, const Pen& pen) = 0;
  /// count points taken two at a time: a line from each even-numbered point
  /// to the next (a last odd point is ignored).
  virtual void drawLines(const Point* points, int32_t count, const Pen& pen) = 0;
  virtual void fillEllipse(const Rect& rect, const Brush& brush) = 0;
  virtual void drawEllipse(const Rect& rect, const Pen& pen) = 0;
  /// path is lent for the call.
  virtual void strokePath(IGraphicsPath* path, const Pen& pen) = 0;
  virtual void fillPath(IGraphicsPath* path, const Brush& brush) = 0;
  /// One line of text placed in rect by alignment (TextAlignment), clipped
  /// to rect.
  virtual void drawText(const Rect& rect, std::string_view text, const Font& font, const Brush& brush,
                        int32_t alignment) = 0;
  /// Text wrapped at word boundaries to the width of rect, from its top;
  /// options: the horizontal TextAlignment bits.
  virtual void drawTextBox(const Rect& rect, std::string_view text, const Font& font, const Brush& brush,
                           int32_t options) = 0;
  /// The part source (in the image's units) of image, scaled into
  /// destination. options may be null. An image this port cannot read draws
  /// nothing.
  virtual void drawImage(IImage* image, const Rect& source, const Rect& destination, const ImageOptions* options) = 0;
  /// The whole image at its own size with its top left corner at p.
  virtual void drawImageAt(IImage* image, Point p, const ImageOptions* options) = 0;

 protected:
  ~IGraphics() = default;
};
