// The drawing services on cairo: colour words through cairo and pixel
// access, gradients, text fitting, paths, scale factors, the recording port,
// and numbers that are not finite.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicspath.h"
#include "platform/gui/graphics/igraphicsrecording.h"
#include "platform/gui/graphics/textalignment.h"
#include "tests/support/held.h"

namespace {

IGraphicsHelper& helper() { return *GetGraphicsHelper(); }

// The cast is unchecked; it holds because the bitmaps in these tests come from the cairo helper.
CairoBitmap* cairoOf(IBitmap* b) { return static_cast<CairoBitmap*>(b); }

// Takes device pixels, not units, and gives a straight colour word that compares directly with the
// colours passed to Brush.
uint32_t pixel(IBitmap* b, int32_t x, int32_t y) { return cairoOf(b)->getPixel(x, y); }

// Whether each channel of a and b differs by at most tolerance.
bool near(uint32_t a, uint32_t b, int32_t tolerance) {
  // Channels are compared one byte at a time and as signed numbers, since an unsigned difference
  // would wrap when b's channel is the larger.
  for (int shift = 0; shift < 32; shift += 8) {
    int32_t d = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

}  // namespace

TEST(Color, WordsConvertToAndFromPremultipliedPixels) {
  struct Case {
    uint32_t color;
    uint32_t pixel;
  } cases[] = {
      {0xFF0000FF, 0xFFFF0000},                            // red: lowest byte of the word, bits 16-23 of the pixel
      {0xFF00FF00, 0xFF00FF00}, {0xFFFF0000, 0xFF0000FF},  // blue
      {0x800000FF, 0x80800000},                            // half red: premultiplied
      {0x00FFFFFF, 0x00000000},                            // fully transparent
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Color::toPremultipliedPixel(c.color), c.pixel) << std::hex << c.color;
    // Only opaque colours are checked on the way back. Premultiplying loses information otherwise:
    // 0x00FFFFFF becomes 0, which can only come back as 0.
    if (Color::alpha(c.color) == 0xFF) {
      EXPECT_EQ(Color::fromPremultipliedPixel(c.pixel), c.color);
    }
  }
  EXPECT_EQ(Color::fromPremultipliedPixel(0), 0u);
  // Half of 255 is 127.5, which is cut to 0x7F. An opacity above 1 counts as 1, and one that is no
  // number as 0; the colour channels stay as they are.
  EXPECT_EQ(Color::withOpacity(0xFF0000FF, 0.5f), 0x7F0000FFu);
  EXPECT_EQ(Color::withOpacity(0xFF0000FF, 2.f), 0xFF0000FFu);
  EXPECT_EQ(Color::withOpacity(0xFF0000FF, std::nanf("")), 0x000000FFu);
}

TEST(Graphics, ColourWordsRoundTripThroughCairoAndPixelAccess) {
  // The last colour is half transparent. Its 0x33 premultiplies to about 25.6 and has to be
  // rounded, so the way back may miss by one; opaque colours are stored unchanged and must match
  // exactly.
  for (uint32_t color : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF123456u, 0x80336699u}) {
    Held<IBitmap> bitmap(helper().createBitmap(4, 4, IBitmap::kTransparent, 1.f));
    Held<IGraphics> g(helper().createGraphics(bitmap.get()));
    g->fillRect(Rect{0, 0, 4, 4}, Brush(color));
    // Straight channels come back, exactly for opaque colours.
    EXPECT_TRUE(near(pixel(bitmap.get(), 2, 2), color, Color::alpha(color) == 0xFF ? 0 : 1)) << std::hex << color;

    Held<IBitmapPixelAccess> access(queryInterfaceOf<IBitmapPixelAccess>(bitmap.get()));
    ASSERT_NE(access, nullptr);
    BitmapData data;
    ASSERT_EQ(access->lock(data, 0, IBitmapPixelAccess::kLockReadWrite), kResultOk);
    EXPECT_EQ(access->lock(data, 0, IBitmapPixelAccess::kLockRead), kResultFalse);  // one lock at a time
    EXPECT_EQ(data.bitsPerPixel, 32);
    const uint8_t* p = data.scan0 + data.rowBytes + 4;  // pixel (1, 1): B, G, R, A
    // Compared with the straight colour: the locked data is not premultiplied, although cairo's
    // own ARGB pixels are.
    EXPECT_TRUE(near(Color::make(p[2], p[1], p[0], p[3]), color, Color::alpha(color) == 0xFF ? 0 : 1));
    // Written as B, G, R, A bytes: pure red stays pure red.
    uint8_t* q = data.scan0;
    q[0] = 0x00, q[1] = 0x00, q[2] = 0xFF, q[3] = 0xFF;
    // The change is read back through getPixel() only after the unlock, which also clears scan0 so
    // that the old pointer is not used again.
    EXPECT_EQ(access->unlock(data), kResultOk);
    EXPECT_EQ(data.scan0, nullptr);
    EXPECT_EQ(pixel(bitmap.get(), 0, 0), 0xFF0000FFu);
  }
}

TEST(Graphics, ScaleFactorGivesPixelsPerUnit) {
  Held<IBitmap> bitmap(helper().createBitmap(10, 6, IBitmap::kTransparent, 2.f));
  EXPECT_EQ(bitmap->getWidth(), 10);
  EXPECT_EQ(bitmap->getPixelWidth(), 20);
  EXPECT_EQ(bitmap->getPixelHeight(), 12);
  Held<IGraphics> g(helper().createGraphics(bitmap.get()));
  // Five by three units at scale 2 cover pixels 0-9 across and 0-5 down, so (9, 5) is the last
  // pixel inside and (10, 5) the first one beside it.
  g->fillRect(Rect{0, 0, 5, 3}, Brush(0xFF0000FF));
  EXPECT_EQ(pixel(bitmap.get(), 9, 5), 0xFF0000FFu);  // the unit square (4, 2) is pixels 8-9, 4-5
  EXPECT_EQ(pixel(bitmap.get(), 10, 5), 0u);
  // Sizes below one unit and scales that are no number are made sane.
  Held<IBitmap> odd(helper().createBitmap(0, -5, IBitmap::kOpaque, std::nanf("")));
  // A width of 0 becomes one unit, and a scale that is no number becomes 1, which together give
  // one pixel.
  EXPECT_EQ(odd->getPixelWidth(), 1);
  EXPECT_EQ(odd->getScaleFactor(), 1.f);
}

TEST(Graphics, GradientEndsHaveTheEndColours) {
  Held<IBitmap> bitmap(helper().createBitmap(4, 100, IBitmap::kTransparent, 1.f));
  Held<IGraphics> g(helper().createGraphics(bitmap.get()));
  g->fillRect(Rect{0, 0, 4, 100}, helper().createGradientBrush(0xFF0000FF, {0, 0}, 0xFFFF0000, {0, 100}));
  // The tolerance allows for sampling at pixel centres: the first pixel lies half a unit down the
  // 100, where about 1 of 255 has already gone from red to blue.
  EXPECT_TRUE(near(pixel(bitmap.get(), 1, 0), 0xFF0000FF, 4));
  EXPECT_TRUE(near(pixel(bitmap.get(), 1, 99), 0xFFFF0000, 4));
  // The centre of row 50 is at 50.5 of 100, so red is about 126 and blue about 129, near enough to
  // 0x7F and 0x80.
  EXPECT_TRUE(near(pixel(bitmap.get(), 1, 50), 0xFF80007F, 4));  // half way: half of each
}

TEST(Graphics, ShortenedTextMeasuresWithinItsWidth) {
  Font font = helper().getDefaultFont();
  const std::string text = "A rather long speaker name that needs shortening \xC3\xA9\xE2\x82\xAC";
  Rect full;
  helper().measureText(full, text, font);
  // The full text must be wider than the largest width tried below, or that round would shorten
  // nothing and prove nothing.
  ASSERT_GT(full.getWidth(), 100);
  for (int32_t width : {0, 3, 20, 60, 100}) {
    std::string s = text;
    helper().shortenText(s, width, font, kShortenTextEnd);
    Rect r;
    helper().measureText(r, s, font);
    EXPECT_LE(r.getWidth(), width) << width << " \"" << s << "\"";
    // An empty result is accepted, since the narrowest widths may not have room even for the
    // ellipsis.
    if (!s.empty()) {
      // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes.
      EXPECT_EQ(s.substr(s.size() - 3), "\xE2\x80\xA6");  // ends in the ellipsis
    }
  }
  std::string fits = "Fits";
  helper().shortenText(fits, full.getWidth(), font, kShortenTextEnd);
  EXPECT_EQ(fits, "Fits");
}

TEST(Graphics, TextIsDrawnInTheBrushColourWithinItsRectangle) {
  Held<IBitmap> bitmap(helper().createBitmap(100, 30, IBitmap::kTransparent, 1.f));
  Held<IGraphics> g(helper().createGraphics(bitmap.get()));
  Font font = helper().getDefaultFont();
  font.size = 20;
  // Eight wide letters at size 20 need more than the 50 units given, so without clipping ink would
  // show in the right half of the bitmap.
  g->drawText(Rect{0, 0, 50, 30}, "WWWWWWWW", font, Brush(0xFF0000FF), kAlignLeft);
  int32_t inked = 0, outside = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      uint32_t p = pixel(bitmap.get(), x, y);
      if (Color::alpha(p) == 0) continue;
      // Alpha is masked off because smoothed edges cover pixels only in part; the colour itself
      // must stay full red.
      EXPECT_EQ(p & 0x00FFFFFF, 0x0000FFu);  // pure red, partly covered at the edges
      (x < 50 ? inked : outside)++;
    }
  // Makes sure something was drawn, as the other checks would also pass on an empty bitmap.
  EXPECT_GT(inked, 50);
  EXPECT_EQ(outside, 0);  // clipped to the rectangle
}

TEST(Graphics, PathsFillAndSkipPointsThatAreNoNumbers) {
  Held<IGraphicsPath> path(helper().createPath(0));
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  path->moveTo({0, 0});
  path->lineTo({nan, 5});
  path->lineTo({10, 0});
  path->lineTo({10, inf});
  path->lineTo({10, 10});
  // One bad control point drops the whole curve, its good end point (0, 10) included. Had that
  // point been kept, the figure would be a square and pixel (2, 7) below would be filled.
  path->bezierTo({5, 12}, {nan, 12}, {0, 10});
  path->closeFigure();
  EXPECT_EQ(path->countSegments(), 4);  // move, two lines, close
  Held<IBitmap> bitmap(helper().createBitmap(10, 10, IBitmap::kTransparent, 1.f));
  Held<IGraphics> g(helper().createGraphics(bitmap.get()));
  g->fillPath(path.get(), Brush(0xFF00FF00));
  EXPECT_EQ(pixel(bitmap.get(), 8, 3), 0xFF00FF00u);  // inside the triangle (0,0) (10,0) (10,10)
  EXPECT_EQ(pixel(bitmap.get(), 2, 7), 0u);
  // Pens, opacities and brush points that are no numbers draw nothing wrong.
  g->strokePath(path.get(), Pen(0xFF000000, nan));
  g->fillRect(Rect{0, 0, 10, 10}, helper().createGradientBrush(0xFF0000FF, {nan, inf}, 0xFF0000FF, {0, -inf}));
  ImageOptions options{nan, 0};
  g->drawImageAt(bitmap.get(), Point{0, 0}, &options);
  Font font;
  font.size = inf;
  g->drawText(Rect{0, 0, 10, 10}, "x", font, Brush(0xFF000000), 0);
}

TEST(Graphics, ScrollMovesTheContentsInsideTheRectangle) {
  Held<IBitmap> bitmap(helper().createBitmap(4, 4, IBitmap::kTransparent, 1.f));
  Held<IGraphics> g(helper().createGraphics(bitmap.get()));
  const uint32_t rows[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  // Each row has its own colour, so a pixel read later tells which row it came from.
  for (int32_t y = 0; y < 4; ++y) g->fillRect(Rect{0, y, 4, y + 1}, Brush(rows[y]));
  // The rectangle's right and bottom edges are exclusive: columns 0-2 and rows 1-3. The temporary
  // holder gives its reference back once the statement ends, before the pixels are read.
  Held<IBitmapPixelAccess>(queryInterfaceOf<IBitmapPixelAccess>(bitmap.get()))
      ->scroll(Rect{0, 1, 3, 4}, Point{0, -1});   // rows 2 and 3 move up one, within columns 0-2
  EXPECT_EQ(pixel(bitmap.get(), 0, 0), rows[0]);  // above the rectangle: untouched
  EXPECT_EQ(pixel(bitmap.get(), 1, 1), rows[2]);
  EXPECT_EQ(pixel(bitmap.get(), 1, 2), rows[3]);
  EXPECT_EQ(pixel(bitmap.get(), 1, 3), rows[3]);  // no source inside: keeps what it held
  EXPECT_EQ(pixel(bitmap.get(), 3, 1), rows[1]);  // beside the rectangle: untouched
}

TEST(Graphics, RecordingLogsEachCallAndReplaysTheSameDrawing) {
  Held<IGraphicsRecording> recording(helper().createRecording());
  Held<IGraphics> r(helper().createRecordingGraphics(recording.get()));
  Point lines[4] = {{0, 0}, {9, 0}, {0, 9}, {9, 9}};
  // The same calls go to the recorder and to a bitmap, so a difference between the two bitmaps can
  // only come from recording or replaying.
  auto draw = [&](IGraphics* g) {
    g->fillRect(Rect{0, 0, 10, 10}, Brush(0xFF0000FF));
    g->drawLines(lines, 4, Pen(0xFF00FF00, 1));
    g->fillEllipse(Rect{2, 2, 8, 8}, Brush(0xFFFF0000));
  };
  draw(r.get());
  ASSERT_EQ(recording->countCalls(), 3);
  // The log writes colours as red, green, blue, alpha, the reverse of the word's order. Opaque red
  // reads the same both ways, but the blue 0xFFFF0000 is logged as #0000FFFF.
  EXPECT_STREQ(recording->getCall(0), "fillRect 0 0 10 10 #FF0000FF");
  EXPECT_STREQ(recording->getCall(1), "drawLines 4 0 0 9 0 0 9 9 9 #00FF00FF 1");
  EXPECT_STREQ(recording->getCall(2), "fillEllipse 2 2 8 8 #0000FFFF");
  // An index past the last call gives null.
  EXPECT_EQ(recording->getCall(3), nullptr);

  Held<IBitmap> direct(helper().createBitmap(10, 10, IBitmap::kTransparent, 1.f));
  Held<IBitmap> replayed(helper().createBitmap(10, 10, IBitmap::kTransparent, 1.f));
  Held<IGraphics> d(helper().createGraphics(direct.get()));
  Held<IGraphics> p(helper().createGraphics(replayed.get()));
  draw(d.get());
  recording->replay(*p.get());
  // Stops at the first differing pixel instead of reporting up to a hundred.
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(pixel(direct.get(), x, y), pixel(replayed.get(), x, y));
}

TEST(Graphics, ImagesAreDrawnScaledWithOpacityAndWrittenAsPng) {
  Held<IBitmap> image(helper().createBitmap(2, 2, IBitmap::kTransparent, 1.f));
  {
    // The block releases this graphics object before the image serves as a source.
    Held<IGraphics> g(helper().createGraphics(image.get()));
    g->fillRect(Rect{0, 0, 2, 2}, Brush(0xFF0000FF));
  }
  Held<IBitmap> target(helper().createBitmap(8, 8, IBitmap::kOpaque, 1.f));
  Held<IGraphics> g(helper().createGraphics(target.get()));
  g->fillRect(Rect{0, 0, 8, 8}, Brush(0xFFFFFFFF));
  ImageOptions half{0.5f, 0};
  // The 2 by 2 image is stretched to 4 by 4, so (2, 2) lies inside it and (6, 6) keeps the white
  // ground.
  g->drawImage(image.get(), Rect{0, 0, 2, 2}, Rect{0, 0, 4, 4}, &half);
  // Red stays 255 in both layers, while green and blue fall to half of 255, 127.5, which may round
  // either way.
  EXPECT_TRUE(near(pixel(target.get(), 2, 2), 0xFF8080FF, 1));  // red at half over white
  EXPECT_EQ(pixel(target.get(), 6, 6), 0xFFFFFFFFu);

  std::string path = ::testing::TempDir() + "graphics-test.png";
  ASSERT_TRUE(helper().saveImage(target.get(), path.c_str()));
  Held<IBitmap> read(helper().loadImage(path.c_str()));
  ASSERT_NE(read.get(), nullptr);
  EXPECT_EQ(read->getWidth(), 8);
  // Compared exactly: PNG loses nothing, and an opaque pixel needs no rounding for its alpha.
  EXPECT_EQ(pixel(read.get(), 2, 2), pixel(target.get(), 2, 2));
  EXPECT_EQ(helper().loadImage("/nonexistent/none.png"), nullptr);
}
