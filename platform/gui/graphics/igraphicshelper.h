#pragma once
// The GUI library's graphics helper: one per process. Fonts, colour texts,
// text measuring, and the factories of bitmaps, ports, paths and recordings.
// Objects it makes carry one reference for the caller.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/font.h"
#include "platform/guivalues/rect.h"

class IBitmap;
class IGraphics;
class IGraphicsPath;
class IGraphicsRecording;
class IImage;

class IGraphicsHelper {
 public:
  /// The default font: "DejaVu Sans", 12 units.
  virtual const Font& getDefaultFont() const = 0;
  /// See ColorToText (colortext.h).
  virtual int32_t colorToString(uint32_t color, char* buffer, int32_t size, int32_t flags) const = 0;
  /// See ColorFromText.
  virtual bool colorFromString(uint32_t& out, const char* text) const = 0;
  /// out = {0, 0, width, height} of text in font, in view units rounded up.
  virtual void measureText(Rect& out, std::string_view text, const Font& font) const = 0;
  /// Shortens text in place so that it measures at most width units wide
  /// (mode: kShortenTextEnd; the text is empty when not even the ellipsis
  /// fits). A text that fits is left alone.
  virtual void shortenText(std::string& text, int32_t width, const Font& font, int32_t mode) const = 0;
  /// A bitmap of width x height units (each at least 1; smaller sizes become
  /// 1) at scaleFactor pixels per unit (a scale that is not finite or not
  /// above 0 counts as 1; at most 16). Kind: IBitmap::Kind. Null when the
  /// memory is not there.
  virtual IBitmap* createBitmap(int32_t width, int32_t height, int32_t kind, float scaleFactor) const = 0;
  /// A port that draws into bitmap (which must be one of this helper's;
  /// else null). The port keeps the bitmap alive.
  virtual IGraphics* createGraphics(IBitmap* bitmap) const = 0;
  /// An empty path (flags: 0).
  virtual IGraphicsPath* createPath(int32_t flags) const = 0;
  virtual IGraphicsRecording* createRecording() const = 0;
  /// A port that records into recording (one of this helper's, else null;
  /// kept alive by the port).
  virtual IGraphics* createRecordingGraphics(IGraphicsRecording* recording) const = 0;
  /// A linear gradient brush from color1 at p1 to color2 at p2.
  virtual Brush createGradientBrush(uint32_t color1, PointF p1, uint32_t color2, PointF p2) const = 0;
  /// Reads a PNG file (path UTF-8) into a new bitmap at scale 1; null when it
  /// cannot be read.
  virtual IBitmap* loadImage(const char* path) const = 0;
  /// A PNG image held in memory (size bytes at data; at most kMaxImageData)
  /// as a new bitmap at scale 1; null when it is not a readable PNG.
  virtual IBitmap* loadImageData(const void* data, size_t size) const = 0;
  static constexpr size_t kMaxImageData = 16u << 20;
  /// Writes image (one of this helper's) as a PNG file; false on failure.
  virtual bool saveImage(IImage* image, const char* path) const = 0;

 protected:
  ~IGraphicsHelper() = default;
};

/// The process's graphics helper (lent, never destroyed).
IGraphicsHelper* GetGraphicsHelper();
