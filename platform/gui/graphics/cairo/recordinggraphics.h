#pragma once
// A graphics port that draws nothing and records every call into a
// recording. Each call is logged as its name and arguments: rectangles as
// "left top right bottom", points as "x y", colours as "#RRGGBBAA", brushes
// as their colour (gradients as "gradient #start x y #end x y"), pens as
// "colour width", texts in double quotes.

#include "platform/gui/graphics/cairo/graphicsrecording.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/text/unknownimplementation.h"

class RecordingGraphics final : public UnknownImplementation<IGraphics> {
 public:
  /// Records into recording (retained).
  explicit RecordingGraphics(GraphicsRecording* recording);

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

 private:
  ~RecordingGraphics() override;
  GraphicsRecording* recording_;
  int32_t flags_ = 0;
};
