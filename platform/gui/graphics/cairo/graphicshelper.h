/*
 * Declares the shared entry point for fonts, colours, text measuring, images and drawing ports.
 * Its methods are const and its only field is the default font, so callers share no changing state
 * through it.
 */
#pragma once
// The graphics helper of this library, on cairo and pango.

#include "platform/gui/graphics/igraphicshelper.h"

class GraphicsHelper final : public IGraphicsHelper {
 public:
  // The only way to reach a helper, since the constructor is private; the caller does not own it.
  static GraphicsHelper& instance();

  const Font& getDefaultFont() const override { return defaultFont_; }
  int32_t colorToString(uint32_t color, char* buffer, int32_t size, int32_t flags) const override;
  bool colorFromString(uint32_t& out, const char* text) const override;
  void measureText(Rect& out, std::string_view text, const Font& font) const override;
  void shortenText(std::string& text, int32_t width, const Font& font, int32_t mode) const override;
  IBitmap* createBitmap(int32_t width, int32_t height, int32_t kind, float scaleFactor) const override;
  IGraphics* createGraphics(IBitmap* bitmap) const override;
  IGraphicsPath* createPath(int32_t flags) const override;
  IGraphicsRecording* createRecording() const override;
  IGraphics* createRecordingGraphics(IGraphicsRecording* recording) const override;
  Brush createGradientBrush(uint32_t color1, PointF p1, uint32_t color2, PointF p2) const override;
  IBitmap* loadImage(const char* path) const override;
  IBitmap* loadImageData(const void* data, size_t size) const override;
  bool saveImage(IImage* image, const char* path) const override;

 private:
  GraphicsHelper();
  // Filled in by the constructor and handed out by const reference, which stays valid as long as
  // the helper.
  Font defaultFont_;
};
